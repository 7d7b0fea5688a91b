/*
 * Picks the checked queue entries that hold an SDX document, gathers their documents in the same
 * order, and joins two or more of them into one new workout. Callers go checkedParts, then
 * documents, then merge: an entry without a document never passes checkedParts, so documents()
 * gets a non-null document for each part it is given.
 */
#include "WorkoutMerge.h"

#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "QueueEntry.h"
#include "SdxWorkoutMerge.h"

namespace {
// Null when the entry's workout is not an SDX workout, and also when it is one but holds no
// document.
const CSdxWorkout *documentOf(const QueueEntry &entry)
{
    const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(entry.workout.get());
    return sdx ? sdx->workout() : nullptr;
}
} // namespace

QList<QueueEntry *> WorkoutMerge::checkedParts(const QList<QueueEntry *> &entries)
{
    QList<QueueEntry *> parts;
    for (QueueEntry *entry : entries) {
        if (entry->selected && documentOf(*entry))
            parts.append(entry);
    }
    return parts;
}

QList<const CSdxWorkout *> WorkoutMerge::documents(const QList<QueueEntry *> &parts)
{
    QList<const CSdxWorkout *> documents;
    for (const QueueEntry *entry : parts)
        documents.append(documentOf(*entry));
    return documents;
}

std::unique_ptr<CLogbridgeWorkout> WorkoutMerge::merge(const QList<const CSdxWorkout *> &documents,
                                                       int destination)
{
    // One document alone has nothing to join with.
    if (documents.size() < 2)
        return nullptr;
    // The merger is freed when merge returns; the merged document stays owned by the unique_ptr
    // until release() hands it to the new workout.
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
