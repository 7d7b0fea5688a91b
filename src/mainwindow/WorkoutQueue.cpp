/*
 * Keeps the queue's entries in a list that the table model edits in place: the constructor points
 * the model at m_entries, and rows join or leave only through the model, with changed() after each
 * change. New workouts come in through adopt, which refuses identity duplicates, prepares each
 * workout for the account and marks rides the saved-ride check already knows, then hands them to
 * append. The destructor detaches the model before it frees the entries.
 */
#include "WorkoutQueue.h"

#include "CWorkoutTableModel.h"
#include "QueueEntry.h"

#include "WorkoutKey.h"

#include <QSet>

#include <algorithm>

namespace {
// The identity of a workout that has a document; empty otherwise.
QString keyOf(const CLogbridgeWorkout &workout)
{
    // An empty key never counts as a duplicate in adopt, so workouts without a document are never
    // refused.
    const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(&workout);
    return sdx && sdx->workout() ? WorkoutKey::of(*sdx->workout()) : QString();
}
} // namespace

WorkoutQueue::WorkoutQueue(QObject *parent)
    : QObject(parent)
    , m_model(new CWorkoutTableModel(this))
{
    m_model->setQueue(&m_entries);
}

WorkoutQueue::~WorkoutQueue()
{
    // Views still showing the model must not see the entries go.
    m_model->setQueue(nullptr);
    qDeleteAll(m_entries);
}

int WorkoutQueue::checkedCount() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const QueueEntry *entry) { return entry->selected; }));
}

void WorkoutQueue::setDefaults(int destination, const QString &sport)
{
    m_defaultDestination = destination;
    m_defaultSport = sport;
}

// The destination is always overwritten, while the sport is set only when the workout has none.
void WorkoutQueue::prepare(CLogbridgeWorkout &workout, const QString &user, Origin origin) const
{
    workout.setAthleteName(user);
    if (workout.sportType().isEmpty())
        workout.setSportType(m_defaultSport);
    workout.setSaveDestination(m_defaultDestination);
    const QString device = workout.device();
    // For a download, a null device means no name was given, but an empty one counts as named:
    // device "" gives the prefix " ", so a comment "ride" becomes " ride". For a file, only a
    // non-empty name is put in front.
    const bool named = origin == Origin::Download ? !device.isNull() : !device.isEmpty();
    // A file saved from the queue already carries the name: adding it again on every import
    // would make the comment grow.
    const QString prefix = device + QLatin1Char(' ');
    if (named && !workout.comment().startsWith(prefix))
        workout.setComment(prefix + workout.comment());
}

int WorkoutQueue::adopt(const QList<CLogbridgeWorkout *> &workouts, const QString &user,
                        Origin origin, const std::function<void(int, int)> &progress)
{
    // The set starts with the keys already queued and grows with each adopted workout, so two
    // workouts in the same call with one key keep only the first.
    QSet<QString> keys;
    for (const QueueEntry *entry : qAsConst(m_entries)) {
        if (!entry->key.isEmpty())
            keys.insert(entry->key);
    }
    int refused = 0;
    QList<QueueEntry *> entries;
    for (int index = 0; index < workouts.size(); ++index) {
        if (CLogbridgeWorkout *workout = workouts.at(index)) {
            const QString key = keyOf(*workout);
            if (!key.isEmpty() && keys.contains(key)) {
                delete workout;
                ++refused;
            } else {
                // Inserting an empty key does no harm, since the lookup above skips empty keys.
                keys.insert(key);
                prepare(*workout, user, origin);
                auto *entry = new QueueEntry(workout, user);
                entry->key = key;
                // Only a keyed ride with a check set can be marked; a marked ride starts unticked,
                // every other one ticked.
                entry->alreadySaved =
                    !key.isEmpty() && m_savedRideCheck && m_savedRideCheck(user, key);
                entry->selected = !entry->alreadySaved;
                entries.append(entry);
            }
        }
        // Reported for every index, null workouts included, so with three workouts it hears (1,3),
        // (2,3), (3,3).
        if (progress)
            progress(index + 1, workouts.size());
    }
    // All adopted entries join in one batch, after the loop.
    append(entries);
    return refused;
}

void WorkoutQueue::append(const QList<QueueEntry *> &entries)
{
    // A merged ride gets its identity here, so that saving it is remembered too.
    for (QueueEntry *entry : entries) {
        if (entry->key.isEmpty())
            entry->key = keyOf(*entry->workout);
    }
    m_model->appendEntries(entries);
    emit changed();
}

void WorkoutQueue::setAllChecked(bool checked)
{
    for (QueueEntry *entry : qAsConst(m_entries))
        entry->selected = checked;
    m_model->checksChanged();
    emit changed();
}

void WorkoutQueue::setChecked(const QList<QueueEntry *> &entries, bool checked)
{
    for (QueueEntry *entry : entries) {
        // Entries that are not in this queue are ignored.
        if (m_entries.contains(entry))
            entry->selected = checked;
    }
    m_model->checksChanged();
    emit changed();
}

void WorkoutQueue::removeChecked()
{
    qDeleteAll(takeChecked());
}

QList<QueueEntry *> WorkoutQueue::takeChecked()
{
    QList<QueueEntry *> taken;
    // Walking from the last row keeps the rows not yet visited at their indexes while rows are
    // taken out.
    for (int row = m_entries.size() - 1; row >= 0; --row) {
        if (m_entries.at(row)->selected)
            taken.append(m_model->takeEntry(row));
    }
    // Emitted even when nothing was checked.
    emit changed();
    return taken;
}

void WorkoutQueue::sortNewestFirst()
{
    // The model reorders the shared list itself.
    m_model->sort(CWorkoutTableModel::ColumnTime, Qt::DescendingOrder);
}
