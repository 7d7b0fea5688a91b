// Chooses the simulated Joule unit that the next opened adapter leads to, for the link, plug-in
// and window tests.
#pragma once

#include "SimulatedUnitChoice.h"

#include <QByteArray>
#include <QString>

namespace joule::test {

// model: "joulegps" or "joule10"; options and faults as LOGBRIDGE_SIM_OPTIONS and
// LOGBRIDGE_SIM_FAULTS take them.
inline void configureUnit(const QByteArray &model, const QString &options = QString(),
                          const QString &faults = QString())
{
    testsupport::chooseSimulatedUnit(model, options, faults);
}

} // namespace joule::test
