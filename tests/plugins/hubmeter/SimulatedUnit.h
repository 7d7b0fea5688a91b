// Chooses the simulated HubMeter head unit that the next opened adapter or simulated serial
// port leads to, for the link and plug-in tests.
#pragma once

#include "SimulatedUnitChoice.h"

#include <QString>

namespace hubmeter::test {

// The simulated port that leads to the HubMeter model, as the provider names it.
inline const QString SimulatedPortId = QStringLiteral("sim:hubmeter");
inline const QString SimulatedPortName = QStringLiteral("Simulated HubMeter head unit");

// Options and faults as LOGBRIDGE_SIM_OPTIONS and LOGBRIDGE_SIM_FAULTS take them.
inline void configureUnit(const QString &options, const QString &faults = QString())
{
    testsupport::chooseSimulatedUnit("hubmeter", options, faults);
}

} // namespace hubmeter::test
