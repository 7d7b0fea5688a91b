// Fault campaigns against a simulated unit.
#include "FaultCampaign.h"

#include "ProgressRecorder.h"
#include "SimulatedUnitChoice.h"

#include "CLogbridgeWorkout.h"
#include "CPacket.h"
#include "CSdxWorkout.h"
#include "DevicePluginInterface.h"
#include "PluginLoader.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>

namespace testsupport {

namespace {
// How many times fast the simulated units' clock runs, so that read time-outs cost little.
constexpr int CampaignTimeScale = 50;
} // namespace

// The time scale is passed through the environment, so it holds for units opened after this call
// and stays set for the rest of the process.
void speedUpSimulatedUnits(int timeScale)
{
    qputenv("LOGBRIDGE_SIM_TIME_SCALE", QByteArray::number(timeScale));
}

void logConversationSteps(const QString &path)
{
    // An empty path unsets the variable, so units opened later log nothing.
    if (path.isEmpty()) {
        qunsetenv("LOGBRIDGE_SIM_STEP_LOG");
        return;
    }
    // The old log is removed first, so the file holds only steps from units opened after this
    // call.
    QFile::remove(path);
    qputenv("LOGBRIDGE_SIM_STEP_LOG", QFile::encodeName(path));
}

// Parses lines of the form "step N: host H answer A" into steps. A missing log gives an empty
// list, and any line in another form is skipped, including the empty piece after the last newline.
QList<ConversationStep> readConversationSteps(const QString &path)
{
    QList<ConversationStep> steps;
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return steps;
    // Declared static, so the pattern is built once for all calls.
    static const QRegularExpression line(
        QStringLiteral("^step (\\d+): host (\\d+) answer (\\d+)$"));
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (const QByteArray &text : lines) {
        // Latin-1 maps each byte to one character, so every line converts before it is matched.
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(text));
        if (match.hasMatch())
            steps.append({match.captured(1).toInt(), match.captured(2).toLongLong(),
                          match.captured(3).toLongLong()});
    }
    return steps;
}

// Yields points in step order, and within a step in the order drop, corrupt, silence, disconnect;
// this order is also the row order of addFaultRows. Step 3 with answer 1537 gives four points with
// faults such as "step-drop=3". A step whose answer is 0 gives only the silence and disconnect
// points, since it has no answer byte to drop or corrupt.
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
                           QStringLiteral("step-drop=%1").arg(step.index), step.index,
                           FaultPoint::Drop});
            points.append({QStringLiteral("corrupt in ") + where,
                           QStringLiteral("step-corrupt=%1").arg(step.index), step.index,
                           FaultPoint::Corrupt});
        }
        points.append({QStringLiteral("silent from ") + where,
                       QStringLiteral("step-silent=%1").arg(step.index), step.index,
                       FaultPoint::Silence});
        points.append({QStringLiteral("disconnect in ") + where,
                       QStringLiteral("step-unplug=%1").arg(step.index), step.index,
                       FaultPoint::Disconnect});
    }
    return points;
}

// The first failing check is returned. For example, "Read Error: x" is among the errors because it
// contains "Error:", but it does not start with "Error: ", so it is reported as unclean.
QString FaultOutcome::problem() const
{
    for (const QString &error : errors) {
        if (!error.startsWith(QLatin1String("Error: ")))
            return QStringLiteral("reported the unclean error \"%1\"").arg(error);
    }
    // Under either rule, a success must not hand back a message that starts "Error:".
    if (succeeded && message.startsWith(QLatin1String("Error:")))
        return QStringLiteral("succeeded but handed back \"%1\"").arg(message);
    // Only Required forbids error reports on a success; Lenient lets a success mention a retry it
    // recovered from.
    if (rule == ErrorReports::Required && succeeded && !errors.isEmpty())
        return QStringLiteral("succeeded but reported \"%1\"").arg(errors.first());
    if (rule == ErrorReports::Required && !succeeded && errors.isEmpty())
        return QStringLiteral("failed without an error report");
    return QString();
}

// Deletes the workouts the plug-in handed out. Copying is deleted, so no two lists can delete the
// same pointers.
CampaignWorkouts::~CampaignWorkouts()
{
    qDeleteAll(list);
}

FaultOutcome downloadThrough(DevicePluginInterface *plugin, int id, const QString &port,
                             const QString &rawPath, CampaignWorkouts &workouts, ErrorReports rule)
{
    // As the main window does: the port box was filled before the download.
    plugin->ports(id);
    // Collects the plug-in's progress messages through the callbacks passed below; the erase and
    // the download both read their error reports from it.
    ProgressRecorder recorder;
    // A default-constructed QSqlDatabase has no connection and is passed as the database argument.
    QSqlDatabase db;
    FaultOutcome outcome;
    outcome.rule = rule;
    outcome.succeeded = plugin->download(id, port, rawPath, db, workouts.list, &recorder,
                                         &ProgressRecorder::progress,
                                         &ProgressRecorder::isCancelled, outcome.message);
    // Keeps every message that holds "Error:" anywhere, so problem() can catch the ones that do
    // not start with it.
    outcome.errors = recorder.messages.filter(QStringLiteral("Error:"));
    return outcome;
}

FaultOutcome eraseThrough(DevicePluginInterface *plugin, int id, const QString &port,
                          ErrorReports rule)
{
    // Lists the ports first, as the download does.
    plugin->ports(id);
    ProgressRecorder recorder;
    FaultOutcome outcome;
    outcome.rule = rule;
    outcome.succeeded = plugin->erase(id, port, &recorder, &ProgressRecorder::progress,
                                      &ProgressRecorder::isCancelled);
    outcome.errors = recorder.messages.filter(QStringLiteral("Error:"));
    return outcome;
}

// Both workouts must be SDX workouts with documents. Any other type, or a missing document on
// either side, counts as different.
bool sameWorkout(const CLogbridgeWorkout *a, const CLogbridgeWorkout *b)
{
    const auto *first = dynamic_cast<const CLogbridgeSdxWorkout *>(a);
    const auto *second = dynamic_cast<const CLogbridgeSdxWorkout *>(b);
    return first && second && first->workout() && second->workout() &&
           *first->workout() == *second->workout();
}

// Walks the shared prefix. With clean "abcdef" and kept "abdef", at stops at 2; for a drop,
// clean.mid(3) "def" starts with kept.mid(2) "def", so the bytes are sound.
bool keepsWhatArrived(const QByteArray &kept, const QByteArray &clean, FaultPoint::Kind kind)
{
    int at = 0;
    while (at < kept.size() && at < clean.size() && kept[at] == clean[at])
        ++at;
    // Kept bytes that equal the clean bytes, or are an unbroken start of them (empty included),
    // hold what arrived under any kind of fault.
    if (at == kept.size())
        return true;
    if (kind == FaultPoint::Corrupt)
        return kept[at] == char(~clean[at]) && clean.mid(at + 1).startsWith(kept.mid(at + 1));
    if (kind == FaultPoint::Drop)
        return clean.mid(at + 1).startsWith(kept.mid(at));
    // Silence and disconnect only cut the bytes short and never alter a byte, so any difference is
    // a problem.
    return false;
}

QString downloadProblem(const FaultOutcome &outcome, const FaultPoint &point,
                        const QByteArray &kept, const QList<CLogbridgeWorkout *> &workouts,
                        const QByteArray &clean, const QList<CLogbridgeWorkout *> &cleanWorkouts,
                        const QString &warning)
{
    // The report checks come first, so an unclean error text is reported before any other finding.
    const QString problem = outcome.problem();
    if (!problem.isEmpty())
        return problem;
    if (!keepsWhatArrived(kept, clean, point.kind))
        return QStringLiteral("the raw file holds other bytes than arrived (%1 bytes, the clean "
                              "run's %2)")
            .arg(kept.size())
            .arg(clean.size());
    // A failed download is sound only if it handed out no workouts; the raw-file check above has
    // already run.
    if (!outcome.succeeded)
        return workouts.isEmpty()
                   ? QString()
                   : QStringLiteral("failed but handed out %1 workouts").arg(workouts.size());
    // A message on a success marks a download that was broken off. It must hold the expected
    // warning, and an empty warning means no message is allowed.
    const bool warned = !outcome.message.isEmpty();
    if (warned && (warning.isEmpty() || !outcome.message.contains(warning)))
        return QStringLiteral("succeeded with the message \"%1\"").arg(outcome.message);
    // A success with no message must have the clean number of workouts, and even a warned success
    // may never have more.
    if (!warned && workouts.size() != cleanWorkouts.size())
        return QStringLiteral("succeeded without a word with %1 of %2 workouts")
            .arg(workouts.size())
            .arg(cleanWorkouts.size());
    if (workouts.size() > cleanWorkouts.size())
        return QStringLiteral("handed out %1 workouts, more than the clean %2")
            .arg(workouts.size())
            .arg(cleanWorkouts.size());
    // A corrupted byte that the unit's protocol cannot catch is kept as it arrived, and the
    // workouts carry it; a download that stopped early ends its last workout where data ended.
    const bool damagedUnseen = point.kind == FaultPoint::Corrupt && kept != clean;
    // A corrupted byte in a raw file of full length leaves workouts that cannot be compared with
    // the clean ones, so the check stops here.
    if (damagedUnseen && kept.size() == clean.size())
        return QString();
    // The loop stays within cleanWorkouts because workouts is no longer than it here. Each workout
    // must equal the clean one, except the last workout of a warned or corrupted download, whose
    // start time alone is checked.
    for (int index = 0; index < workouts.size(); ++index) {
        const bool last = index == workouts.size() - 1;
        if (last && (warned || damagedUnseen)) {
            if (workouts[index]->time() != cleanWorkouts[index]->time())
                return QStringLiteral("workout %1 starts at another time than the clean "
                                      "download's")
                    .arg(index);
        } else if (!sameWorkout(workouts[index], cleanWorkouts[index])) {
            return QStringLiteral("workout %1 differs from the clean download's").arg(index);
        }
    }
    return QString();
}

QString importProblem(DevicePluginInterface *plugin, int id, const QString &rawPath,
                      const QList<CLogbridgeWorkout *> &downloaded)
{
    // A missing raw file is sound only when the download handed out nothing.
    if (!QFile::exists(rawPath))
        return downloaded.isEmpty() ? QString()
                                    : QStringLiteral("workouts were handed out without a raw file");
    CampaignWorkouts imported;
    // The imported workouts are deleted when imported goes out of scope.
    plugin->importFile(id, rawPath, nullptr, imported.list);
    // The raw file may import to more workouts than the download gave (a warned download ends
    // early), but never fewer. Each downloaded workout must equal the imported one at the same
    // index.
    if (imported.list.size() < downloaded.size())
        return QStringLiteral("the raw file imports to %1 workouts, the download gave %2")
            .arg(imported.list.size())
            .arg(downloaded.size());
    for (int index = 0; index < downloaded.size(); ++index) {
        if (!sameWorkout(imported.list[index], downloaded[index]))
            return QStringLiteral("workout %1 of the raw file differs from the download's")
                .arg(index);
    }
    return QString();
}

QByteArray packetFileAnswers(const QString &path)
{
    QFile file(path);
    std::vector<CPacket> packets;
    QByteArray answers;
    if (!file.open(QIODevice::ReadOnly))
        return answers;
    // The file names its own type after the three bytes of its magic.
    const QByteArray head = file.peek(5);
    // peek does not move the read position, so DeserializePackets reads the file from its start. A
    // file shorter than 5 bytes, or one that fails to deserialize, gives an empty result.
    if (head.size() < 5 ||
        !CPacket::DeserializePackets(&file, packets, RawFileType{quint8(head[3]), quint8(head[4])}))
        return answers;
    // Joins the packets' bytes in file order, which is the form keepsWhatArrived compares.
    for (const CPacket &packet : packets)
        answers += packet.bytes();
    return answers;
}

QString eraseProblem(const FaultOutcome &outcome, const FaultPoint &point,
                     const QList<ConversationStep> &faultySteps)
{
    const QString problem = outcome.problem();
    // A failure with clean reports is sound; only a success has to be justified by the fault.
    if (!problem.isEmpty() || !outcome.succeeded)
        return problem;
    // A corrupted answer still arrived whole; a protocol without a check cannot tell it.
    if (point.kind == FaultPoint::Corrupt)
        return QString();
    // Silence from a step on means no confirming answer can come, so a success is unsound.
    if (point.kind == FaultPoint::Silence)
        return QStringLiteral("succeeded though the unit answered nothing from step %1 on")
            .arg(point.step);
    // After a drop or a disconnect, a success needs a later step that answered in the faulty log.
    // For example, a fault in step 3 followed by step 4 answering 2 bytes is sound.
    for (const ConversationStep &step : faultySteps) {
        if (step.index > point.step && step.answerBytes > 0)
            return QString();
    }
    return QStringLiteral("succeeded though no answer came after the damaged step %1")
        .arg(point.step);
}

// Returns at the first failure without running the later steps. The provider, when given, is
// loaded before the device plug-in.
QString CampaignFixture::setUp(const QString &pluginPath, const QString &providerPath)
{
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder: %1").arg(m_folder.errorString());
    PluginLoader *loader = PluginLoader::instance();
    if (!providerPath.isEmpty() && !loader->loadPlugin(providerPath))
        return QStringLiteral("the simulated ports did not load from %1").arg(providerPath);
    m_plugin = qobject_cast<DevicePluginInterface *>(loader->loadPlugin(pluginPath));
    if (!m_plugin)
        return QStringLiteral("no device plug-in loaded from %1").arg(pluginPath);
    // Runs only once the device plug-in has loaded, and affects every unit opened afterwards.
    speedUpSimulatedUnits(CampaignTimeScale);
    return QString();
}

QString CampaignFixture::runClean(const std::function<FaultOutcome()> &operation,
                                  QList<ConversationStep> *steps) const
{
    // Logging starts before the operation and stops right after it, so the log holds only the
    // clean run's steps.
    const QString stepLog = path(QStringLiteral("clean-steps.log"));
    logConversationSteps(stepLog);
    const FaultOutcome outcome = operation();
    logConversationSteps(QString());
    clearSimulatedUnit();
    *steps = readConversationSteps(stepLog);
    // Beyond a clean problem(), the clean run must succeed and hand back no message, since it is
    // the baseline every fault is judged against.
    if (!outcome.succeeded)
        return QStringLiteral("the clean run failed: %1")
            .arg(outcome.errors.join(QLatin1Char(' ')));
    if (!outcome.message.isEmpty())
        return QStringLiteral("the clean run handed back \"%1\"").arg(outcome.message);
    return outcome.problem();
}

QString CampaignFixture::eraseUnder(const FaultPoint &point,
                                    const std::function<FaultOutcome()> &erase) const
{
    // The log is read straight after the erase, so the steps judged are those of this faulty
    // conversation.
    const QString stepLog = path(QStringLiteral("faulty-steps.log"));
    logConversationSteps(stepLog);
    const FaultOutcome outcome = erase();
    return eraseProblem(outcome, point, readConversationSteps(stepLog));
}

} // namespace testsupport
