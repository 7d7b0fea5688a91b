#include "WorkoutQueue.h"

#include "CWorkoutTableModel.h"
#include "QueueEntry.h"

#include <algorithm>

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

void WorkoutQueue::prepare(CLogbridgeWorkout &workout, const QString &user, Origin origin) const
{
    workout.setAthleteName(user);
    if (workout.sportType().isEmpty())
        workout.setSportType(m_defaultSport);
    workout.setSaveDestination(m_defaultDestination);
    const QString device = workout.device();
    const bool named = origin == Origin::Download ? !device.isNull() : !device.isEmpty();
    // A file saved from the queue already carries the name: adding it again on every import
    // would make the comment grow.
    const QString prefix = device + QLatin1Char(' ');
    if (named && !workout.comment().startsWith(prefix))
        workout.setComment(prefix + workout.comment());
}

void WorkoutQueue::adopt(const QList<CLogbridgeWorkout *> &workouts, const QString &user,
                         Origin origin, const std::function<void(int, int)> &progress)
{
    QList<QueueEntry *> entries;
    for (int index = 0; index < workouts.size(); ++index) {
        if (CLogbridgeWorkout *workout = workouts.at(index)) {
            prepare(*workout, user, origin);
            entries.append(new QueueEntry(workout, user));
        }
        if (progress)
            progress(index + 1, workouts.size());
    }
    append(entries);
}

void WorkoutQueue::append(const QList<QueueEntry *> &entries)
{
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
    for (int row = m_entries.size() - 1; row >= 0; --row) {
        if (m_entries.at(row)->selected)
            taken.append(m_model->takeEntry(row));
    }
    emit changed();
    return taken;
}

void WorkoutQueue::sortNewestFirst()
{
    m_model->sort(CWorkoutTableModel::ColumnTime, Qt::DescendingOrder);
}
