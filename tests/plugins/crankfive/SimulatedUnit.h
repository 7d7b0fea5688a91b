// Chooses the simulated PowerControl V that the next opened simulated port leads to, for the
// link, plug-in and window tests.
#pragma once

#include "SimulatedUnitChoice.h"

#include <QString>

namespace crankfive::test {

// The simulated port that leads to the PowerControl V model, as the provider names it.
inline const QString SimulatedPortId = QStringLiteral("sim:crankfive");
inline const QString SimulatedPortName = QStringLiteral("Simulated SRM PowerControl V");

// Options and faults as LOGBRIDGE_SIM_OPTIONS and LOGBRIDGE_SIM_FAULTS take them.
inline void configureUnit(const QString &options, const QString &faults = QString())
{
    testsupport::chooseSimulatedUnit("crankfive", options, faults);
}

} // namespace crankfive::test
