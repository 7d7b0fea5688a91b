// Merges the checked SDX workouts of the queue into one new workout.
#pragma once

#include <QCoreApplication>
#include <QList>

#include <memory>

class CLogbridgeWorkout;
class CSdxWorkout;
struct QueueEntry;

class WorkoutMerge
{
    Q_DECLARE_TR_FUNCTIONS(WorkoutMerge)

public:
    // The documents of the checked entries that hold SDX workouts, in queue order.
    static QList<const CSdxWorkout *> checkedDocuments(const QList<QueueEntry *> &entries);
    // One workout of the documents, saved to destination and commented as merged; null when
    // there are fewer than two documents or they do not merge. The documents stay as they are.
    static std::unique_ptr<CLogbridgeWorkout> merge(const QList<const CSdxWorkout *> &documents,
                                                    int destination);
};
