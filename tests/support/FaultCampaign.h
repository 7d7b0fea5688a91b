// Fault campaigns against a simulated unit: learns the steps of a clean conversation from the
// simulated link's step log, then names one fault point for every fault the link can aim at a
// step (a dropped byte, a corrupted byte, silence from then on, the link breaking half-way
// through the answer), and judges what a plug-in operation made of each.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
    QString name;   // such as "corrupt in step 3 (host 1, answer 1537 bytes)"
    QString faults; // as LOGBRIDGE_SIM_FAULTS takes it
    int step = 0;
    // Silence from the step on: no answer after it arrives.
    bool silencesTheRest = false;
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

// What one operation under a fault did, from what it reported.
struct FaultOutcome
{
    bool succeeded = false;
    QStringList errors; // the reports that hold "Error:"
    QString message;    // the message a finished download hands back, if any

    // Empty when the outcome is one of the sound ones: success without an error report, or
    // failure with exactly one report holding "Error:" and starting with it. Otherwise says
    // what is wrong with it.
    QString problem() const;
};

// Whether `part` is `whole` or a prefix of it, with a reason when it is not.
bool isPrefixOf(const QByteArray &part, const QByteArray &whole, QString *reason);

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
                             const QString &rawPath, CampaignWorkouts &workouts);
FaultOutcome eraseThrough(DevicePluginInterface *plugin, int id, const QString &port);

// Whether two workouts hold the same SDX document.
bool sameWorkout(const CLogbridgeWorkout *a, const CLogbridgeWorkout *b);

// Whether an erase that ended as `outcome` under the fault `point` is sound, given the steps
// the faulty conversation took: a unit confirms an erase with an answer, so the erase may only
// succeed when an answer arrived intact after the fault (a later step than the faulted one, and
// no silence from it on). Empty when sound, otherwise what is wrong.
QString eraseProblem(const FaultOutcome &outcome, const FaultPoint &point,
                     const QList<ConversationStep> &faultySteps);

} // namespace testsupport
