// The parse of stored PowerControl VI/7 frames into workouts: merging by the gap, record
// counts, samples, laps, the device record, and damaged or repeated frames.
#include "SrmFixtures.h"

#include "SrmTrainingParser.h"

#include "CSdxDocument.h"
#include "CSdxWorkout.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace cranksix;
using namespace cranksix::test;

namespace {

// Drives SrmTrainingParser over frames built by the SRM fixtures and checks the CSdxDocument it
// fills: workout count, sample counts, durations, start offsets from baseStart() and laps. Every
// test wraps its frames with packets() or cutAtSyncBytes() and hands them to a fresh parser given
// the PowerControl 7 flag and the gap in seconds. A table-driven test covers merging by the gap,
// record caps, dropped speeds, laps and damaged or retried frames. The other tests check single
// sample values, the device record, truncated frames and random bytes.
constexpr int GapSeconds = 600;

// Indices passed to CSdxSample::Value; only the channels these tests read are named, so the
// numbering skips 4 and 8 to 14.
enum Channel {
    Power = 0,
    Heart = 1,
    Cadence = 2,
    Speed = 3,
    Elevation = 5,
    Time = 6,
    Distance = 7,
    Temperature = 15
};

// Marks records firstOn to lastOn inclusive with lap 1; indices at or past count are skipped, so a
// range running past the end simply stops there.
QList<Record> lapRecords(int count, int firstOn, int lastOn)
{
    QList<Record> result = records(count);
    for (int i = firstOn; i <= lastOn && i < count; ++i)
        result[i].lap = 1;
    return result;
}

// "workout: start+duration" of every lap.
QStringList lapsOf(const CSdxDocument &document)
{
    QStringList laps;
    // Workouts are numbered by their index in the document, so the list stays empty when no
    // workout holds a segment.
    for (int w = 0; w < document.WorkoutCount(); ++w) {
        for (const CSdxSegment &lap : document.WorkoutAt(w)->Segments())
            laps.append(QStringLiteral("%1: %2 %3+%4")
                            .arg(w)
                            .arg(lap.name())
                            .arg(lap.start())
                            .arg(lap.duration()));
    }
    return laps;
}

} // namespace

class TestSrm6Parser : public QObject
{
    Q_OBJECT

private slots:
    void workoutsOfTheFrames_data();
    void workoutsOfTheFrames();
    void samplesCarryTheRecordValues();
    void deviceRecordOfTheFirstHeader_data();
    void deviceRecordOfTheFirstHeader();
    void framesOfAnyLengthAreSafe();
    void hostileBytesAreSafe();
};

// Each list holds one entry per expected workout in document order; laps holds the lapsOf()
// strings of all workouts together.
void TestSrm6Parser::workoutsOfTheFrames_data()
{
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QList<int>>("samples");
    QTest::addColumn<QList<double>>("durations");
    QTest::addColumn<QList<qint64>>("starts");
    QTest::addColumn<QStringList>("laps");

    const QList<QByteArray> first = trainingFile(0, 1000, records(60));
    // The second file starts at 60 + 600 = 660 s, a gap of exactly GapSeconds after the first
    // ends, so it joins, and the duration 720 includes the pause.
    QTest::newRow("gap of exactly the setting: one workout, time jumps by the gap")
        << first + trainingFile(60 + GapSeconds, 1000, records(60)) << QList<int>{120}
        << QList<double>{60 + GapSeconds + 60} << QList<qint64>{0} << QStringList();
    // Starting at 661 s makes the gap 601 s, one over the setting, so a second workout opens 661 s
    // after baseStart().
    QTest::newRow("one second above the setting: two workouts")
        << first + trainingFile(60 + GapSeconds + 1, 1000, records(60)) << QList<int>{60, 60}
        << QList<double>{60, 60} << QList<qint64>{0, 60 + GapSeconds + 1} << QStringList();
    QTest::newRow("no gap at 1000 ms a record adds nothing")
        << first + trainingFile(60, 1000, records(60)) << QList<int>{120} << QList<double>{120}
        << QList<qint64>{0} << QStringList();
    // Each file spans 60 × 0.5 s = 30 s; the second starts at 10 s, inside the first, and the
    // merged duration is 30 + 30 + 1 = 61 s.
    QTest::newRow("overlap at 500 ms a record adds one second")
        << trainingFile(0, 500, records(60)) + trainingFile(10, 500, records(60)) << QList<int>{120}
        << QList<double>{61} << QList<qint64>{0} << QStringList();
    QTest::newRow("a file dated before the workout starts its own")
        << first + trainingFile(-3600, 1000, records(30)) << QList<int>{60, 30}
        << QList<double>{60, 30} << QList<qint64>{0, -3600} << QStringList();
    // A saved ride holds the years 1 to 9999 only: such a file cannot become a ride.
    const qint64 pastYear9999 =
        baseStart().secsTo(QDateTime(QDate(10000, 1, 2), QTime(12, 0), Qt::LocalTime));
    QTest::newRow("a file dated after the year 9999 is passed over")
        << first + trainingFile(pastYear9999, 1000, records(30)) << QList<int>{60}
        << QList<double>{60} << QList<qint64>{0} << QStringList();
    // The header announces 20 records, so only 4 of the second block's 16 are taken.
    QTest::newRow("20 records in two blocks")
        << QList<QByteArray>{headerFrame(0, 1000, 20), dataFrame(records(16)),
                             dataFrame(records(16))}
        << QList<int>{20} << QList<double>{20} << QList<qint64>{0} << QStringList();

    // Records 3 and 4 are dropped, record 5 at 2046 stays: 14 samples, while the duration still
    // counts all 16 s.
    QList<Record> stopped = records(16);
    stopped[3].speed = 2047;
    stopped[4].speed = 0xFFFF;
    stopped[5].speed = 2046;
    QTest::newRow("speeds of 2047 and above add no sample but take their time")
        << trainingFile(0, 1000, stopped) << QList<int>{14} << QList<double>{16} << QList<qint64>{0}
        << QStringList();

    // The flags on records 14 to 33 span all three 16-record blocks; the lap starts at 15 s, the
    // end of record 14, and lasts 19 s, to the end of record 33.
    QTest::newRow("lap over three blocks")
        << trainingFile(0, 1000, lapRecords(48, 14, 33)) << QList<int>{48} << QList<double>{48}
        << QList<qint64>{0} << QStringList{QStringLiteral("0: Lap 1 15+19")};
    // The second file starts at 20 s, where the first ends, so both form one workout; the flag on
    // record 9, the last record, leaves that lap open and unlisted.
    QTest::newRow("lap of one record, then a lap left open")
        << trainingFile(0, 1000, lapRecords(20, 2, 2)) +
               trainingFile(20, 1000, lapRecords(10, 8, 9))
        << QList<int>{30} << QList<double>{30} << QList<qint64>{0}
        << QStringList{QStringLiteral("0: Lap 1 3+0")};
    // Parsed as well, the damaged reply would add its records a second time.
    QTest::newRow("bad-checksum reply, then its retry")
        << QList<QByteArray>{headerFrame(0, 1000, 48), spoiled(dataFrame(records(16))),
                             dataFrame(records(16), 5), dataFrame(records(16))}
        << QList<int>{32} << QList<double>{32} << QList<qint64>{0} << QStringList();
    // The first header is cut to 30 bytes and must add nothing; only the whole header after it
    // counts.
    QTest::newRow("header retry after a short header")
        << QList<QByteArray>{headerFrame(0, 1000, 16).left(30), headerFrame(0, 1000, 16, 3),
                             dataFrame(records(16))}
        << QList<int>{16} << QList<double>{16} << QList<qint64>{0} << QStringList();
    // A data frame with no header before it is dropped; only the 5 records of the following file
    // remain.
    QTest::newRow("data before any header")
        << QList<QByteArray>{dataFrame(records(16))} + trainingFile(0, 1000, records(5))
        << QList<int>{5} << QList<double>{5} << QList<qint64>{0} << QStringList();
}

void TestSrm6Parser::workoutsOfTheFrames()
{
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<int>, samples);
    QFETCH(QList<double>, durations);
    QFETCH(QList<qint64>, starts);
    QFETCH(QStringList, laps);

    CSdxDocument document;
    // The return value is the number of workouts the parse created.
    const int created = SrmTrainingParser(false, GapSeconds).parse(packets(frames), document);
    QCOMPARE(created, samples.size());
    QCOMPARE(document.WorkoutCount(), samples.size());
    for (int w = 0; w < document.WorkoutCount(); ++w) {
        const CSdxWorkout &workout = *document.WorkoutAt(w);
        QCOMPARE(workout.SamplesCount(), samples[w]);
        QCOMPARE(workout.duration(), durations[w]);
        QCOMPARE(baseStart().secsTo(workout.time()), starts[w]);
    }
    QCOMPARE(lapsOf(document), laps);
}

void TestSrm6Parser::samplesCarryTheRecordValues()
{
    QList<Record> values = records(3);
    values[1] = Record{310, 95, 360, 176, -12, -35, 0};
    values[2].speed = 2047;
    CSdxDocument document;
    SrmTrainingParser(false, GapSeconds).parse(packets(trainingFile(0, 2000, values)), document);
    QCOMPARE(document.WorkoutCount(), 1);
    const CSdxWorkout &workout = *document.WorkoutAt(0);
    QCOMPARE(workout.SamplesCount(), 2);
    const CSdxSample &sample = workout.SampleAt(1);
    QCOMPARE(sample.Value(Power), 310.0f);
    QCOMPARE(sample.Value(Cadence), 95.0f);
    QCOMPARE(sample.Value(Heart), 176.0f);
    // At 2000 ms a record, record 1 is stamped 4 s, the end of its own interval.
    QCOMPARE(sample.Value(Time), 4.0f);
    // 36.0 km/h is 10 m/s; two records of 2 s at 30.0 and 36.0 km/h cover 16.67 + 20 m.
    QCOMPARE(sample.Value(Speed), 10.0f);
    // Milliseconds times tenths of km/h over 360 gives centimetres, hence the final division by
    // 100.
    QVERIFY(qAbs(sample.Value(Distance) - (2000.0 * 300 / 360 + 2000.0 * 360 / 360) / 100) < 1e-3);
    QCOMPARE(sample.Value(Elevation), -12.0f);
    // Temperature is stored in tenths: the record's −35 becomes −3.5.
    QCOMPARE(sample.Value(Temperature), -3.5f);
    QCOMPARE(workout.SampleAt(0).Value(Elevation), 100.0f);
    // The duration stops at 4 s rather than 6 s because the third record added no sample.
    QCOMPARE(workout.duration(), 4.0);
}

void TestSrm6Parser::deviceRecordOfTheFirstHeader_data()
{
    QTest::addColumn<bool>("powerControl7");
    QTest::addColumn<QString>("model");
    QTest::newRow("PowerControl VI") << false << QStringLiteral("Powercontrol VI");
    QTest::newRow("PowerControl 7") << true << QStringLiteral("Powercontrol 7");
}

void TestSrm6Parser::deviceRecordOfTheFirstHeader()
{
    QFETCH(bool, powerControl7);
    QFETCH(QString, model);
    CSdxDocument document;
    // Records of 500 ms make the record rate appear both as interval 0.5 s and as the recordrate
    // extension.
    SrmTrainingParser(powerControl7, GapSeconds)
        .parse(packets(trainingFile(0, 500, records(4))), document);
    QCOMPARE(document.WorkoutCount(), 1);
    const CSdxWorkout &workout = *document.WorkoutAt(0);
    QCOMPARE(workout.sportType(), QStringLiteral("Bike"));
    QCOMPARE(workout.time(), baseStart());
    const CSdxDevice *device = workout.sdxDevice();
    QVERIFY(device);
    QCOMPARE(device->make(), QStringLiteral("SRM"));
    QCOMPARE(device->model(), model);
    QCOMPARE(device->id(), QStringLiteral("sn:1234"));
    QCOMPARE(device->interval(), std::optional<double>(0.5));
    // QList equality compares element by element, so order and value types must match exactly.
    const QList<CSdxExtension> expected{{QStringLiteral("slope"), quint16(190)},
                                        {QStringLiteral("offset"), quint16(480)},
                                        {QStringLiteral("wheelmm"), quint16(2105)},
                                        {QStringLiteral("recordrate"), quint16(500)},
                                        {QStringLiteral("riderinitials"), QStringLiteral("ABC")}};
    QCOMPARE(device->extensions(), expected);
}

void TestSrm6Parser::framesOfAnyLengthAreSafe()
{
    // Every prefix of a file's frames, each cut to every length and stored alone: nothing is
    // read outside a frame (the sanitizer build watches), and a frame cut short adds nothing.
    const QList<QByteArray> file = trainingFile(0, 1000, records(16));
    for (int length = 0; length <= file[1].size(); ++length) {
        QList<QByteArray> frames{file[0], file[1].left(length)};
        // Only frames[0] is rewritten here, so frames[1] keeps the current data cut from the outer
        // loop.
        for (int headerLength : {0, 6, 7, 37, 48, 49, 50, 53, int(file[0].size())}) {
            frames[0] = file[0].left(headerLength);
            CSdxDocument document;
            SrmTrainingParser(false, GapSeconds).parse(packets(frames), document);
            // Only the untouched header and data pair may give samples; a run that creates no
            // workout counts as zero.
            const bool whole = headerLength == file[0].size() && length == file[1].size();
            QCOMPARE(document.WorkoutCount() > 0 ? document.WorkoutAt(0)->SamplesCount() : 0,
                     whole ? 16 : 0);
        }
    }
}

void TestSrm6Parser::hostileBytesAreSafe()
{
    // Random packets that mostly start like header or data frames, some behind a damaged data
    // frame, with sync bytes and length fields anywhere, stored cut at every A4 B0: the parse
    // ends, and no workout holds more samples than the data frames could carry.
    const QByteArray damaged = spoiled(dataFrame(records(16)));
    // A fixed seed gives every run the same bytes, so a failing round can be repeated.
    QRandomGenerator random(20140309);
    for (int round = 0; round < 200; ++round) {
        QList<QByteArray> frames;
        for (int f = 0; f < 20; ++f) {
            QByteArray frame(int(random.bounded(300)), '\0');
            for (char &byte : frame)
                byte = char(random.bounded(256));
            if (frame.size() >= 6 && random.bounded(4) != 0) {
                frame[0] = char(0xA4);
                frame[1] = char(0xB0);
                frame[4] = 4;
                frame[5] = char(2 + random.bounded(4));
            }
            if (random.bounded(3) == 0)
                frame.prepend(damaged);
            frames.append(frame);
        }
        CSdxDocument document;
        const int created =
            SrmTrainingParser(round % 2 == 0, GapSeconds).parse(cutAtSyncBytes(frames), document);
        QCOMPARE(document.WorkoutCount(), created);
        // At most 20 frames of 16 records each bound any workout at 320 samples.
        for (const CSdxWorkout *workout : document.Workouts())
            QVERIFY(workout->SamplesCount() <= 20 * 16);
    }
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, which is all the parser needs.
QTEST_GUILESS_MAIN(TestSrm6Parser)
#include "tst_srm6parser.moc"
