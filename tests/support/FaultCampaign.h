// Fault campaigns against a simulated unit: learns the steps of a clean conversation from the
// simulated link's step log, then names one fault point for every fault the link can aim at a
// step (a dropped byte, a corrupted byte, silence from then on, the link breaking half-way
// through the answer), and judges what a plug-in operation made of each.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

class CLogbridgeWorkout;
class DevicePluginInterface;

namespace testsupport {

struct ConversationStep
{
    int index = 0;
    qint64 hostBytes = 0;
    qint64 answerBytes = 0;
};

struct FaultPoint
{
    enum Kind { Drop, Corrupt, Silence, Disconnect };
    QString name;   // such as "corrupt in step 3 (host 1, answer 1537 bytes)"
    QString faults; // as LOGBRIDGE_SIM_FAULTS takes it
    int step = 0;
    Kind kind = Drop;
};

// Sets the simulated units' clock to run `timeScale` times fast (their time-outs, pauses and
// the plug-ins' read time-outs with them) for every unit opened from now on.
void speedUpSimulatedUnits(int timeScale);

// Logs the steps of the units opened from now on to `path` (emptied first); an empty path
// stops the log.
void logConversationSteps(const QString &path);
QList<ConversationStep> readConversationSteps(const QString &path);

// Every fault point of a conversation of these steps: dropped and corrupted bytes in each step
// that has an answer, silence from each step on, and the link breaking in each step.
QList<FaultPoint> faultPoints(const QList<ConversationStep> &steps);

// What the reports of an operation under a fault must hold besides clean texts.
enum class ErrorReports {
    // A failure may report no error (the main window then shows its own, which says nothing
    // of the cause) and a success may report a retry it recovered from.
    Lenient,
    // A failure says what went wrong in an "Error:" report, and a success reports no error.
    Required,
};

// What one operation under a fault did, from what it reported.
struct FaultOutcome
{
    bool succeeded = false;
    QStringList errors; // the reports that hold "Error:"
    QString message;    // the message a finished download hands back, if any
    ErrorReports rule = ErrorReports::Lenient;

    // Empty when the reports are clean: every report holding "Error:" starts with it, a
    // success hands back no error, and the rule holds. The main window shows a failed
    // operation's first error report, or its own error when there is none, and nothing for a
    // success.
    QString problem() const;
};

// Whether `kept` holds what arrived of the `clean` bytes under a fault of this kind: the clean
// bytes or the start of them, with the one byte a drop lost left out or the one byte a
// corruption inverted standing inverted.
bool keepsWhatArrived(const QByteArray &kept, const QByteArray &clean, FaultPoint::Kind kind);

// Workouts handed out by one plug-in call; deleted with it, as the queue would delete them.
struct CampaignWorkouts
{
    QList<CLogbridgeWorkout *> list;
    CampaignWorkouts() = default;
    CampaignWorkouts(const CampaignWorkouts &) = delete;
    CampaignWorkouts &operator=(const CampaignWorkouts &) = delete;
    ~CampaignWorkouts();
};

// A plug-in's download and erase as the main window calls them, with what they reported.
FaultOutcome downloadThrough(DevicePluginInterface *plugin, int id, const QString &port,
                             const QString &rawPath, CampaignWorkouts &workouts,
                             ErrorReports rule = ErrorReports::Lenient);
FaultOutcome eraseThrough(DevicePluginInterface *plugin, int id, const QString &port,
                          ErrorReports rule = ErrorReports::Lenient);

// Whether two workouts hold the same SDX document.
bool sameWorkout(const CLogbridgeWorkout *a, const CLogbridgeWorkout *b);

// Whether a download that ended as `outcome` under the fault `point` is sound, judged against
// the clean download of the same unit. `kept` and `clean` are what the raw files hold of the
// unit's answers (the answers' bytes one after another). Sound are: a recovery (the clean
// workouts exactly); a download broken off, whose message holds `warning` (none when empty),
// with the first of the clean workouts (the last may end early, where the data stopped); a
// failure with a clean error and no workouts. In every case the raw file keeps what arrived. A
// corrupted byte that the unit's protocol cannot catch is kept, and the workouts it reaches
// are not compared. Empty when sound, otherwise what is wrong.
QString downloadProblem(const FaultOutcome &outcome, const FaultPoint &point,
                        const QByteArray &kept, const QList<CLogbridgeWorkout *> &workouts,
                        const QByteArray &clean, const QList<CLogbridgeWorkout *> &cleanWorkouts,
                        const QString &warning);

// Whether the raw file a download wrote imports to the workouts the download handed out: it
// keeps what arrived. Empty when it does, otherwise what differs.
QString importProblem(DevicePluginInterface *plugin, int id, const QString &rawPath,
                      const QList<CLogbridgeWorkout *> &downloaded);

// The answers' bytes a raw packet file holds, one packet after another; empty when the file
// is missing or is no packet file.
QByteArray packetFileAnswers(const QString &path);

// Whether an erase that ended as `outcome` under the fault `point` is sound, given the steps
// the faulty conversation took: a unit confirms an erase with an answer, so the erase may only
// succeed when an answer arrived after the fault (a later step than the faulted one, and no
// silence from it on), or when the fault only corrupted a byte (the answer still arrived, and
// a protocol without a check cannot tell). Empty when sound, otherwise what is wrong.
QString eraseProblem(const FaultOutcome &outcome, const FaultPoint &point,
                     const QList<ConversationStep> &faultySteps);

// What every campaign test holds: a folder for its files, the plug-in under test loaded
// through the real loader, and the simulated units' clock running fast.
class CampaignFixture
{
public:
    // Loads the device plug-in at `pluginPath`, after the simulated serial-port provider at
    // `providerPath` when one is given. Empty when all is ready, otherwise what failed.
    QString setUp(const QString &pluginPath, const QString &providerPath = QString());

    DevicePluginInterface *plugin() const { return m_plugin; }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Runs `operation` (which chooses the unit and runs the plug-in operation) once with no
    // fault while the unit logs its steps, the conversation a campaign aims its faults at. The
    // step log stops and the unit is cleared afterwards. Fills `steps`; empty when the run
    // succeeded with clean reports and handed back no message, otherwise what went wrong.
    QString runClean(const std::function<FaultOutcome()> &operation,
                     QList<ConversationStep> *steps) const;

    // Runs `erase` (which chooses the unit with the point's faults and erases through the
    // plug-in) while the unit logs its steps; empty when the erase was sound (eraseProblem).
    QString eraseUnder(const FaultPoint &point, const std::function<FaultOutcome()> &erase) const;

private:
    DevicePluginInterface *m_plugin = nullptr;
    QTemporaryDir m_folder;
};

// Adds a row to the running data function for every fault point of `steps`, named
// "<prefix>, <point>" (the point alone when the prefix is empty), holding `columns` and then
// the point.
template <typename... Columns>
void addFaultRows(const QString &prefix, const QList<ConversationStep> &steps,
                  const Columns &...columns)
{
    for (const FaultPoint &point : faultPoints(steps)) {
        QTestData &row = prefix.isEmpty()
                             ? QTest::addRow("%s", qPrintable(point.name))
                             : QTest::addRow("%s, %s", qPrintable(prefix), qPrintable(point.name));
        ((row << columns), ...);
        row << point;
    }
}

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::FaultPoint)
