// The identity key of a ride: the same for the same ride however it travelled (an SDX file
// written under one time zone and read under another, edits of its texts), different for any
// other ride.
#include "CSdxWorkout.h"
#include "SdxParser.h"
#include "SdxTestData.h"
#include "SdxWriter.h"
#include "WorkoutKey.h"

#include <QBuffer>
#include <QtTest>

#include <ctime>
#include <functional>

namespace {

using Change = std::function<void(CSdxWorkout &)>;

// TZ alone is not enough: tzset() makes the C library reread it, so later local-time conversions
// in this process use the new zone.
void setTimeZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Writes the workout to an in-memory SDX file under one zone and reads it back under another.
// Returns nullptr if the write fails, if the parse fails, or if the result holds anything but
// exactly one workout.
std::unique_ptr<CSdxWorkout> viaSdx(const CSdxWorkout &workout, const char *writeZone,
                                    const char *readZone)
{
    setTimeZone(writeZone);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!SdxWriter().write(&buffer, {&workout}, QStringLiteral("test")))
        return nullptr;
    // The zone is switched between writing and reading, so any local time stored in the file is
    // interpreted under a different offset.
    setTimeZone(readZone);
    buffer.close();
    // Closing and reopening read-only starts the parser at the first byte of what was written.
    buffer.open(QIODevice::ReadOnly);
    SdxParser parser(&buffer);
    if (!parser.parse() || parser.document().WorkoutCount() != 1)
        return nullptr;
    std::unique_ptr<CSdxWorkout> read(parser.document().WorkoutAt(0));
    parser.document().clearWorkouts();
    return read;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestWorkoutKey : public QObject
{
    Q_OBJECT

private slots:
    // Every test function ends in the same zone, so none of them starts in whatever zone the
    // previous one left behind.
    void cleanup() { setTimeZone("America/St_Johns"); }

    void sameRideAfterSdxAcrossTimeZones_data();
    void sameRideAfterSdxAcrossTimeZones();
    void sameRideWhateverTheMachinesZone();
    void keyFollowsIdentityOnly_data();
    void keyFollowsIdentityOnly();
};

void TestWorkoutKey::sameRideAfterSdxAcrossTimeZones_data()
{
    QTest::addColumn<QByteArray>("writeZone");
    QTest::addColumn<QByteArray>("readZone");
    QTest::newRow("same zone") << QByteArray("Europe/Berlin") << QByteArray("Europe/Berlin");
    QTest::newRow("Berlin to St John's")
        << QByteArray("Europe/Berlin") << QByteArray("America/St_Johns");
    // The rows include zones whose offsets are not whole hours (+5:45, -3:30), as well as a write
    // zone east of the read zone.
    QTest::newRow("Kathmandu to UTC") << QByteArray("Asia/Kathmandu") << QByteArray("UTC");
}

void TestWorkoutKey::sameRideAfterSdxAcrossTimeZones()
{
    QFETCH(QByteArray, writeZone);
    QFETCH(QByteArray, readZone);
    for (const auto &ride : {SdxTestData::fullWorkout(), SdxTestData::wideWorkout()}) {
        const QString before = WorkoutKey::of(*ride);
        const auto read = viaSdx(*ride, writeZone.constData(), readZone.constData());
        QVERIFY(read);
        QCOMPARE(WorkoutKey::of(*read), before);
    }
}

void TestWorkoutKey::sameRideWhateverTheMachinesZone()
{
    // The same instant held as local time of different zones.
    const auto ride = SdxTestData::fullWorkout();
    // The instant is fixed in UTC. In each zone below it is stored again as that zone's local
    // time.
    const QDateTime instant = ride->time().toUTC();
    setTimeZone("UTC");
    const QString key = WorkoutKey::of(*ride);
    for (const char *zone : {"Pacific/Auckland", "America/Los_Angeles", "Asia/Kolkata"}) {
        setTimeZone(zone);
        ride->setTime(instant.toLocalTime());
        // The key must depend on the instant, not on the zone in which the time is held.
        QCOMPARE(WorkoutKey::of(*ride), key);
    }
}

void TestWorkoutKey::keyFollowsIdentityOnly_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("sameKey");

    // Text fields are outside the identity, so editing all four at once keeps the key.
    QTest::newRow("comment, sport, athlete and notes edited") << Change([](CSdxWorkout &w) {
        w.setComment(QStringLiteral("CycleOps Joule GPS edited"));
        w.setSportType(QStringLiteral("Run"));
        w.setAthleteName(QStringLiteral("someone else"));
        w.setNotes(QStringLiteral("more"));
    }) << true;
    QTest::newRow("one value differs by one bit") << Change([](CSdxWorkout &w) {
        CSdxSample &sample = w.SampleAt(w.SamplesCount() - 1);
        // nextafter toward 1e9 gives the next representable float above the last power value. This
        // is the smallest change a float can make.
        sample.AddValue(SdxChannel::Power, std::nextafter(sample.Value(SdxChannel::Power), 1e9f));
    }) << false;
    QTest::newRow("a value moves to another channel") << Change([](CSdxWorkout &w) {
        CSdxSample &sample = w.SampleAt(0);
        const float power = sample.Value(SdxChannel::Power);
        sample.RemoveValue(SdxChannel::Power);
        // The value itself stays the same; only its channel changes. The key must therefore
        // include which channel each value belongs to.
        sample.AddValue(SdxChannel::Torque, power);
    }) << false;
    QTest::newRow("one sample more")
        << Change([](CSdxWorkout &w) { w.SamplesAppend(CSdxSample(w.SampleAt(0))); }) << false;
    QTest::newRow("start one second later")
        << Change([](CSdxWorkout &w) { w.setTime(w.time().addSecs(1)); }) << false;
    QTest::newRow("another unit of the same model")
        << Change([](CSdxWorkout &w) { w.sdxDevice()->setId(QStringLiteral("other")); }) << false;
    QTest::newRow("separator inside the make") << Change([](CSdxWorkout &w) {
        // "a,b" + "c" must not pass for "a" + "b,c".
        w.sdxDevice()->setMake(w.sdxDevice()->make() + QStringLiteral(",") +
                               w.sdxDevice()->model());
        w.sdxDevice()->setModel(QString());
    }) << false;
    // With no device the key must still be computed and must differ from the key with a device.
    QTest::newRow("no device") << Change([](CSdxWorkout &w) { w.setDevice(nullptr); }) << false;
}

void TestWorkoutKey::keyFollowsIdentityOnly()
{
    QFETCH(Change, change);
    const auto ride = SdxTestData::fullWorkout();
    const QString before = WorkoutKey::of(*ride);
    change(*ride);
    // QTEST compares the result against the row's "sameKey" column.
    QTEST(WorkoutKey::of(*ride) == before, "sameKey");
}

QTEST_GUILESS_MAIN(TestWorkoutKey)
#include "tst_workoutkey.moc"
