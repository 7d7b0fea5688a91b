// Which simulated device to run and how, read from the environment.
#pragma once

#include "FaultPlan.h"

#include <QMap>
#include <QString>

namespace Sim {

// The environment variables that configure a simulated device.
inline const char ModelVariable[] = "LOGBRIDGE_SIM_MODEL";       // model name, "echo" if unset
inline const char ScenarioVariable[] = "LOGBRIDGE_SIM_SCENARIO"; // scenario file of the model
inline const char FaultsVariable[] = "LOGBRIDGE_SIM_FAULTS";     // FaultPlan text
inline const char OptionsVariable[] = "LOGBRIDGE_SIM_OPTIONS";   // "key=value;key=value"
inline const char TraceVariable[] = "LOGBRIDGE_SIM_TRACE";       // file the driver logs calls to
inline const char StepLogVariable[] = "LOGBRIDGE_SIM_STEP_LOG";  // file the link logs steps to
// A whole number n from 1: the device's clock runs n times as fast as the wall clock.
inline const char TimeScaleVariable[] = "LOGBRIDGE_SIM_TIME_SCALE";

struct SimConfig
{
    QString model = QStringLiteral("echo");
    QString scenarioPath;
    FaultPlan faults;
    QMap<QString, QString> options;
    QString stepLogPath;
    int timeScale = 1;

    // The configuration the variables describe; false with a message when one is malformed.
    static bool fromEnvironment(SimConfig *config, QString *error);
    static bool parseOptions(const QString &text, QMap<QString, QString> *options, QString *error);
};

} // namespace Sim
