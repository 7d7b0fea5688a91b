// Merging workouts: earliest start, shifted and time-ordered contents, refusal of bad input.
#include "CSdxWorkout.h"
#include "SdxWorkoutMerge.h"

#include <QtTest>

#include <memory>

namespace {

// Carries 500 ms so that tests can see whether the merge keeps milliseconds.
const QDateTime Start(QDate(2023, 3, 1), QTime(10, 0, 0, 500), Qt::UTC);

CSdxSample sampleAt(float offset, float power)
{
    CSdxSample sample;
    sample.AddValue(SdxChannel::TimeOffset, offset);
    sample.AddValue(SdxChannel::Power, power);
    return sample;
}

// Every sample of a workout gets the same power, so power values in a merged result show which
// input each sample came from.
std::unique_ptr<CSdxWorkout> workoutAt(const QDateTime &time, double duration,
                                       const QList<float> &offsets, float power)
{
    auto workout = std::make_unique<CSdxWorkout>();
    workout->setTime(time);
    workout->setDuration(duration);
    for (float offset : offsets)
        workout->SamplesAppend(sampleAt(offset, power));
    return workout;
}

// Value gives 0 for an absent channel, so a missing value shows up in the list as 0.
QList<float> channelValues(const CSdxWorkout &workout, int channel)
{
    QList<float> values;
    for (const CSdxSample &sample : workout.Samples())
        values.append(sample.Value(channel));
    return values;
}

// The merger object and the merged workout are both held in unique_ptrs here; a refused merge
// gives a null result.
std::unique_ptr<CSdxWorkout> merged(const QList<const CSdxWorkout *> &workouts)
{
    std::unique_ptr<ISdxWorkoutMerge> merge(CreateSdxWorkoutMerge());
    return std::unique_ptr<CSdxWorkout>(merge->merge(workouts));
}

} // namespace

class TestSdxMerge : public QObject
{
    Q_OBJECT

private slots:
    void mergesInTimeOrder();
    void sampleWithoutOffsetStaysWithItsNeighbour();
    void distanceOnlyWhenAnyHasOne();
    void distanceChannelRisesAcrossTheJoins();
    void refusesNothingToMerge();
};

void TestSdxMerge::mergesInTimeOrder()
{
    // The later workout comes first in the list and overlaps the earlier one; it starts
    // 90.25 s after it, so the millisecond part of the shift matters.
    auto later = workoutAt(Start.addMSecs(90250), 100, {0, 5, 10}, 2);
    later->SegmentsAppend(CSdxSegment(QStringLiteral("late lap"), 0, 100));
    later->EventsAppend(CSdxEvent(0, CSdxEvent::Start));
    later->EventsAppend(CSdxEvent(100, CSdxEvent::Stop));
    later->setComment(QStringLiteral("later"));

    // The same instant expressed in local time; QDateTime equality compares instants, so the
    // result still equals Start.
    auto earliest = workoutAt(Start.toLocalTime(), 120, {0, 60, 95.25f}, 1);
    earliest->SegmentsAppend(CSdxSegment(QStringLiteral("lap 1"), 0, 60, 500.0));
    earliest->SegmentsAppend(CSdxSegment(QStringLiteral("lap 2"), 95.25, 24.75));
    earliest->EventsAppend(CSdxEvent(0, CSdxEvent::Start));
    earliest->EventsAppend(CSdxEvent(120, CSdxEvent::Stop));
    earliest->setComment(QStringLiteral("earliest"));
    earliest->setSportType(QStringLiteral("Bike"));
    earliest->setAthleteName(QStringLiteral("ann"));
    earliest->setWorkoutPrefix(QStringLiteral("p_"));
    earliest->summary().addMinMaxAvg(QStringLiteral("Power"), 1, 1, 1);
    auto *device = new CSdxDevice(QStringLiteral("7"), QStringLiteral("Make"), QStringLiteral("M"));
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("fw"), QStringLiteral("1.2")));
    earliest->setDevice(device);

    auto last = workoutAt(Start.addSecs(3600), 30, {0, 30}, 3);
    // A copy made before the merge, to show later that the input was left unchanged.
    const CSdxWorkout laterCopy(*later);

    // The list is not in time order; the merge sorts by start time itself.
    const auto result = merged({later.get(), earliest.get(), last.get()});
    QVERIFY(result);
    QCOMPARE(result->time(), Start);
    // Comment, sport, athlete and prefix all come from the earliest workout only.
    QCOMPARE(result->comment(), QStringLiteral("earliest"));
    QCOMPARE(result->sportType(), QStringLiteral("Bike"));
    QCOMPARE(result->getAthleteName(), QStringLiteral("ann"));
    QCOMPARE(result->workoutPrefix(), QStringLiteral("p_"));
    // The earliest workout's summary is not carried into the result.
    QVERIFY(result->summary().isEmpty());
    QVERIFY(result->sdxDevice());
    // The device is copied into a separate object, not shared.
    QVERIFY(result->sdxDevice() != earliest->sdxDevice());
    QVERIFY(*result->sdxDevice() == *earliest->sdxDevice());
    // The last workout starts 3600 s after Start and runs 30 s, so 3600 + 30 = 3630.
    QCOMPARE(result->duration(), 3630.0);

    // later is shifted by 90.25 s, so 0, 5, 10 become 90.25, 95.25, 100.25, and last moves to 3600
    // and 3630. At the tie on 95.25 the earliest workout's sample (power 1) comes before later's
    // (power 2).
    QCOMPARE(channelValues(*result, SdxChannel::TimeOffset),
             QList<float>({0, 60, 90.25f, 95.25f, 95.25f, 100.25f, 3600, 3630}));
    QCOMPARE(channelValues(*result, SdxChannel::Power), QList<float>({1, 1, 2, 1, 2, 2, 3, 3}));

    // Segments are ordered by shifted start: lap 1 at 0, late lap at 90.25, lap 2 at 95.25.
    QCOMPARE(result->Segments().size(), 3);
    QCOMPARE(result->Segments().at(0).name(), QStringLiteral("lap 1"));
    QCOMPARE(result->Segments().at(1).name(), QStringLiteral("late lap"));
    QCOMPARE(result->Segments().at(1).start(), 90.25);
    QCOMPARE(result->Segments().at(2).name(), QStringLiteral("lap 2"));
    QCOMPARE(result->Segments().at(0).value(), std::optional<double>(500.0));

    QList<double> eventOffsets;
    QList<int> eventTypes;
    for (const CSdxEvent &event : result->Events()) {
        eventOffsets.append(event.offset());
        eventTypes.append(event.type());
    }
    // later's events move from 0 and 100 to 90.25 and 190.25 and interleave with earliest's 0 and
    // 120; last adds none.
    QCOMPARE(eventOffsets, QList<double>({0, 90.25, 120, 190.25}));
    QCOMPARE(eventTypes, QList<int>({0, 0, 1, 1}));

    // The inputs stay as they were.
    QVERIFY(*later == laterCopy);
    QCOMPARE(earliest->SamplesCount(), 3);
}

void TestSdxMerge::sampleWithoutOffsetStaysWithItsNeighbour()
{
    auto first = workoutAt(Start, 20, {0, 10, 20}, 1);
    CSdxSample loose;
    loose.AddValue(SdxChannel::Power, 9);
    // Inserted between the samples at 10 s and 20 s, with no time offset of its own.
    first->Samples().insert(first->Samples().begin() + 2, loose);
    // Its samples land at 5 s and 15 s after the shift.
    auto second = workoutAt(Start.addSecs(5), 10, {0, 10}, 2);

    const auto result = merged({first.get(), second.get()});
    QVERIFY(result);
    // Order by offset is 0, 5, 10, then the loose sample, which stays right after the 10 s sample
    // it followed, then 15 and 20.
    QCOMPARE(channelValues(*result, SdxChannel::Power), QList<float>({1, 2, 1, 9, 2, 1}));
    // No offset is invented for the loose sample.
    QVERIFY(!result->SampleAt(3).HasValue(SdxChannel::TimeOffset));
}

void TestSdxMerge::distanceOnlyWhenAnyHasOne()
{
    auto a = workoutAt(Start, 10, {}, 0);
    auto b = workoutAt(Start.addSecs(20), 10, {}, 0);
    auto c = workoutAt(Start.addSecs(40), 10, {}, 0);
    auto none = merged({a.get(), b.get()});
    QVERIFY(none);
    // With no input distance, the result has none either.
    QVERIFY(!none->distance().has_value());

    b->setDistance(1000.5);
    c->setDistance(250.25);
    auto some = merged({c.get(), a.get(), b.get()});
    QVERIFY(some);
    // a has no distance and adds nothing: 1000.5 + 250.25 = 1250.75.
    QCOMPARE(some->distance(), std::optional<double>(1250.75));
    // c starts 40 s after a and runs 10 s, so the span is 50 s.
    QCOMPARE(some->duration(), 50.0);
}

void TestSdxMerge::distanceChannelRisesAcrossTheJoins()
{
    const auto withDistances = [](std::unique_ptr<CSdxWorkout> workout,
                                  const QList<float> &distances) {
        for (int i = 0; i < distances.size(); ++i)
            workout->SampleAt(i).AddValue(SdxChannel::Distance, distances.at(i));
        return workout;
    };
    // Each part's device counted from zero; the part without distances moves nothing on.
    auto first = withDistances(workoutAt(Start, 20, {0, 10, 20}, 1), {0, 100, 250});
    auto second = withDistances(workoutAt(Start.addSecs(30), 10, {0, 10}, 2), {0, 50});
    auto third = workoutAt(Start.addSecs(50), 10, {0}, 3);
    auto fourth = withDistances(workoutAt(Start.addSecs(70), 10, {0, 10}, 4), {10, 40});

    const auto result = merged({fourth.get(), second.get(), first.get(), third.get()});
    QVERIFY(result);
    QCOMPARE(channelValues(*result, SdxChannel::Power), QList<float>({1, 1, 1, 2, 2, 3, 4, 4}));
    QList<float> distances;
    for (const CSdxSample &sample : result->Samples()) {
        if (sample.HasValue(SdxChannel::Distance))
            distances.append(sample.Value(SdxChannel::Distance));
    }
    QCOMPARE(distances, QList<float>({0, 100, 250, 250, 300, 310, 340}));
    // The inputs keep their own distances.
    QCOMPARE(channelValues(*second, SdxChannel::Distance), QList<float>({0, 50}));
}

// The empty list, a workout without a valid time and a null entry each make the whole merge return
// null.
void TestSdxMerge::refusesNothingToMerge()
{
    auto valid = workoutAt(Start, 10, {0}, 1);
    auto timeless = workoutAt(QDateTime(), 10, {0}, 1);
    QVERIFY(!merged({}));
    QVERIFY(!merged({valid.get(), timeless.get()}));
    QVERIFY(!merged({valid.get(), nullptr}));

    // A single workout merges into a copy of itself.
    auto single = merged({valid.get()});
    QVERIFY(single);
    QVERIFY(*single == *valid);
}

QTEST_GUILESS_MAIN(TestSdxMerge)
#include "tst_sdxmerge.moc"
