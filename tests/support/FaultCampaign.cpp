// Fault campaigns against a simulated unit.
#include "FaultCampaign.h"

#include "ProgressRecorder.h"

#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "DevicePluginInterface.h"

#include <QFile>
#include <QSqlDatabase>
#include <QRegularExpression>

namespace testsupport {

void speedUpSimulatedUnits(int timeScale)
{
    qputenv("LOGBRIDGE_SIM_TIME_SCALE", QByteArray::number(timeScale));
}

void logConversationSteps(const QString &path)
{
    if (path.isEmpty()) {
        qunsetenv("LOGBRIDGE_SIM_STEP_LOG");
        return;
    }
    QFile::remove(path);
    qputenv("LOGBRIDGE_SIM_STEP_LOG", QFile::encodeName(path));
}

QList<ConversationStep> readConversationSteps(const QString &path)
{
    QList<ConversationStep> steps;
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return steps;
    static const QRegularExpression line(QStringLiteral("^step (\\d+): host (\\d+) answer (\\d+)$"));
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (const QByteArray &text : lines) {
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(text));
        if (match.hasMatch())
            steps.append({match.captured(1).toInt(), match.captured(2).toLongLong(),
                          match.captured(3).toLongLong()});
    }
    return steps;
}

QList<FaultPoint> faultPoints(const QList<ConversationStep> &steps)
{
    QList<FaultPoint> points;
    for (const ConversationStep &step : steps) {
        const QString where = QStringLiteral("step %1 (host %2, answer %3 bytes)")
                                  .arg(step.index)
                                  .arg(step.hostBytes)
                                  .arg(step.answerBytes);
        if (step.answerBytes > 0) {
            points.append({QStringLiteral("drop in ") + where,
                           QStringLiteral("step-drop=%1").arg(step.index), step.index});
            points.append({QStringLiteral("corrupt in ") + where,
                           QStringLiteral("step-corrupt=%1").arg(step.index), step.index});
        }
        points.append({QStringLiteral("silent from ") + where,
                       QStringLiteral("step-silent=%1").arg(step.index), step.index, true});
        points.append({QStringLiteral("disconnect in ") + where,
                       QStringLiteral("step-unplug=%1").arg(step.index), step.index});
    }
    return points;
}

QString FaultOutcome::problem() const
{
    if (succeeded) {
        if (!errors.isEmpty())
            return QStringLiteral("succeeded but reported \"%1\"").arg(errors.first());
        if (message.startsWith(QLatin1String("Error:")))
            return QStringLiteral("succeeded but handed back \"%1\"").arg(message);
        return QString();
    }
    if (errors.size() != 1)
        return QStringLiteral("failed with %1 error reports: %2")
            .arg(errors.size())
            .arg(errors.join(QStringLiteral(" | ")));
    if (!errors.first().startsWith(QLatin1String("Error: ")))
        return QStringLiteral("failed with the report \"%1\"").arg(errors.first());
    return QString();
}

bool isPrefixOf(const QByteArray &part, const QByteArray &whole, QString *reason)
{
    if (whole.startsWith(part))
        return true;
    int at = 0;
    while (at < part.size() && at < whole.size() && part[at] == whole[at])
        ++at;
    *reason = QStringLiteral("%1 bytes that differ from the clean run's %2 at byte %3")
                  .arg(part.size())
                  .arg(whole.size())
                  .arg(at);
    return false;
}

CampaignWorkouts::~CampaignWorkouts()
{
    qDeleteAll(list);
}

FaultOutcome downloadThrough(DevicePluginInterface *plugin, int id, const QString &port,
                             const QString &rawPath, CampaignWorkouts &workouts)
{
    // As the main window does: the port box was filled before the download.
    plugin->ports(id);
    ProgressRecorder recorder;
    QSqlDatabase db;
    FaultOutcome outcome;
    outcome.succeeded = plugin->download(id, port, rawPath, db, workouts.list, &recorder,
                                         &ProgressRecorder::progress,
                                         &ProgressRecorder::isCancelled, outcome.message);
    outcome.errors = recorder.messages.filter(QStringLiteral("Error:"));
    return outcome;
}

FaultOutcome eraseThrough(DevicePluginInterface *plugin, int id, const QString &port)
{
    plugin->ports(id);
    ProgressRecorder recorder;
    FaultOutcome outcome;
    outcome.succeeded = plugin->erase(id, port, &recorder, &ProgressRecorder::progress,
                                      &ProgressRecorder::isCancelled);
    outcome.errors = recorder.messages.filter(QStringLiteral("Error:"));
    return outcome;
}

bool sameWorkout(const CLogbridgeWorkout *a, const CLogbridgeWorkout *b)
{
    const auto *first = dynamic_cast<const CLogbridgeSdxWorkout *>(a);
    const auto *second = dynamic_cast<const CLogbridgeSdxWorkout *>(b);
    return first && second && first->workout() && second->workout() &&
           *first->workout() == *second->workout();
}

QString eraseProblem(const FaultOutcome &outcome, const FaultPoint &point,
                     const QList<ConversationStep> &faultySteps)
{
    const QString problem = outcome.problem();
    if (!problem.isEmpty() || !outcome.succeeded)
        return problem;
    if (point.silencesTheRest)
        return QStringLiteral("succeeded though the unit answered nothing from step %1 on")
            .arg(point.step);
    for (const ConversationStep &step : faultySteps) {
        if (step.index > point.step && step.answerBytes > 0)
            return QString();
    }
    return QStringLiteral("succeeded though no answer came after the damaged step %1")
        .arg(point.step);
}

} // namespace testsupport
