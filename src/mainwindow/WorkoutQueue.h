// The workouts waiting in the main window: their entries, the one way new workouts join them,
// and the table model that shows them.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class CLogbridgeWorkout;
class CWorkoutTableModel;
struct QueueEntry;

// The queue owns its entries and every entry owns its workout. Entries come and go through the
// model as row inserts and removals, check boxes as changed cells; each such change ends with
// changed(). Sorting reorders the whole table.
class WorkoutQueue : public QObject
{
    Q_OBJECT

public:
    // Where new workouts come from. A download puts the device name in front of the comment
    // whenever the plug-in named one, even an empty one; an imported file only when the name
    // is not empty. A comment that already begins with the name and a blank keeps it once.
    enum class Origin { Download, File };

    explicit WorkoutQueue(QObject *parent = nullptr);
    ~WorkoutQueue() override;

    CWorkoutTableModel *model() const { return m_model; }
    const QList<QueueEntry *> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    int checkedCount() const;

    // The save destination and sport that adopted workouts get.
    void setDefaults(int destination, const QString &sport);
    int defaultDestination() const { return m_defaultDestination; }

    // Tells whether an account has saved or uploaded the ride with this identity key before.
    using SavedRideCheck = std::function<bool(const QString &user, const QString &key)>;
    void setSavedRideCheck(SavedRideCheck check) { m_savedRideCheck = std::move(check); }

    // Prepares new workouts for the account user (athlete name, default sport and destination,
    // device name before the comment) and appends them checked; the queue owns them from here.
    // A ride whose identity is already in the queue (or earlier in workouts) is refused and
    // freed; one the account saved before is appended unticked and marked. Null workouts are
    // dropped. progress hears of each workout done. Returns how many rides were refused.
    int adopt(const QList<CLogbridgeWorkout *> &workouts, const QString &user, Origin origin,
              const std::function<void(int done, int count)> &progress = {});
    // Appends entries as they are, refusing none; an entry without an identity key gets one.
    // The queue owns them from here.
    void append(const QList<QueueEntry *> &entries);
    void setAllChecked(bool checked);
    // Sets the check boxes of these entries of the queue.
    void setChecked(const QList<QueueEntry *> &entries, bool checked);
    // Frees the checked entries with their workouts.
    void removeChecked();
    // Takes the checked entries out, the last row first; the caller owns them.
    QList<QueueEntry *> takeChecked();
    // Orders the rows by date and time, the newest first.
    void sortNewestFirst();

signals:
    // Rows came, went or changed their check boxes.
    void changed();

private:
    void prepare(CLogbridgeWorkout &workout, const QString &user, Origin origin) const;

    QList<QueueEntry *> m_entries;
    SavedRideCheck m_savedRideCheck;
    CWorkoutTableModel *m_model;
    int m_defaultDestination = 1;
    QString m_defaultSport;
};
