// The PowerControl V decoders with byte fixtures: settings answers, ride blocks, the year rule,
// intervals, merging by the gap, and the raw file layouts.
#include "CrankfiveFixtures.h"
#include "RawPacketFile.h"
#include "RideParser.h"
#include "SettingsDecoder.h"

#include "CSdxSample.h"
#include "LogCapture.h"
#include "ProgressMonitor.h"

#include <QBuffer>
#include <QtTest>

using namespace crankfive;
using namespace crankfive::test;

// Lets std::vector<CPacket> serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<CPacket>)

namespace {

// A fixed "today" is passed to every parser, so the year rule gives the same dates whatever day
// the tests run.
const QDate Today(2026, 6, 15);

// Lists the device record's extensions as name=value, in the order the record holds them. A
// workout with no device record gives an empty list.
QStringList extensionsOf(const CSdxWorkout &workout)
{
    QStringList result;
    if (!workout.sdxDevice())
        return result;
    for (const CSdxExtension &extension : workout.sdxDevice()->extensions())
        result.append(extension.name() + QLatin1Char('=') + extension.valueText());
    return result;
}

// Writes each segment as "name start+duration" in seconds, so a whole list of intervals compares
// as text.
QStringList segmentsOf(const CSdxWorkout &workout)
{
    QStringList result;
    for (const CSdxSegment &segment : workout.Segments())
        result.append(QStringLiteral("%1 %2+%3")
                          .arg(segment.name())
                          .arg(segment.start())
                          .arg(segment.duration()));
    return result;
}

// Puts the settings answers before the block packets, as a download stores them.
std::vector<CPacket> withSettings(std::vector<CPacket> settings, const QList<QByteArray> &blocks)
{
    for (CPacket &packet : blockPackets(blocks))
        settings.push_back(packet);
    return settings;
}

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result.append(QString::fromLatin1(item));
    return result;
}

// DeviceCallbackAdapter calls report with this object as the context. report casts the context
// back and records only the percent.
struct ProgressLog : QObject
{
    QList<double> percents;
    static void report(QObject *context, const QString &, const double &percent)
    {
        static_cast<ProgressLog *>(context)->percents.append(percent);
    }
};

} // namespace

class TestCrankfiveParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void samplesCarryEveryChannel();
    void deviceRecordFromSettings_data();
    void deviceRecordFromSettings();
    void unreadableBlocksAreSkipped();
    void progressCountsTheBlocksParsed();
    void rawFileFormats_data();
    void rawFileFormats();
    void rawFileWithAWrongHeaderIsRefused_data();
    void rawFileWithAWrongHeaderIsRefused();
    void rawFileCutInsideAPacketKeepsTheWholeOnes();
};

void TestCrankfiveParser::parse_data()
{
    QTest::addColumn<std::vector<CPacket>>("packets");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<QDateTime>>("starts");
    QTest::addColumn<QList<int>>("sampleCounts");
    // Of the first workout: its first sample's speed in m/s and time offset, and its segments.
    QTest::addColumn<double>("firstSpeed");
    QTest::addColumn<double>("firstOffset");
    QTest::addColumn<QStringList>("segments");

    const QDateTime morning = at(2026, 6, 10, 8, 0);
    // A block of 11 one-second records ends 11 s after it starts; the next ride starts 50 minutes
    // after that end.
    const QList<QByteArray> twoRides = {block(morning), block(morning.addSecs(11 + 50 * 60))};
    // The rides are 3000 s apart. That is under a gap of 3600, so they merge into one workout of
    // 22 samples. Under a gap of 1800 they split into two workouts of 11.
    QTest::newRow("50 minutes apart, gap 3600")
        << blockPackets(twoRides) << 3600 << Today << QList<QDateTime>{morning} << QList<int>{22}
        << 300 / 36.0 << 1.0 << QStringList();
    QTest::newRow("50 minutes apart, gap 1800")
        << blockPackets(twoRides) << 1800 << Today
        << QList<QDateTime>{morning, morning.addSecs(11 + 50 * 60)} << QList<int>{11, 11}
        << 300 / 36.0 << 1.0 << QStringList();

    const QDateTime december = at(2025, 12, 30, 18, 0);
    // Read on 3 January 2026, a block dated 30 December must land in 2025, not in the year it was
    // read.
    QTest::newRow("December block read in January")
        << blockPackets({block(december)}) << 3600 << QDate(2026, 1, 3)
        << QList<QDateTime>{december} << QList<int>{11} << 300 / 36.0 << 1.0 << QStringList();

    // Speed comes out in m/s as the raw count divided by 36 at 0.1 km/h steps: the default
    // record's 300 gives 30 km/h, 8.33 m/s. At firmware 13316 and above, the steps are 0.2 km/h,
    // so the same count gives 600 / 36.
    QTest::newRow("firmware below 13316 counts 0.1 km/h")
        << withSettings({CPacket(WakePacket, plainValue('O', 13315))}, {block(morning)}) << 3600
        << Today << QList<QDateTime>{morning} << QList<int>{11} << 300 / 36.0 << 1.0
        << QStringList();
    QTest::newRow("firmware 13316 counts 0.2 km/h")
        << withSettings({CPacket(WakePacket, plainValue('O', 13316))}, {block(morning)}) << 3600
        << Today << QList<QDateTime>{morning} << QList<int>{11} << 600 / 36.0 << 1.0
        << QStringList();

    // Interval value 10 in tenths: one record a second, the first one second in.
    QTest::newRow("tenths interval")
        << blockPackets({block(morning, 10, {Record()}, true)}) << 3600 << Today
        << QList<QDateTime>{morning} << QList<int>{11} << 300 / 36.0 << 1.0 << QStringList();
    // The first sample sits one interval in, so its offset is 5 s here and 1 s in the other rows.
    QTest::newRow("five-second interval")
        << blockPackets({block(morning, 5, {Record()})}) << 3600 << Today
        << QList<QDateTime>{morning} << QList<int>{11} << 300 / 36.0 << 5.0 << QStringList();

    Record on;
    on.toggle = true;
    Record idleOn = on;
    idleOn.power = idleOn.speed = idleOn.cadence = idleOn.heartRate = 0;
    // Records fall at offsets 1, 2, 3 and so on. The toggle is on at offsets 3 to 5, and the plain
    // record at 6 closes the interval: start 3, duration 3.
    QTest::newRow("toggles open and close an interval")
        << blockPackets({block(morning, 1, {Record(), Record(), on, on, on, Record()})}) << 3600
        << Today << QList<QDateTime>{morning} << QList<int>{11} << 300 / 36.0 << 1.0
        << QStringList{QStringLiteral("Interval 1 3+3")};
    // idleOn flips the toggle but has no power, speed, cadence or heart rate, so it opens no
    // interval.
    QTest::newRow("a toggle without activity is no boundary")
        << blockPackets({block(morning, 1, {Record(), idleOn, Record()})}) << 3600 << Today
        << QList<QDateTime>{morning} << QList<int>{11} << 300 / 36.0 << 1.0 << QStringList();

    Record mark;
    mark.mark = true;
    // A mark opens an interval; the next record, whose toggle differs from the open interval,
    // closes it.
    const QByteArray marked = block(morning, 1, {Record(), mark, Record()});
    // The mark at offset 2 opens the interval and the record at 3 closes it, giving 2+1. Firmware
    // 11043 itself does not count marks.
    QTest::newRow("marks count above firmware 11043")
        << withSettings({CPacket(WakePacket, plainValue('O', 11044))}, {marked}) << 3600 << Today
        << QList<QDateTime>{morning} << QList<int>{11} << 300 / 36.0 << 1.0
        << QStringList{QStringLiteral("Interval 1 2+1")};
    QTest::newRow("marks do not count at firmware 11043")
        << withSettings({CPacket(WakePacket, plainValue('O', 11043))}, {marked}) << 3600 << Today
        << QList<QDateTime>{morning} << QList<int>{11} << 300 / 36.0 << 1.0 << QStringList();

    // The second block starts 5 s into the first one: its records follow the last sample.
    QTest::newRow("overlapping block")
        << blockPackets({block(morning), block(morning.addSecs(5))}) << 3600 << Today
        << QList<QDateTime>{morning} << QList<int>{22} << 300 / 36.0 << 1.0 << QStringList();
    // A block dated before the open workout's start cannot extend it, so it starts a second
    // workout.
    QTest::newRow("block before the workout's start starts a new one")
        << blockPackets({block(morning), block(morning.addSecs(-600))}) << 3600 << Today
        << QList<QDateTime>{morning, morning.addSecs(-600)} << QList<int>{11, 11} << 300 / 36.0
        << 1.0 << QStringList();

    // A plain block dated the 2nd with a 1 s interval starts with the byte 0x02.
    const QDateTime second = at(2026, 6, 2, 9, 0);
    QTest::newRow("plain first block dated the 2nd")
        << blockPackets({firstBlock(block(second), 2), block(second.addSecs(11))}) << 3600 << Today
        << QList<QDateTime>{second} << QList<int>{22} << 300 / 36.0 << 1.0 << QStringList();
    // The first block is dated the 10th and the second the 2nd, earlier, so they form two workouts
    // in the order read.
    QTest::newRow("plain block dated the 2nd")
        << withSettings({CPacket(WakePacket, plainValue('O', 11300))},
                        {firstBlock(block(morning), 2), block(second)})
        << 3600 << Today << QList<QDateTime>{morning, second} << QList<int>{11, 11} << 300 / 36.0
        << 1.0 << QStringList();

    // A framed unit: STX before its first block, speed in 0.2 km/h steps whatever its firmware.
    QTest::newRow("framed download")
        << withSettings({CPacket(WakePacket, framed('O', "4000"))},
                        {framedFirstBlock(block(morning), 2), block(morning.addSecs(11))})
        << 3600 << Today << QList<QDateTime>{morning} << QList<int>{22} << 600 / 36.0 << 1.0
        << QStringList();

    // The interval opened in the first ride would close in the second with a negative
    // duration; it belongs to neither.
    QTest::newRow("interval open across a new workout")
        << blockPackets(
               {block(morning, 1, {Record(), on}), block(morning.addSecs(3 * 3600), 1, {Record()})})
        << 3600 << Today << QList<QDateTime>{morning, morning.addSecs(3 * 3600)}
        << QList<int>{11, 11} << 300 / 36.0 << 1.0 << QStringList();
}

void TestCrankfiveParser::parse()
{
    QFETCH(std::vector<CPacket>, packets);
    QFETCH(int, gap);
    QFETCH(QDate, today);
    QFETCH(QList<QDateTime>, starts);
    QFETCH(QList<int>, sampleCounts);
    QFETCH(double, firstSpeed);
    QFETCH(double, firstOffset);
    QFETCH(QStringList, segments);

    // The gap is given in seconds.
    RideParser parser(gap, today);
    // No progress callback is passed; progressCountsTheBlocksParsed covers progress.
    const Workouts workouts = parser.parse(packets, nullptr);
    QList<QDateTime> actualStarts;
    QList<int> actualCounts;
    QStringList allSegments;
    for (const auto &workout : workouts) {
        actualStarts.append(workout->time());
        actualCounts.append(workout->SamplesCount());
        allSegments += segmentsOf(*workout);
        QCOMPARE(workout->sportType(), QStringLiteral("Bike"));
        // Time offsets never go backwards within a workout.
        for (int index = 1; index < workout->SamplesCount(); ++index)
            QVERIFY(workout->SampleAt(index).Value(SdxChannel::TimeOffset) >
                    workout->SampleAt(index - 1).Value(SdxChannel::TimeOffset));
    }
    QCOMPARE(actualStarts, starts);
    QCOMPARE(actualCounts, sampleCounts);
    QCOMPARE(allSegments, segments);
    const CSdxSample &first = workouts.front()->SampleAt(0);
    // The channel stores a float, so the expected value goes through float too. Otherwise 300 / 36
    // as a double would not match exactly.
    QCOMPARE(double(first.Value(SdxChannel::Speed)), double(float(firstSpeed)));
    QCOMPARE(double(first.Value(SdxChannel::TimeOffset)), firstOffset);
}

void TestCrankfiveParser::samplesCarryEveryChannel()
{
    // Each channel gets a distinct value, so a mix-up between two channels would show.
    Record record;
    record.power = 0x123;
    record.speed = 0x2A5; // 67.7 km/h
    record.cadence = 97;
    record.heartRate = 171;
    const QDateTime start = at(2026, 6, 10, 8, 0);
    RideParser parser(3600, Today);
    // The fixture arguments are interval 2 s, no tenths and temperature 31.
    const Workouts workouts =
        parser.parse(blockPackets({block(start, 2, {record}, false, 31)}), nullptr);
    QCOMPARE(int(workouts.size()), 1);
    const CSdxWorkout &workout = *workouts.front();
    // Sample 10 is the block's eleventh and last: 11 records at 2 s each put it at offset 22.
    const CSdxSample &last = workout.SampleAt(10);
    // 0x123 is 291 W.
    QCOMPARE(last.Value(SdxChannel::Power), 291.0f);
    QCOMPARE(last.Value(SdxChannel::Speed), float(677 / 36.0));
    QCOMPARE(last.Value(SdxChannel::Cadence), 97.0f);
    QCOMPARE(last.Value(SdxChannel::HeartRate), 171.0f);
    QCOMPARE(last.Value(SdxChannel::Temperature), 31.0f);
    QCOMPARE(last.Value(SdxChannel::TimeOffset), 22.0f);
    // 22 s at 67.7 km/h.
    QCOMPARE(last.Value(SdxChannel::Distance), float(677 * 2000.0 * 11 / 36000.0));
    QCOMPARE(workout.duration(), 22.0);
    QCOMPARE(*workout.distance(), 677 * 2000.0 * 11 / 36000.0);
}

void TestCrankfiveParser::deviceRecordFromSettings_data()
{
    QTest::addColumn<std::vector<CPacket>>("settings");
    QTest::addColumn<QStringList>("extensions");

    // Plain values are one letter and a two-byte number. The slope is kept in tenths, so 215 gives
    // 21.5. The initials drop their trailing zero bytes.
    QTest::newRow("plain")
        << std::vector<CPacket>{CPacket(WakePacket, plainValue('O', 11300)),
                                CPacket(SlopePacket, plainValue('D', 215)),
                                CPacket(OffsetPacket, plainValue('E', 480)),
                                CPacket(WheelPacket, plainValue('F', 2096)),
                                CPacket(InitialsPacket, QByteArray("MABC\0\0\0\0\0", 9))}
        << texts({"id=rev.11300", "slope=21.5", "offset=480", "wheelmm=2096", "riderinitials=ABC"});
    // "5204" is 52 * 256 + 4; read as plain bytes it would be 0x3532.
    QTest::newRow("framed") << std::vector<CPacket>{CPacket(WakePacket, framed('O', "5204")),
                                                    CPacket(SlopePacket, framed('D', "0215")),
                                                    CPacket(OffsetPacket, framed('E', "0180")),
                                                    CPacket(WheelPacket, framed('F', "0816")),
                                                    CPacket(InitialsPacket,
                                                            framed('M', "6566673232323232"))}
                            << texts({"id=rev.13316", "slope=52.7", "offset=336", "wheelmm=2064",
                                      "riderinitials=ABC     "});
    // Each answer too short for its value adds no extension. The initials "65667" still give the
    // two whole pairs, AB.
    QTest::newRow("short answers add nothing")
        << std::vector<CPacket>{CPacket(WakePacket, QByteArray("O\x30", 2)),
                                CPacket(SlopePacket, QByteArray("\x02"
                                                                "D52",
                                                                4)),
                                CPacket(OffsetPacket, QByteArray("\x02"
                                                                 "E520",
                                                                 5)),
                                CPacket(WheelPacket, QByteArray("\x02"
                                                                "F52x4",
                                                                6)),
                                CPacket(InitialsPacket, QByteArray("\x02"
                                                                   "M65667",
                                                                   7))}
        << texts({"riderinitials=AB"});
}

void TestCrankfiveParser::deviceRecordFromSettings()
{
    QFETCH(std::vector<CPacket>, settings);
    QFETCH(QStringList, extensions);
    RideParser parser(3600, Today);
    const Workouts workouts =
        parser.parse(withSettings(settings, {block(at(2026, 6, 10, 8, 0))}), nullptr);
    QCOMPARE(int(workouts.size()), 1);
    QVERIFY(workouts.front()->sdxDevice());
    QCOMPARE(workouts.front()->sdxDevice()->make(), QStringLiteral("SRM"));
    QCOMPARE(workouts.front()->sdxDevice()->model(), QStringLiteral("Powercontrol V"));
    // The device record's interval comes from the block, which is 1 s.
    QCOMPARE(workouts.front()->sdxDevice()->interval(), std::optional<double>(1.0));
    QCOMPARE(extensionsOf(*workouts.front()), extensions);
}

void TestCrankfiveParser::unreadableBlocksAreSkipped()
{
    const QDateTime start = at(2026, 6, 10, 8, 0);
    QByteArray badDate = block(start);
    badDate[1] = char(0x13); // month 13
    LogCapture log;
    RideParser parser(3600, Today);
    // Bad packets: an empty one, a 63-byte one, 66 bytes of 0x01 (also reported as length 63), and
    // a block dated month 13. Each is skipped with its own log line, and only the good last block
    // makes a workout.
    const Workouts workouts =
        parser.parse(blockPackets({QByteArray(), block(start).left(63), QByteArray(66, '\x01'),
                                   badDate, block(start)}),
                     nullptr);
    QCOMPARE(int(workouts.size()), 1);
    QCOMPARE(workouts.front()->SamplesCount(), 11);
    QCOMPARE(log.messages(), (QStringList{QStringLiteral("Skipping empty packet."),
                                          QStringLiteral("Skipping packet of invalid length: 63"),
                                          QStringLiteral("Skipping packet of invalid length: 63"),
                                          QStringLiteral("Skipping block with an invalid date")}));
}

void TestCrankfiveParser::progressCountsTheBlocksParsed()
{
    const QDateTime start = at(2026, 6, 10, 8, 0);
    ProgressLog log;
    const DeviceCallbackAdapter progress(&log, &ProgressLog::report);
    RideParser parser(3600, Today);
    parser.parse(withSettings({CPacket(WakePacket, plainValue('O', 11300))},
                              {block(start), block(start.addSecs(11)), block(start.addSecs(22)),
                               block(start.addSecs(33))}),
                 &progress);
    // Progress is blocks parsed over blocks present: four blocks report 25, 50, 75 and 100.
    // Settings packets do not count.
    QCOMPARE(log.percents, (QList<double>{25, 50, 75, 100}));

    log.percents.clear();
    // With no block at all, nothing is reported, not even 0 or 100.
    parser.parse({CPacket(WakePacket, plainValue('O', 11300))}, &progress);
    QCOMPARE(log.percents, QList<double>());
}

void TestCrankfiveParser::rawFileFormats_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<quint32>>("types");
    QTest::addColumn<QList<int>>("lengths");

    // The header is magic 12 01, a format byte (0x18 is 24) and the device type 0x0006 as two
    // little-endian bytes. In format 24 each record is a 32-bit size that covers the 4-byte type
    // and the payload: 7 = 4 + 3. A size of 4 is a type with no payload.
    QTest::newRow("format 24") << QByteArray::fromHex("1201180600"
                                                      "07000000"
                                                      "01000000"
                                                      "4f2c24"
                                                      "04000000"
                                                      "09000000")
                               << QList<quint32>{1, 9} << QList<int>{3, 0};
    // In format 23 each record is a length and a payload with no type field. Types come from
    // position, 1 to 6, and every later record has type 0, including the empty one at the end.
    QTest::newRow("format 23") << QByteArray::fromHex("1201170600"
                                                      "03000000"
                                                      "4f2c24"
                                                      "03000000"
                                                      "4400d7"
                                                      "03000000"
                                                      "4501e0"
                                                      "03000000"
                                                      "460830"
                                                      "02000000"
                                                      "4d41"
                                                      "03000000"
                                                      "000002"
                                                      "02000000"
                                                      "5a5a"
                                                      "00000000")
                               << QList<quint32>{1, 2, 3, 4, 5, 6, 0, 0}
                               << QList<int>{3, 3, 3, 3, 2, 3, 2, 0};
}

void TestCrankfiveParser::rawFileFormats()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<quint32>, types);
    QFETCH(QList<int>, lengths);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    std::vector<CPacket> packets;
    QVERIFY(RawPacketFile::read(&buffer, packets));
    QList<quint32> actualTypes;
    QList<int> actualLengths;
    for (const CPacket &packet : packets) {
        actualTypes.append(packet.type());
        actualLengths.append(packet.length());
    }
    QCOMPARE(actualTypes, types);
    QCOMPARE(actualLengths, lengths);
}

void TestCrankfiveParser::rawFileWithAWrongHeaderIsRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut header") << QByteArray::fromHex("12011806");
    QTest::newRow("other magic") << QByteArray::fromHex("1301180600");
    QTest::newRow("format 25") << QByteArray::fromHex("1201190600");
    QTest::newRow("device type 3") << QByteArray::fromHex("1201180300");
    QTest::newRow("device type 0x0106") << QByteArray::fromHex("1201180601");
}

void TestCrankfiveParser::rawFileWithAWrongHeaderIsRefused()
{
    QFETCH(QByteArray, file);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    // Starts with one packet in the list, so the check below proves a refused file leaves the list
    // empty, not untouched.
    std::vector<CPacket> packets{CPacket(1, "x")};
    QVERIFY(!RawPacketFile::read(&buffer, packets));
    QVERIFY(packets.empty());
}

void TestCrankfiveParser::rawFileCutInsideAPacketKeepsTheWholeOnes()
{
    const std::vector<CPacket> written{CPacket(WakePacket, plainValue('O', 11300)),
                                       CPacket(BlockPacket, block(at(2026, 6, 10, 8, 0)))};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(RawPacketFile::write(&out, written));
    // The variants are the whole file, the file one byte short, the file cut inside the block
    // record, and the whole file plus a record claiming 0x7fffffff bytes but holding 1. Each read
    // succeeds and keeps just the whole packets: 2, 1, 1 and 2.
    const QList<QByteArray> files = {out.data(), out.data().chopped(1),
                                     out.data().chopped(BlockSize + 6),
                                     out.data() + QByteArray::fromHex("ffffff7f01")};
    const QList<int> counts = {2, 1, 1, 2};
    for (int index = 0; index < files.size(); ++index) {
        QByteArray file = files[index];
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        std::vector<CPacket> packets;
        QVERIFY(RawPacketFile::read(&buffer, packets));
        QCOMPARE(int(packets.size()), counts[index]);
        QCOMPARE(packets.front(), written.front());
    }
}

QTEST_MAIN(TestCrankfiveParser)
#include "tst_crankfiveparser.moc"
