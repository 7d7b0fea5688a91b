#include "WorkoutMerge.h"

#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "QueueEntry.h"
#include "SdxWorkoutMerge.h"

QList<const CSdxWorkout *> WorkoutMerge::checkedDocuments(const QList<QueueEntry *> &entries)
{
    QList<const CSdxWorkout *> documents;
    for (const QueueEntry *entry : entries) {
        const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(entry->workout.get());
        if (entry->selected && sdx && sdx->workout())
            documents.append(sdx->workout());
    }
    return documents;
}

std::unique_ptr<CLogbridgeWorkout> WorkoutMerge::merge(const QList<const CSdxWorkout *> &documents,
                                                       int destination)
{
    if (documents.size() < 2)
        return nullptr;
    const std::unique_ptr<ISdxWorkoutMerge> merger(CreateSdxWorkoutMerge());
    std::unique_ptr<CSdxWorkout> merged(merger->merge(documents));
    if (!merged)
        return nullptr;
    merged->setWorkoutSuffix(QStringLiteral("_merged"));
    auto workout = std::make_unique<CLogbridgeSdxWorkout>(false);
    workout->setWorkout(merged.release());
    workout->setSaveDestination(destination);
    workout->setComment(tr("Merged Workout") + QStringLiteral(" - ") + workout->comment());
    return workout;
}
