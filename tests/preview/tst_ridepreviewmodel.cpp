// What the ride preview plots: breaks where a ride has none to show, thinning that keeps every
// peak, channels in their units, laps in time order and the track.
#include "CSdxWorkout.h"
#include "RidePreviewModel.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// NaN marks a value as missing; powerRide leaves such values out.
constexpr float Missing = std::numeric_limits<float>::quiet_NaN();

// A ride whose samples carry these times and power values; a missing value leaves the channel
// out of the sample.
std::unique_ptr<CSdxWorkout> powerRide(const QList<QPointF> &samples)
{
    auto ride = std::make_unique<CSdxWorkout>();
    for (const QPointF &at : samples) {
        CSdxSample sample;
        sample.AddValue(SdxChannel::TimeOffset, float(at.x()));
        if (!std::isnan(at.y()))
            sample.AddValue(SdxChannel::Power, float(at.y()));
        ride->SamplesAppend(sample);
    }
    return ride;
}

// Both ends are included: steady(0, 9) gives ten samples, at times 0 to 9.
QList<QPointF> steady(int from, int to, double value = 200)
{
    QList<QPointF> samples;
    for (int t = from; t <= to; ++t)
        samples.append({double(t), value});
    return samples;
}

} // namespace

class TestRidePreviewModel : public QObject
{
    Q_OBJECT

private slots:
    void runsBreak_data();
    void runsBreak();
    void dayLongRideKeepsEveryPeak();
    void channelsLapsAndTrack();
};

void TestRidePreviewModel::runsBreak_data()
{
    // Each point of "samples" is (time, power).
    QTest::addColumn<QList<QPointF>>("samples");
    // Each run as (its first time, its last time).
    QTest::addColumn<QList<QPointF>>("runs");

    QTest::newRow("steady") << steady(0, 9) << QList<QPointF>{{0, 9}};
    // Samples at 100 to 109 come out as 0 to 9: run times count from the first sample.
    QTest::newRow("a late start counts from the first sample")
        << steady(100, 109) << QList<QPointF>{{0, 9}};
    // The step from 4 to 6 s does not split the run.
    QTest::newRow("a two-second step stays joined")
        << steady(0, 4) + steady(6, 9) << QList<QPointF>{{0, 9}};
    // The gap from 9 to 20 s splits it into two runs.
    QTest::newRow("a pause breaks")
        << steady(0, 9) + steady(20, 29) << QList<QPointF>{{0, 9}, {20, 29}};
    QList<QPointF> dropout = steady(0, 9);
    // Times 4 and 5 lose their value, which leaves the runs 0-3 and 6-9.
    dropout[4].setY(Missing);
    dropout[5].setY(Missing);
    QTest::newRow("samples without the channel break") << dropout << QList<QPointF>{{0, 3}, {6, 9}};
    QList<QPointF> infinite = steady(0, 9);
    // The infinite value at time 5 splits the run the same way a missing one does: 0-4 and 6-9.
    infinite[5].setY(std::numeric_limits<double>::infinity());
    QTest::newRow("a value that is no number breaks") << infinite << QList<QPointF>{{0, 4}, {6, 9}};
    // A day-long ride has columns of 72 s: a one-sample dropout there could not be seen.
    QList<QPointF> day = steady(0, 86399);
    day[1000].setY(Missing);
    QTest::newRow("a dropout narrower than a column is bridged")
        << day << QList<QPointF>{{0, 86399}};
    // The same list is changed after the previous row was added; QList's implicit sharing keeps
    // that row's copy as it was. The 100 s gap from 1000 to 1099 is wider than the 72 s column, so
    // the run splits.
    for (int t = 1000; t < 1100; ++t)
        day[t].setY(Missing);
    QTest::newRow("a dropout wider than a column breaks")
        << day << QList<QPointF>{{0, 999}, {1100, 86399}};
    // The step back from 5 to 3 s starts a new run.
    QTest::newRow("time going back breaks")
        << steady(0, 5) + steady(3, 6) << QList<QPointF>{{0, 5}, {3, 6}};
    // No power value at all leaves no runs to collect.
    QTest::newRow("no value at all")
        << QList<QPointF>{{0, Missing}, {1, Missing}} << QList<QPointF>();
}

void TestRidePreviewModel::runsBreak()
{
    QFETCH(QList<QPointF>, samples);
    QFETCH(QList<QPointF>, runs);
    // The ride is destroyed at the end of this statement, so the checks below rely only on what
    // the model keeps.
    const RidePreviewModel model(*powerRide(samples));
    QList<QPointF> spans;
    // Every trace must be the power channel; the runs of all traces are gathered together.
    for (const PreviewTrace &trace : model.traces()) {
        QCOMPARE(trace.channel, int(SdxChannel::Power));
        for (const QVector<QPointF> &run : trace.runs)
            spans.append({run.first().x(), run.last().x()});
    }
    QCOMPARE(spans, runs);
}

void TestRidePreviewModel::dayLongRideKeepsEveryPeak()
{
    constexpr int Seconds = 86400;
    constexpr int Columns = 1000;
    QList<QPointF> samples;
    samples.reserve(Seconds);
    for (int t = 0; t < Seconds; ++t)
        samples.append({double(t), 200 + 50 * std::sin(t / 300.0)});
    samples[40000].setY(2000);
    samples[50001].setY(0);
    const RidePreviewModel model(*powerRide(samples), Columns);

    QCOMPARE(model.traces().size(), 1);
    const PreviewTrace &trace = model.traces().first();
    QCOMPARE(trace.runs.size(), 1);
    const QVector<QPointF> &run = trace.runs.first();
    // Between one and four points per column, for the 1000 columns asked for.
    QVERIFY(run.size() <= 4 * Columns);
    QVERIFY(run.size() >= Columns);
    // Thinning keeps the first and last second of the ride.
    QCOMPARE(run.first().x(), 0.0);
    QCOMPARE(run.last().x(), double(Seconds - 1));
    // The comparison is strict, so no two kept points may share a time.
    QVERIFY(std::is_sorted(run.cbegin(), run.cend(),
                           [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); }));
    QVERIFY(run.contains(QPointF(40000, 2000)));
    QVERIFY(run.contains(QPointF(50001, 0)));
    QCOMPARE(trace.maximum, 2000.0);
    QCOMPARE(trace.minimum, 0.0);
}

void TestRidePreviewModel::channelsLapsAndTrack()
{
    CSdxWorkout ride;
    // Times 0 to 59 with 20 to 29 left out; every trace below therefore has two runs.
    for (int t = 0; t < 60; ++t) {
        if (t >= 20 && t < 30)
            continue; // a pause
        CSdxSample sample;
        sample.AddValue(SdxChannel::TimeOffset, float(t));
        // Expected as 36 km/h: 10 × 3.6 = 36.
        sample.AddValue(SdxChannel::Speed, 10);
        sample.AddValue(SdxChannel::HeartRate, 150);
        // Elevation runs from 400 to 459 m.
        sample.AddValue(SdxChannel::Elevation, float(400 + t));
        sample.AddValue(SdxChannel::Power, 250);
        sample.AddValue(SdxChannel::Latitude, float(47 + t * 1e-4));
        sample.AddValue(SdxChannel::Longitude, float(8 + t * 1e-4));
        ride.SamplesAppend(sample);
    }
    // The laps are added out of order; laps() must return Lap 1, which starts at 0, first.
    ride.SegmentsAppend(CSdxSegment(QStringLiteral("Lap 2"), 30, 30));
    ride.SegmentsAppend(CSdxSegment(QStringLiteral("Lap 1"), 0, 30));
    const RidePreviewModel model(ride);

    QStringList shown;
    for (const PreviewTrace &trace : model.traces()) {
        // Each trace is rendered as "name (unit) minimum-maximum in number of runs".
        shown.append(QStringLiteral("%1 (%2) %3-%4 in %5")
                         .arg(trace.name, trace.unit)
                         .arg(trace.minimum)
                         .arg(trace.maximum)
                         .arg(trace.runs.size()));
    }
    // Speed in km/h; no cadence.
    QCOMPARE(shown, (QStringList{QStringLiteral("Power (W) 250-250 in 2"),
                                 QStringLiteral("Heart rate (bpm) 150-150 in 2"),
                                 QStringLiteral("Speed (km/h) 36-36 in 2"),
                                 QStringLiteral("Elevation (m) 400-459 in 2")}));
    // The last sample is at 59 s and the first at 0 s.
    QCOMPARE(model.duration(), 59.0);
    QCOMPARE(model.laps().size(), 2);
    QCOMPARE(model.laps().at(0).name, QStringLiteral("Lap 1"));
    QCOMPARE(model.laps().at(1).start, 30.0);

    // The pause splits the track into two pieces. Each point is (longitude, latitude), and the
    // coordinates are compared as floats.
    QCOMPARE(model.track().size(), 2);
    QCOMPARE(model.track().first().first(), QPointF(8.0f, 47.0f));
    QCOMPARE(model.track().last().last(), QPointF(float(8 + 59e-4), float(47 + 59e-4)));

    // A workout with no samples gives an empty model.
    QVERIFY(RidePreviewModel(CSdxWorkout()).isEmpty());
}

QTEST_GUILESS_MAIN(TestRidePreviewModel)
#include "tst_ridepreviewmodel.moc"
