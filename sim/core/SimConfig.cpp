// Which simulated device to run and how, read from the environment.
#include "SimConfig.h"

#include <QStringList>

namespace Sim {

// Each ';'-separated item needs '=' after a non-blank key. The value is trimmed and may be empty,
// a repeated key keeps its last value, and *options changes only on success. Example: "rate=5;
// name = x" gives rate→5 and name→x, while "=x" is refused.
bool SimConfig::parseOptions(const QString &text, QMap<QString, QString> *options, QString *error)
{
    QMap<QString, QString> result;
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const int equals = item.indexOf(QLatin1Char('='));
        const QString key = item.left(equals).trimmed();
        if (equals <= 0 || key.isEmpty()) {
            *error = QStringLiteral("bad option \"%1\": expected key=value").arg(item.trimmed());
            return false;
        }
        result.insert(key, item.mid(equals + 1).trimmed());
    }
    *options = result;
    return true;
}

// Unset variables keep the defaults: a blank model stays "echo", and empty fault or option texts
// add nothing. Each error starts with the offending variable's name, and *config changes only when
// every variable is valid.
bool SimConfig::fromEnvironment(SimConfig *config, QString *error)
{
    SimConfig result;
    const QString model = qEnvironmentVariable(ModelVariable).trimmed();
    if (!model.isEmpty())
        result.model = model;
    result.scenarioPath = qEnvironmentVariable(ScenarioVariable);
    QString reason;
    if (!FaultPlan::parse(qEnvironmentVariable(FaultsVariable), &result.faults, &reason)) {
        *error = QStringLiteral("%1: %2").arg(QLatin1String(FaultsVariable), reason);
        return false;
    }
    if (!parseOptions(qEnvironmentVariable(OptionsVariable), &result.options, &reason)) {
        *error = QStringLiteral("%1: %2").arg(QLatin1String(OptionsVariable), reason);
        return false;
    }
    result.stepLogPath = qEnvironmentVariable(StepLogVariable);
    const QString scale = qEnvironmentVariable(TimeScaleVariable).trimmed();
    if (!scale.isEmpty()) {
        bool ok = false;
        result.timeScale = scale.toInt(&ok);
        // Only 1 to 1000 are taken; a text such as "1.5" already fails toInt.
        if (!ok || result.timeScale < 1 || result.timeScale > 1000) {
            *error = QStringLiteral("%1: expected a whole number from 1 to 1000")
                         .arg(QLatin1String(TimeScaleVariable));
            return false;
        }
    }
    *config = result;
    return true;
}

} // namespace Sim
