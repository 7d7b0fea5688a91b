// Merges several workouts into one that starts at the earliest start, keeping time order. Each
// part's distance channel continues from the last distance of the parts before it, since every
// part's device counted from zero.
#include "SdxWorkoutMerge.h"

#include "CSdxWorkout.h"

#include <algorithm>
#include <memory>

namespace {

class SdxWorkoutMerge : public ISdxWorkoutMerge
{
public:
    CSdxWorkout *merge(const QList<const CSdxWorkout *> &workouts) override
    {
        if (workouts.isEmpty())
            return nullptr;
        for (const CSdxWorkout *workout : workouts) {
            if (!workout || !workout->time().isValid())
                return nullptr;
        }

        // Later-starting workouts go after earlier ones, so equal offsets keep that order.
        QList<const CSdxWorkout *> ordered = workouts;
        std::stable_sort(
            ordered.begin(), ordered.end(),
            [](const CSdxWorkout *a, const CSdxWorkout *b) { return a->time() < b->time(); });
        const CSdxWorkout *earliest = ordered.first();
        auto result = std::make_unique<CSdxWorkout>(*earliest);
        result->Samples().clear();
        result->Segments().clear();
        result->Events().clear();
        // The earliest workout's summary figures describe only a part of the merged one.
        if (ordered.size() > 1)
            result->summary() = SdxMinMaxAvgList();

        std::vector<Keyed> samples;
        double duration = earliest->duration();
        std::optional<double> distance;
        float distanceBefore = 0;
        for (const CSdxWorkout *workout : ordered) {
            const double shift = earliest->time().msecsTo(workout->time()) / 1000.0;
            distanceBefore = appendSamples(*workout, shift, distanceBefore, samples);
            for (CSdxSegment segment : workout->Segments()) {
                segment.setStart(segment.start() + shift);
                result->SegmentsAppend(segment);
            }
            for (CSdxEvent event : workout->Events()) {
                event.setOffset(event.offset() + shift);
                result->EventsAppend(event);
            }
            duration = std::max(duration, shift + workout->duration());
            if (workout->distance())
                distance = distance.value_or(0.0) + *workout->distance();
        }

        std::stable_sort(samples.begin(), samples.end(),
                         [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
        result->SamplesReserve(int(samples.size()));
        for (Keyed &keyed : samples)
            result->SamplesAppend(std::move(keyed.sample));
        std::stable_sort(
            result->Segments().begin(), result->Segments().end(),
            [](const CSdxSegment &a, const CSdxSegment &b) { return a.start() < b.start(); });
        std::stable_sort(
            result->Events().begin(), result->Events().end(),
            [](const CSdxEvent &a, const CSdxEvent &b) { return a.offset() < b.offset(); });
        result->setDuration(duration);
        result->setDistance(distance);
        return result.release();
    }

private:
    struct Keyed
    {
        double key;
        CSdxSample sample;
    };

    // A sample without a time offset sorts with the sample before it in its own workout (or at
    // the workout's start), so it stays where its device put it. Distances are raised by
    // distanceBefore; returns the last distance so raised (distanceBefore when there is none).
    static float appendSamples(const CSdxWorkout &workout, double shift, float distanceBefore,
                               std::vector<Keyed> &out)
    {
        double key = shift;
        float lastDistance = distanceBefore;
        for (const CSdxSample &original : workout.Samples()) {
            Keyed keyed{key, original};
            if (original.HasValue(SdxChannel::TimeOffset)) {
                key = double(original.Value(SdxChannel::TimeOffset)) + shift;
                keyed.key = key;
                keyed.sample.AddValue(SdxChannel::TimeOffset, float(key));
            }
            if (original.HasValue(SdxChannel::Distance)) {
                lastDistance = original.Value(SdxChannel::Distance) + distanceBefore;
                keyed.sample.AddValue(SdxChannel::Distance, lastDistance);
            }
            out.push_back(std::move(keyed));
        }
        return lastDistance;
    }
};

} // namespace

ISdxWorkoutMerge *CreateSdxWorkoutMerge()
{
    return new SdxWorkoutMerge;
}
