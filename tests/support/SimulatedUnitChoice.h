// Chooses the simulated unit that the next opened adapter or simulated serial port leads to:
// the model, its options and faults, as the simulator reads them from the environment.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace testsupport {

// Plays `model` with options and faults as LOGBRIDGE_SIM_OPTIONS and LOGBRIDGE_SIM_FAULTS take
// them, from the model's own memory (any scenario file chosen before is dropped).
inline void chooseSimulatedUnit(const QByteArray &model, const QString &options,
                                const QString &faults)
{
    qputenv("LOGBRIDGE_SIM_MODEL", model);
    qputenv("LOGBRIDGE_SIM_OPTIONS", options.toUtf8());
    qputenv("LOGBRIDGE_SIM_FAULTS", faults.toUtf8());
    qunsetenv("LOGBRIDGE_SIM_SCENARIO");
}

// Stops the simulator playing the unit chosen above and any scenario file.
inline void clearSimulatedUnit()
{
    for (const char *name : {"LOGBRIDGE_SIM_MODEL", "LOGBRIDGE_SIM_OPTIONS", "LOGBRIDGE_SIM_FAULTS",
                             "LOGBRIDGE_SIM_SCENARIO"})
        qunsetenv(name);
}

} // namespace testsupport
