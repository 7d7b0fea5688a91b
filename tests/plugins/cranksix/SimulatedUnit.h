// Chooses the simulated PowerControl VI/7 head unit that the next opened adapter leads to.
#pragma once

#include "SimulatedUnitChoice.h"

#include <QString>

namespace cranksix::test {

inline const QString ModelName = QStringLiteral("cranksix");

// Options and faults as LOGBRIDGE_SIM_OPTIONS and LOGBRIDGE_SIM_FAULTS take them.
inline void configureUnit(const QString &options, const QString &faults = QString())
{
    testsupport::chooseSimulatedUnit(ModelName.toUtf8(), options, faults);
}

} // namespace cranksix::test
