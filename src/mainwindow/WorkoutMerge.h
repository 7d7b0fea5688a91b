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
    // The checked entries that hold SDX workouts, in queue order: the parts a merge joins.
    static QList<QueueEntry *> checkedParts(const QList<QueueEntry *> &entries);
    // The SDX documents of those entries, in the same order.
    static QList<const CSdxWorkout *> documents(const QList<QueueEntry *> &parts);
    // One workout of the documents, saved to destination and commented as merged; null when
    // there are fewer than two documents or they do not merge. The documents stay as they are.
    static std::unique_ptr<CLogbridgeWorkout> merge(const QList<const CSdxWorkout *> &documents,
                                                    int destination);
};
