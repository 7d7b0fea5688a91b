// Tests how decoded FIT messages become workouts: on the real files read in place, and on
// activities put together message by message.
#include "CFitParser.h"
#include "CLogbridgeWorkout.h"
#include "CSdxSportType.h"
#include "CSdxWorkout.h"
#include "FitActivity.h"
#include "FitProfile.h"
#include "FitWorkoutMapper.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using Values = QList<QPair<FitField::Slot, double>>;
// Registers Values with the meta-type system so that devices_data can use it as a QTest data
// column.
Q_DECLARE_METATYPE(Values)

namespace {

// Joins the fixture directory, given by the LOGBRIDGE_FIT_FIXTURES string literal at compile time,
// with the file name.
QString fixture(const QString &name)
{
    return QStringLiteral(LOGBRIDGE_FIT_FIXTURES "/") + name;
}

// Builds one decoded message of the given global number and sets each slot in list order; file is
// the index of the chained file the message came from, as devices() relies on.
FitMessage message(quint16 global, const Values &values, int file = 0)
{
    FitMessage result(global, file);
    for (const auto &value : values)
        result.set(value.first, value.second);
    return result;
}

// The session ends at start + elapsed and covers elapsed * 3 metres, so a 50 s session reports a
// distance of 150; the default sport 1 maps to "Run" in sports_data.
FitMessage session(double start, double elapsed, double sport = 1, int file = 0)
{
    return message(FitProfile::Session,
                   {{FitField::StartTime, start},
                    {FitField::Timestamp, start + elapsed},
                    {FitField::TotalElapsedTime, elapsed},
                    {FitField::TotalDistance, elapsed * 3},
                    {FitField::Sport, sport}},
                   file);
}

// Records carry only a time and a heart rate; recordsRunForwardInTime passes the heart rate to
// tell records apart after sorting.
FitMessage record(double time, double heartRate = 120)
{
    return message(FitProfile::Record,
                   {{FitField::Timestamp, time}, {FitField::HeartRate, heartRate}});
}

FitMessage lap(double start, double elapsed)
{
    return message(FitProfile::Lap, {{FitField::StartTime, start},
                                     {FitField::Timestamp, start + elapsed},
                                     {FitField::TotalElapsedTime, elapsed}});
}

// The arguments come in the order time, event type, event, which is not the order of the fields in
// the message.
FitMessage fitEvent(double time, double type, double event = 0)
{
    return message(
        FitProfile::Event,
        {{FitField::Timestamp, time}, {FitField::Event, event}, {FitField::EventType, type}});
}

// Gathers each sample's TimeOffset channel, widened from float to double, so a whole workout's
// timeline can be compared in one QCOMPARE.
QList<double> offsets(const CSdxWorkout &workout)
{
    QList<double> result;
    for (const CSdxSample &sample : workout.Samples())
        result.append(sample.Value(SdxChannel::TimeOffset));
    return result;
}

// The workouts keep their start in local time, so expected instants are parsed from ISO text and
// turned to UTC before comparing.
QDateTime utc(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}
} // namespace

class TestFitMapping : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void shortRunExactly();
    void fileWithBrokenChecksumStillImports();
    void refusedFiles_data();
    void refusedFiles();
    void sessionsShareOutByTime();
    void earlierMessagesMoveTheStart();
    void sessionsWithoutTimes();
    void withoutSessions();
    void recordsRunForwardInTime_data();
    void recordsRunForwardInTime();
    void sports_data();
    void sports();
    void devices_data();
    void devices();
};

// Each column but the file holds one entry per workout the file yields, so a chained file lists
// all its workouts in file order.
void TestFitMapping::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("samples");
    QTest::addColumn<QStringList>("sports");
    QTest::addColumn<QList<int>>("laps");
    QTest::addColumn<QList<int>>("timerEvents");

    QTest::newRow("big-endian ride")
        << "0134902991.fit" << QList<int>{739} << QStringList{QStringLiteral("Bike")}
        << QList<int>{1} << QList<int>{0};
    QTest::newRow("ride with power")
        << "Edge810-Vector-2013-08-16-15-35-10.fit" << QList<int>{4700}
        << QStringList{QStringLiteral("Bike")} << QList<int>{8} << QList<int>{2};
    QTest::newRow("run") << "activity-small-fenix2-run.fit" << QList<int>{2809}
                         << QStringList{QStringLiteral("Run")} << QList<int>{4} << QList<int>{2};
    QTest::newRow("compressed timestamps")
        << "compressed-speed-distance.fit" << QList<int>{755} << QStringList{QStringLiteral("Run")}
        << QList<int>{11} << QList<int>{3};
    QTest::newRow("developer types")
        << "developer-types-sample.fit" << QList<int>{3424} << QStringList{QStringLiteral("Run")}
        << QList<int>{1} << QList<int>{2};
    QTest::newRow("pool swim") << "event_timestamp.fit" << QList<int>{4376}
                               << QStringList{QStringLiteral("Swim")} << QList<int>{99}
                               << QList<int>{4};
    QTest::newRow("short run") << "garmin-fenix-5-run.fit" << QList<int>{21}
                               << QStringList{QStringLiteral("Run")} << QList<int>{1}
                               << QList<int>{2};
    QTest::newRow("developer data")
        << "running-with-developer-data.fit" << QList<int>{1681}
        << QStringList{QStringLiteral("Run")} << QList<int>{14} << QList<int>{2};
    // This single file yields five workouts; its sample, sport, lap and timer-event lists run in
    // the same order as the workouts.
    QTest::newRow("chained multisport")
        << "sample_mulitple_header.fit" << QList<int>{349, 38, 854, 14, 518}
        << QStringList{QStringLiteral("Swim"), QStringLiteral("Other"), QStringLiteral("Bike"),
                       QStringLiteral("Other"), QStringLiteral("Run")}
        << QList<int>{1, 1, 1, 1, 1} << QList<int>{1, 0, 0, 0, 1};
    QTest::newRow("unterminated strings")
        << "unterminated-strings.fit" << QList<int>{33} << QStringList{QStringLiteral("Bike")}
        << QList<int>{1} << QList<int>{2};
}

// Runs each fixture through the path-based entry point and checks every workout it returns against
// its row, then checks how consecutive workouts relate in time.
void TestFitMapping::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, samples);
    QFETCH(QStringList, sports);
    QFETCH(QList<int>, laps);
    QFETCH(QList<int>, timerEvents);

    QList<CLogbridgeWorkout *> workouts;
    QVERIFY(CFitParser::ParseFitActivityFile(fixture(file), workouts));
    // The scope guard frees the returned workouts even when a QVERIFY or QCOMPARE leaves the
    // function early.
    const auto cleanup = qScopeGuard([&] { qDeleteAll(workouts); });
    QCOMPARE(workouts.size(), samples.size());
    QDateTime previousEnd;
    for (int i = 0; i < workouts.size(); ++i) {
        // The path-based entry point hands back base-class pointers; each one must be the
        // SDX-backed wrapper and must be editable.
        auto *wrapped = dynamic_cast<CLogbridgeSdxWorkout *>(workouts.at(i));
        QVERIFY(wrapped && wrapped->workout());
        QVERIFY(!wrapped->isReadOnly());
        const CSdxWorkout &workout = *wrapped->workout();
        QCOMPARE(workout.SamplesCount(), samples.at(i));
        QCOMPARE(workout.sportType(), sports.at(i));
        QCOMPARE(workout.Segments().size(), laps.at(i));
        QCOMPARE(workout.Events().size(), timerEvents.at(i));
        QCOMPARE(workout.time().timeSpec(), Qt::LocalTime);
        QVERIFY(workout.duration() > 0);
        QVERIFY(workout.distance().has_value());
        // Nothing lies before its workout's start, and workouts follow one another.
        for (const CSdxSample &sample : workout.Samples())
            QVERIFY(sample.Value(SdxChannel::TimeOffset) >= 0);
        for (int lap = 0; lap < workout.Segments().size(); ++lap) {
            QVERIFY(workout.Segments().at(lap).start() >= 0);
            // Laps are named from 1, so the lap at index 0 must be called "Lap 1".
            QCOMPARE(workout.Segments().at(lap).name(), QStringLiteral("Lap %1").arg(lap + 1));
        }
        for (const CSdxEvent &event : workout.Events())
            QVERIFY(event.offset() >= 0);
        // A later workout may start up to one second before the previous one ends; the first
        // workout has nothing to compare against.
        if (previousEnd.isValid())
            QVERIFY(workout.time() >= previousEnd.addSecs(-1));
        // The end is the start plus the duration in whole milliseconds, so a duration of 56.887 s
        // adds 56887 ms.
        previousEnd = workout.time().addMSecs(qint64(workout.duration() * 1000));
    }
}

// Goes through the in-memory entry point, which fills owning pointers and reports warnings; an
// intact file must produce no warnings and exactly one workout.
void TestFitMapping::shortRunExactly()
{
    QFile file(fixture(QStringLiteral("garmin-fenix-5-run.fit")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    QStringList warnings;
    QVERIFY(CFitParser::ParseFitActivity(file.readAll(), workouts, nullptr, &warnings));
    QVERIFY(warnings.isEmpty());
    QCOMPARE(int(workouts.size()), 1);
    const CSdxWorkout &run = *workouts.front();

    // The first record is at 07:34:09 PDT, the session's start.
    QCOMPARE(run.time().toUTC(), utc(QStringLiteral("2017-06-11T14:34:09Z")));
    QCOMPARE(run.time().timeSpec(), Qt::LocalTime);
    QCOMPARE(run.duration(), 56.887);
    QCOMPARE(*run.distance(), 157.56);
    QCOMPARE(run.sdxDevice()->id(), QStringLiteral("3945849289"));
    QCOMPARE(run.sdxDevice()->make(), QStringLiteral("Garmin"));
    QCOMPARE(run.sdxDevice()->model(), QStringLiteral("2697"));

    const CSdxSample &first = run.SampleAt(0);
    // The mask has one bit set for each channel that holds a value in the first sample.
    QCOMPARE(first.ChannelMask(), quint32(1 << 1 | 1 << 2 | 1 << 3 | 1 << 5 | 1 << 6 | 1 << 7 |
                                          1 << 10 | 1 << 11 | 1 << 15));
    QCOMPARE(first.Value(SdxChannel::TimeOffset), 0.0f);
    QCOMPARE(first.Value(SdxChannel::HeartRate), 61.0f);
    QCOMPARE(first.Value(SdxChannel::Cadence), 0.0f);
    QCOMPARE(first.Value(SdxChannel::Speed), 0.0f);
    // The raw altitude is scaled as 2511 / 5 - 500, which gives 2.2 m.
    QCOMPARE(first.Value(SdxChannel::Elevation), float(2511 / 5.0 - 500));
    // Positions are stored in semicircles; multiplying by 180 / 2^31 turns them into degrees.
    QCOMPARE(first.Value(SdxChannel::Latitude), float(456099128 * 180.0 / 2147483648.0));
    QCOMPARE(first.Value(SdxChannel::Longitude), float(-1463077077 * 180.0 / 2147483648.0));
    QCOMPARE(first.Value(SdxChannel::Temperature), 25.0f);
    const CSdxSample &fourth = run.SampleAt(3);
    // The offset counts seconds from the workout start, not samples, so the fourth sample sits at
    // 4 s.
    QCOMPARE(fourth.Value(SdxChannel::TimeOffset), 4.0f);
    QCOMPARE(fourth.Value(SdxChannel::Speed), 1.166f);
    QCOMPARE(fourth.Value(SdxChannel::Distance), 7.93f);
    QCOMPARE(fourth.Value(SdxChannel::Cadence), 78.0f);

    // The single lap covers the whole run, so its length and distance match the workout's 56.887 s
    // and 157.56 m.
    QCOMPARE(run.Segments().front(), CSdxSegment(QStringLiteral("Lap 1"), 0, 56.887, 157.56));
    // Timer events fall on whole seconds, so the stop lands at 57, just past the 56.887 s
    // duration.
    QCOMPARE(run.Events(),
             QList<CSdxEvent>({CSdxEvent(0, CSdxEvent::Start), CSdxEvent(57, CSdxEvent::Stop)}));
}

// A wrong checksum is only a warning: the file still maps to the same workout with all 21 samples.
void TestFitMapping::fileWithBrokenChecksumStillImports()
{
    QFile file(fixture(QStringLiteral("garmin-fenix-5-run.fit")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // XOR-ing the final byte, which lies in the file's trailing CRC, changes the checksum and
    // leaves the data messages untouched.
    bytes[bytes.size() - 1] = char(bytes.back() ^ 0x5A);
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    QStringList warnings;
    // The warning is both logged and returned in the list; the file is counted from 1.
    QTest::ignoreMessage(QtWarningMsg, "the checksum of file 1 is wrong");
    QVERIFY(CFitParser::ParseFitActivity(bytes, workouts, nullptr, &warnings));
    QCOMPARE(warnings, QStringList{QStringLiteral("the checksum of file 1 is wrong")});
    QCOMPARE(int(workouts.size()), 1);
    QCOMPARE(workouts.front()->SamplesCount(), 21);
}

// Each row's reason is the text the parser logs after the path.
void TestFitMapping::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no signature") << QByteArray::fromHex("0e10000000000000464954210000")
                                  << "refused: no \".FIT\" signature";
    QTest::newRow("header size") << QByteArray::fromHex("0d10000000000000") + ".FIT" +
                                        QByteArray(2, '\0')
                                 << "refused: FIT header size 13 is neither 12 nor 14";
    QTest::newRow("empty") << QByteArray() << "refused: too short for a FIT file header (0 bytes)";
}

// The path-based entry point reads from disk, so each row's bytes are first written to a temporary
// file.
void TestFitMapping::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.fit"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QList<CLogbridgeWorkout *> workouts;
    // The logged warning begins with the full path, which is why the expected text is built from
    // it.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("%1: %2").arg(path, reason)));
    QVERIFY(!CFitParser::ParseFitActivityFile(path, workouts));
    QVERIFY(workouts.isEmpty());

    // A path that was never written tests the unreadable-file case; a regular expression matches
    // because the logged text starts with the full path.
    const QString missing = dir.filePath(QStringLiteral("missing.fit"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("missing.fit: cannot read")));
    QVERIFY(!CFitParser::ParseFitActivityFile(missing, workouts));
}

void TestFitMapping::sessionsShareOutByTime()
{
    // A swim from 1000 and a ride from 1100, stored ride first. The swim's lap ends at the ride's
    // start but belongs to the swim by its start; a stop at 1100 belongs to the ride.
    FitActivity activity;
    // Sports 2 and 5 map to Bike and Swim; the sessions are stored with the ride first.
    activity.sessions = {session(1100, 50, 2), session(1000, 100, 5)};
    // The record at 1050 comes last in storage but must appear between 1000 and 1099 in the swim;
    // the record at 1200 lies past the ride's end at 1150 and still goes to the ride.
    activity.records = {record(1000), record(1099), record(1100), record(1200), record(1050)};
    activity.laps = {lap(1000, 100), lap(1100, 50)};
    // Of the five events, the ride keeps a single stop at offset 0 from the two at 1100 and the
    // stop at 1149 (offset 49); the type 1 event with event 42 at 1120 leaves no event.
    activity.events = {fitEvent(1000, 0), fitEvent(1100, 4), fitEvent(1100, 3),
                       fitEvent(1120, 1, 42), fitEvent(1149, 1)};
    // The workouts come back in the order their sessions are stored, so index 0 is the ride.
    const auto workouts = FitWorkoutMapper(activity).map();
    QCOMPARE(int(workouts.size()), 2);
    const CSdxWorkout &ride = *workouts.at(0);
    const CSdxWorkout &swim = *workouts.at(1);
    QCOMPARE(ride.sportType(), QStringLiteral("Bike"));
    QCOMPARE(swim.sportType(), QStringLiteral("Swim"));
    QCOMPARE(offsets(swim), QList<double>({0, 50, 99}));
    QCOMPARE(offsets(ride), QList<double>({0, 100}));
    QCOMPARE(swim.Segments(), QList<CSdxSegment>{CSdxSegment(QStringLiteral("Lap 1"), 0, 100)});
    QCOMPARE(ride.Segments(), QList<CSdxSegment>{CSdxSegment(QStringLiteral("Lap 1"), 0, 50)});
    QCOMPARE(swim.Events(), QList<CSdxEvent>{CSdxEvent(0, CSdxEvent::Start)});
    QCOMPARE(ride.Events(),
             QList<CSdxEvent>({CSdxEvent(0, CSdxEvent::Stop), CSdxEvent(49, CSdxEvent::Stop)}));
    QCOMPARE(ride.duration(), 50.0);
    QCOMPARE(*ride.distance(), 150.0);
    // FIT times count seconds from 1989-12-31T00:00:00Z, so the swim's start at 1000 is 00:16:40.
    QCOMPARE(swim.time().toUTC(), utc(QStringLiteral("1989-12-31T00:16:40Z")));
}

void TestFitMapping::earlierMessagesMoveTheStart()
{
    // Records, a lap and a timer start from before the first session's start belong to it; the
    // workout then starts at the earliest of them and lasts that much longer.
    FitActivity activity;
    // The first session runs from 1000 to 1100, and the timer start at 880 is the earliest message
    // of all.
    activity.sessions = {session(1000, 100), session(2000, 10)};
    activity.records = {record(900), record(950), record(1000), record(2005)};
    activity.laps = {lap(920, 80), lap(1000, 100)};
    activity.events = {fitEvent(880, 0)};
    const auto workouts = FitWorkoutMapper(activity).map();
    QCOMPARE(int(workouts.size()), 2);
    const CSdxWorkout &first = *workouts.front();
    // The start moves from 1000 to 880, which is 14:40 after the epoch.
    QCOMPARE(first.time().toUTC(), utc(QStringLiteral("1989-12-31T00:14:40Z")));
    // The duration becomes 1100 - 880 = 220 s.
    QCOMPARE(first.duration(), 220.0);
    // Records at 900, 950 and 1000 end up 20, 70 and 120 s after the new start at 880.
    QCOMPARE(offsets(first), QList<double>({20, 70, 120}));
    // Laps starting at 920 and 1000 sit at 40 and 120 s.
    QCOMPARE(first.Segments().at(0).start(), 40.0);
    QCOMPARE(first.Segments().at(1).start(), 120.0);
    QCOMPARE(first.Events(), QList<CSdxEvent>{CSdxEvent(0, CSdxEvent::Start)});
    // The record at 2005 goes to the second session, 5 s after its start at 2000; that session
    // keeps its own 10 s length.
    QCOMPARE(offsets(*workouts.back()), QList<double>{5});
    QCOMPARE(workouts.back()->duration(), 10.0);
}

void TestFitMapping::sessionsWithoutTimes()
{
    // Without start_time a session starts at its end less its length; without its length it
    // lasts from start to end.
    FitActivity activity;
    // The first session lacks StartTime and the second lacks TotalElapsedTime; neither has
    // TotalDistance.
    activity.sessions = {
        message(FitProfile::Session,
                {{FitField::Timestamp, 1600}, {FitField::TotalElapsedTime, 100}}),
        message(FitProfile::Session, {{FitField::StartTime, 2000}, {FitField::Timestamp, 2090}})};
    const auto workouts = FitWorkoutMapper(activity).map();
    QCOMPARE(int(workouts.size()), 2);
    // The start is 1600 - 100 = 1500 s, which is 00:25:00.
    QCOMPARE(workouts.front()->time().toUTC(), utc(QStringLiteral("1989-12-31T00:25:00Z")));
    QCOMPARE(workouts.front()->duration(), 100.0);
    // The length is 2090 - 2000 = 90 s.
    QCOMPARE(workouts.back()->duration(), 90.0);
    QVERIFY(!workouts.back()->distance().has_value());
}

void TestFitMapping::withoutSessions()
{
    // Laps and events alone, with no records and no sessions, produce no workout.
    FitActivity activity;
    activity.fileIds = {message(FitProfile::FileId, {{FitField::Manufacturer, 16}})};
    activity.laps = {lap(500, 60)};
    activity.events = {fitEvent(500, 0)};
    QCOMPARE(int(FitWorkoutMapper(activity).map().size()), 0);

    // With records present, one workout spans them: it starts at 500 (08:20) and lasts 560 - 500 =
    // 60 s.
    activity.records = {record(500), record(530), record(560)};
    const auto workouts = FitWorkoutMapper(activity).map();
    QCOMPARE(int(workouts.size()), 1);
    const CSdxWorkout &workout = *workouts.front();
    QCOMPARE(workout.time().toUTC(), utc(QStringLiteral("1989-12-31T00:08:20Z")));
    QCOMPARE(workout.duration(), 60.0);
    QVERIFY(!workout.distance().has_value());
    QCOMPARE(workout.sportType(), QStringLiteral("Other"));
    // Manufacturer 16 comes out as "Timex", as it does in devices_data.
    QCOMPARE(workout.sdxDevice()->make(), QStringLiteral("Timex"));
    QCOMPARE(offsets(workout), QList<double>({0, 30, 60}));
    QCOMPARE(workout.Segments().size(), 1);
    QCOMPARE(workout.Events().size(), 1);
}

// These activities have no sessions, so all records fall into one workout whose start is the
// earliest record.
void TestFitMapping::recordsRunForwardInTime_data()
{
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<QList<double>>("offsets");
    // Each record's heart rate is 100 plus its place in the file.
    QTest::addColumn<QList<double>>("heartRates");
    QTest::newRow("in order") << QList<double>{500, 530, 560} << QList<double>{0, 30, 60}
                              << QList<double>{100, 101, 102};
    // Sorting 500, 560, 530, 590 by time puts the record stored third (rate 102) second and the
    // one stored second (rate 101) third.
    QTest::newRow("clock set back")
        << QList<double>{500, 560, 530, 590} << QList<double>{0, 30, 60, 90}
        << QList<double>{100, 102, 101, 103};
    // 16777716 is 500 + 16777216; once sorted, the second-stored record at 500 comes first and the
    // other lands 16777216 s later.
    QTest::newRow("first record far after the rest")
        << QList<double>{16777716, 500} << QList<double>{0, 16777216} << QList<double>{101, 100};
    // Sorting puts 400 (rate 102) first; the two records at 500 keep their stored order, rates 100
    // then 101.
    QTest::newRow("equal times keep their order")
        << QList<double>{500, 500, 400} << QList<double>{0, 100, 100}
        << QList<double>{102, 100, 101};
}

// Records that a clock set back or damage stored out of time order become samples in time
// order: offsets never run backwards and every record is kept with its own values.
void TestFitMapping::recordsRunForwardInTime()
{
    QFETCH(QList<double>, times);
    QFETCH(QList<double>, offsets);
    QFETCH(QList<double>, heartRates);
    FitActivity activity;
    for (int i = 0; i < times.size(); ++i)
        activity.records.push_back(record(times[i], 100 + i));
    const auto workouts = FitWorkoutMapper(activity).map();
    QCOMPARE(int(workouts.size()), 1);
    QCOMPARE(::offsets(*workouts.front()), offsets);
    QList<double> rates;
    for (const CSdxSample &sample : workouts.front()->Samples())
        rates.append(sample.Value(SdxChannel::HeartRate));
    QCOMPARE(rates, heartRates);
}

void TestFitMapping::sports_data()
{
    // NaN stands for an absent field; sports() turns it into an empty optional.
    QTest::addColumn<double>("sport");
    QTest::addColumn<double>("subSport");
    QTest::addColumn<QString>("name");
    const double none = std::nan("");
    QTest::newRow("running") << 1.0 << none << "Run";
    QTest::newRow("cycling") << 2.0 << 7.0 << "Bike";
    // Sub-sport 8 gives "Mtn Bike" only with sport 2; the next row shows that running ignores it.
    QTest::newRow("mountain biking") << 2.0 << 8.0 << "Mtn Bike";
    QTest::newRow("mountain sub-sport of running") << 1.0 << 8.0 << "Run";
    QTest::newRow("swimming") << 5.0 << 17.0 << "Swim";
    QTest::newRow("cross-country skiing") << 12.0 << none << "XC-Ski";
    QTest::newRow("rowing") << 15.0 << none << "Rowing";
    QTest::newRow("generic") << 0.0 << none << "Other";
    QTest::newRow("transition") << 3.0 << none << "Other";
    QTest::newRow("walking") << 11.0 << none << "Other";
    QTest::newRow("no sport") << none << none << "Other";
    // A definition may give the field any base type.
    QTest::newRow("fractional sport") << 1.5 << none << "Other";
    // Values that are fractional, too large or negative for the field's integer type all fall back
    // to "Other".
    QTest::newRow("sport no integer holds") << 1.8e16 << none << "Other";
    QTest::newRow("negative sport") << -1e300 << none << "Other";
}

// Besides the mapped name, checks that every name returned is one of the sport type's display
// names.
void TestFitMapping::sports()
{
    QFETCH(double, sport);
    QFETCH(double, subSport);
    QFETCH(QString, name);
    const auto optional = [](double value) {
        return std::isnan(value) ? std::nullopt : std::optional<double>(value);
    };
    QCOMPARE(FitWorkoutMapper::sportName(optional(sport), optional(subSport)), name);
    QVERIFY(CSdxSportType::getDisplayNames().contains(name));
}

void TestFitMapping::devices_data()
{
    QTest::addColumn<Values>("fileId");
    QTest::addColumn<QStringList>("device");
    // A serial of four billion does not fit a signed 32-bit integer and still prints in full.
    QTest::newRow("well-known maker")
        << Values{{FitField::Manufacturer, 1},
                  {FitField::Product, 2697},
                  {FitField::SerialNumber, 4000000000.0}}
        << QStringList{QStringLiteral("4000000000"), QStringLiteral("Garmin"),
                       QStringLiteral("2697")};
    QTest::newRow("the watch's maker")
        << Values{{FitField::Manufacturer, 16}, {FitField::Product, 1}, {FitField::SerialNumber, 7}}
        << QStringList{QStringLiteral("7"), QStringLiteral("Timex"), QStringLiteral("1")};
    // Manufacturer 255 gets its own name, and the missing product and serial give empty strings.
    QTest::newRow("development") << Values{{FitField::Manufacturer, 255}}
                                 << QStringList{QStringLiteral(""), QStringLiteral("Development"),
                                                QStringLiteral("")};
    // An unnamed manufacturer number appears as "Manufacturer" followed by the number.
    QTest::newRow("other maker") << Values{{FitField::Manufacturer, 307}, {FitField::Product, 22}}
                                 << QStringList{QStringLiteral(""),
                                                QStringLiteral("Manufacturer 307"),
                                                QStringLiteral("22")};
    // 1e30, -5 and 2.5 cannot be stored as the field's integer, so all three come out empty.
    QTest::newRow("values no field of the kind holds")
        << Values{{FitField::Manufacturer, 1e30},
                  {FitField::Product, -5},
                  {FitField::SerialNumber, 2.5}}
        << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
    QTest::newRow("nothing known")
        << Values{} << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
}

void TestFitMapping::devices()
{
    QFETCH(Values, fileId);
    QFETCH(QStringList, device);
    // Each workout takes the file_id of the chained file its session came from.
    FitActivity activity;
    // The file_id of file 0 names manufacturer 99, but the session comes from file 1, so the
    // device must come from that file's file_id alone.
    activity.fileIds = {message(FitProfile::FileId, {{FitField::Manufacturer, 99}}, 0),
                        message(FitProfile::FileId, fileId, 1)};
    activity.sessions = {session(1000, 10, 1, 1)};
    const auto workouts = FitWorkoutMapper(activity).map();
    QCOMPARE(int(workouts.size()), 1);
    const CSdxDevice *made = workouts.front()->sdxDevice();
    QVERIFY(made);
    QCOMPARE(QStringList({made->id(), made->make(), made->model()}), device);
}

QTEST_GUILESS_MAIN(TestFitMapping)
#include "tst_fitmapping.moc"
