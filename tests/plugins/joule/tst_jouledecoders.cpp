// The Joule packet checks and both models' decoders, driven with byte fixtures.
#include "JouleFixtures.h"

#include "DeviceProgressWithMinMax.h"
#include "Joule10Parser.h"
#include "JouleGpsDevice.h"
#include "JoulePacket.h"
#include "JouleParser.h"
#include "LogCapture.h"

#include "CPacket.h"
#include "ioutil.h"

#include <QtTest>

#include <functional>

using namespace Joule;
using namespace joule::test;

namespace {

// Local-time start written into every fixture header; the header tests expect the decoded
// workout's time to equal it exactly, and the Joule 1.0 time records are built as offsets from it.
const QDateTime RideStart(QDate(2012, 3, 4), QTime(7, 15, 30), Qt::LocalTime);

// Channel values a sample must carry, by channel id; channels not named must be absent.
using Channels = QMap<int, double>;

// Walks every channel id from 0 up to SdxChannel::Count, so a decoder that sets a channel the row
// does not name fails as surely as one that misses a named channel; the failure message carries
// the channel id.
void compareSample(const CSdxSample &sample, const Channels &expected,
                   const QStringList &extensions)
{
    for (int channel = 0; channel < SdxChannel::Count; ++channel) {
        if (!expected.contains(channel)) {
            QVERIFY2(!sample.HasValue(channel), qPrintable(QString::number(channel)));
            continue;
        }
        QVERIFY2(sample.HasValue(channel), qPrintable(QString::number(channel)));
        // Relative tolerance with a floor of 1: an expected 12345.678 allows a difference of about
        // 0.0123, while an expected 0 or 0.5 allows 1e-6.
        QVERIFY2(qAbs(sample.Value(channel) - expected[channel]) <=
                     1e-6 * qMax(1.0, qAbs(expected[channel])),
                 qPrintable(QStringLiteral("channel %1: %2, expected %3")
                                .arg(channel)
                                .arg(sample.Value(channel))
                                .arg(expected[channel])));
    }
    // Extensions are compared as an ordered list of "name=valueText" strings, so the decoder's
    // order of adding them is part of what each row expects.
    QStringList actual;
    for (int i = 0; i < sample.ExtensionsCount(); ++i)
        actual.append(sample.ExtensionAt(i).name() + QLatin1Char('=') +
                      sample.ExtensionAt(i).valueText());
    QCOMPARE(actual, extensions);
}

// Hands every packet, in order, to the same handler with one shared Workouts, so a ride opened by
// a header page collects the samples of the pages after it; returns whatever the handler appended.
Workouts feed(IJouleResponseHandler &handler, const QList<QByteArray> &pages)
{
    Workouts workouts;
    for (const QByteArray &packet : pages)
        handler.parsePage(workouts, packet);
    return workouts;
}

// Renders events as "start@10 stop@11", the offset with no decimals; any event type other than
// Start prints as "stop".
QString events(const CSdxWorkout &workout)
{
    QStringList list;
    for (const CSdxEvent &event : workout.Events())
        list.append(QStringLiteral("%1@%2")
                        .arg(event.type() == CSdxEvent::Start ? QStringLiteral("start")
                                                              : QStringLiteral("stop"))
                        .arg(QString::number(event.offset(), 'f', 0)));
    return list.join(QLatin1Char(' '));
}

// Renders segments as "name:start+duration skip N", with N = -1 when the segment carries no value;
// for example "Lap 1:0+10 skip 9".
QString laps(const CSdxWorkout &workout)
{
    QStringList list;
    for (const CSdxSegment &segment : workout.Segments())
        list.append(QStringLiteral("%1:%2+%3 skip %4")
                        .arg(segment.name())
                        .arg(segment.start())
                        .arg(segment.duration())
                        .arg(segment.value().value_or(-1)));
    return list.join(QStringLiteral(", "));
}

// The TimeOffset channel of each sample in order, which shows how pauses and clock changes moved
// the decoder's time counter.
QList<double> offsets(const CSdxWorkout &workout)
{
    QList<double> list;
    for (const CSdxSample &sample : workout.Samples())
        list.append(sample.Value(SdxChannel::TimeOffset));
    return list;
}

// The 64-bit distance goes at offset 24 and fills the 32-byte record exactly; gpsSampleRecord
// shows the distance read divided by 1000 (12345678 becomes 12345.678).
QByteArray distanceSample(quint32 distance)
{
    QByteArray r = gpsRecord();
    put<quint64>(r, 24, distance);
    return r;
}

// Record kind 3 with every other byte zero; gpsRideStructure expects it to close the current lap
// and open the next.
QByteArray gpsLapEnd()
{
    QByteArray r(32, '\0');
    r[0] = 3;
    return r;
}

// A Joule 1.0 record with flag byte 2, which joule10TimeRecords expects to split laps just as
// gpsLapEnd does for the GPS.
QByteArray joule10Lap()
{
    return joule10Record(2);
}

} // namespace

class TestJouleDecoders : public QObject
{
    Q_OBJECT

private slots:
    void packetChecks_data();
    void packetChecks();
    void escapingDoublesLaterEscapeBytes();
    void identification_data();
    void identification();
    void gpsSummaries();
    void joule10Summaries();

    void gpsSampleRecord_data();
    void gpsSampleRecord();
    void gpsRideStructure_data();
    void gpsRideStructure();
    void gpsHeaderFields();
    void gpsSummaryData();
    void gpsHeaderShortPage();

    void joule10Sample_data();
    void joule10Sample();
    void joule10Plausibility_data();
    void joule10Plausibility();
    void joule10PageLayout_data();
    void joule10PageLayout();
    void joule10TimeRecords_data();
    void joule10TimeRecords();
    void joule10ShortPagesStayInside_data();
    void joule10ShortPagesStayInside();
    void pageWithoutRide_data();
    void pageWithoutRide();

    void replayDecodesStoredPackets();
    void replayRefusesAnotherModel();
    void replayCancelledGivesNothing();
};

// Each row gives a packet, the command it is checked against, and the one log line expected; an
// empty failure means the packet must pass and nothing may be logged.
void TestJouleDecoders::packetChecks_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");

    // A valid Identify packet with three data bytes; the rows below spoil one part of it at a
    // time.
    const QByteArray good = JoulePacket::build(Command::Identify, QByteArray("\x13\x15\x02", 3));
    QTest::newRow("valid") << good << int(Command::Identify) << QString();
    QTest::newRow("header short") << good.left(3) << int(Command::Identify)
                                  << QStringLiteral("Invalid header size. Actual: 3  Expected: 6");
    // Changing the second byte breaks only the start pattern; the message shows the first two
    // bytes read as a pair, 0310 instead of 0210.
    QByteArray start = good;
    start[1] = 0x03;
    QTest::newRow("start pattern")
        << start << int(Command::Identify)
        << QStringLiteral("Invalid start pattern found. Actual: 0310  Expected: 0210");
    // The unaltered packet checked against another command, so only the command ID mismatch is
    // reported.
    QTest::newRow("command") << good << int(Command::RideSummaries)
                             << QStringLiteral("Invalid command ID. Actual: 2000  Expected: 2020");
    // Two data bytes make 9 bytes in all: the 6-byte header, the data and one checksum byte.
    const QByteArray nine = JoulePacket::build(Command::Identify, "ab");
    QTest::newRow("9 bytes, length 2") << nine << int(Command::Identify) << QString();
    QByteArray longer = nine;
    // The length word at offset 4 now claims 4 data bytes while only 2 follow; the message reports
    // what the packet holds as Actual and the length word as Expected.
    put<quint16>(longer, 4, 4);
    QTest::newRow("9 bytes, length 4")
        << longer << int(Command::Identify)
        << QStringLiteral("Invalid data length. Actual: 0002  Expected: 0004");
    // Only the last byte, the checksum, is replaced; the expected text is built from the valid
    // packet's checksum in two uppercase hex digits.
    QByteArray checksum = good;
    checksum[checksum.size() - 1] = char(0x01);
    QTest::newRow("checksum")
        << checksum << int(Command::Identify)
        << QStringLiteral("Invalid checksum. Actual: 01  Expected: ") +
               QStringLiteral("%1").arg(quint8(good.back()), 2, 16, QLatin1Char('0')).toUpper();
    // One data byte cannot hold the two-byte page number, so a Page packet this short is refused
    // even though its framing is sound.
    QTest::newRow("page without page number")
        << JoulePacket::build(Command::Page, "\x01") << int(Command::Page)
        << QStringLiteral("Page packet without a page number. Length: 0001");
    // A page with its number and no data is enough to pass.
    QTest::newRow("empty page number") << page(7) << int(Command::Page) << QString();
}

// LogCapture gathers the messages logged while it lives, so both the verdict and the exact log
// line are checked.
void TestJouleDecoders::packetChecks()
{
    QFETCH(QByteArray, packet);
    QFETCH(int, expected);
    QFETCH(QString, failure);
    LogCapture log;
    QCOMPARE(JoulePacket::isValid(packet, quint16(expected)), failure.isEmpty());
    QCOMPARE(log.messages(), failure.isEmpty() ? QStringList() : QStringList{failure});
}

void TestJouleDecoders::escapingDoublesLaterEscapeBytes()
{
    // The checksum of this request is 0x10; the start pattern's 0x10 is never doubled.
    const QByteArray request = JoulePacket::build(Command::Identify, "\xEF");
    // The raw packet before escaping, whose last byte, the checksum, happens to be 0x10.
    QCOMPARE(request.toHex(' '), QByteArray("10 02 00 20 01 00 ef 10"));
    // Escaping doubles that trailing 0x10 but leaves the 0x10 of the leading start pattern single.
    QCOMPARE(JoulePacket::escape(request).toHex(' '), QByteArray("10 02 00 20 01 00 ef 10 10"));
    // Command 0x1010 with data 0x10: each 0x10 after the start pattern is doubled, giving 10 02,
    // then 10 10 10 10 for the command, 01 00 for the length, 10 10 for the data and 31 for the
    // checksum.
    const QByteArray inside = JoulePacket::build(0x1010, "\x10");
    QCOMPARE(JoulePacket::escape(inside).toHex(' '),
             QByteArray("10 02 10 10 10 10 01 00 10 10 31"));
}

// Rows pair a device id given to createResponseHandler with the data of an Identify reply and
// whether that handler must accept it; rows named GPS use 133 and rows named 1.0 use 139.
void TestJouleDecoders::identification_data()
{
    QTest::addColumn<int>("deviceId");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("GPS 0x15") << 133 << QByteArray("\x13\x15\x00\x00\x00", 5) << true;
    QTest::newRow("GPS 0x20") << 133 << QByteArray("\x13\x20\x00\x00\x00", 5) << true;
    QTest::newRow("GPS 0x14") << 133 << QByteArray("\x13\x14\x00\x00\x00", 5) << false;
    QTest::newRow("GPS length 3") << 133 << QByteArray("\x13\x15\x00", 3) << false;
    QTest::newRow("GPS given a 1.0") << 133 << QByteArray("\x12\x17\x00", 3) << false;
    QTest::newRow("1.0 0x17") << 139 << QByteArray("\x12\x17\x00", 3) << true;
    QTest::newRow("1.0 0x16") << 139 << QByteArray("\x12\x16\x00", 3) << false;
    QTest::newRow("1.0 given a GPS") << 139 << QByteArray("\x13\x15\x00\x00\x00", 5) << false;
    QTest::newRow("1.0 no data") << 139 << QByteArray() << false;
}

// The handler comes from the factory, as the plug-in gets it, and is given a whole Identify packet
// rather than its bare data.
void TestJouleDecoders::identification()
{
    QFETCH(int, deviceId);
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    const auto handler = createResponseHandler(deviceId, false);
    QCOMPARE(handler->acceptsDevice(JoulePacket::build(Command::Identify, data)), accepted);
}

// Summary entries of 20 bytes: a 6-byte BCD stamp, a signed 32-bit duration at 6, a 64-bit
// distance at 10 and a 16-bit page count at 18; the three trailing bytes "odd" are too few for an
// entry and add none.
void TestJouleDecoders::gpsSummaries()
{
    QByteArray first(20, '\0');
    // Read as seconds, minutes, hour, day, month, year: 30, 21, 15, day 0, month 3, 2012; the
    // expected start below is 29 February 2012 15:21:30, the day before 1 March.
    first.replace(0, 6, QByteArray::fromHex("302115000312")); // day 0 of March 2012
    put<qint32>(first, 6, 3725);
    put<quint64>(first, 10, 1609344);
    put<quint16>(first, 18, 12);
    QByteArray second(20, '\0');
    second.replace(0, 6, QByteArray::fromHex("000010311213")); // 31 December 2013
    put<qint32>(second, 6, -1);
    put<quint16>(second, 18, 3);
    QByteArray bad(20, '\0');
    // A month of 13 still yields an entry, but with an invalid start time.
    bad.replace(0, 6,
                QByteArray::fromHex("0000003113"
                                    "12")); // month 13

    RideSummaries list;
    JouleGpsDevice().parseRideSummaries(
        list, JoulePacket::build(Command::RideSummaries, first + second + bad + "odd"));
    QCOMPARE(list.size(), 3);
    // The reply's order reversed, each entry keeping its position in the reply.
    QCOMPARE(list[0].index, quint16(2));
    QVERIFY(!list[0].start.isValid());
    QCOMPARE(list[1].index, quint16(1));
    QCOMPARE(list[1].start, QDateTime(QDate(2013, 12, 31), QTime(10, 0, 0)));
    QCOMPARE(list[1].duration, -1);
    QCOMPARE(list[2].index, quint16(0));
    QCOMPARE(list[2].start, QDateTime(QDate(2012, 2, 29), QTime(15, 21, 30)));
    QCOMPARE(list[2].duration, 3725);
    QCOMPARE(list[2].distance, quint64(1609344));
    QCOMPARE(list[2].pageCount, quint16(12));
}

// Joule 1.0 entries are 16 bytes: a plain binary stamp (0x1e = 30 s, 0x0f = 15 min, hour 7, day 4,
// month 12, year 11), a signed duration at 6, a 32-bit distance at 10 and a page count at 14.
void TestJouleDecoders::joule10Summaries()
{
    QByteArray first(16, '\0');
    first.replace(0, 6, QByteArray::fromHex("1e0f07040c0b")); // 4 Dec 2011 07:15:30
    put<qint32>(first, 6, 600);
    put<quint32>(first, 10, 42195000);
    put<quint16>(first, 14, 5);
    // A copy of the first entry with a page count of 0; the list below keeps indexes 2 and 0 only,
    // so such an entry is dropped while the others keep their positions in the reply.
    QByteArray empty = first;
    put<quint16>(empty, 14, 0);

    RideSummaries list;
    Joule10Parser().parseRideSummaries(
        list, JoulePacket::build(Command::RideSummaries, first + empty + first));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].index, quint16(2));
    QCOMPARE(list[1].index, quint16(0));
    QCOMPARE(list[1].start, QDateTime(QDate(2011, 12, 4), QTime(7, 15, 30)));
    QCOMPARE(list[1].duration, 600);
    QCOMPARE(list[1].distance, quint64(42195000));
    QCOMPARE(list[1].pageCount, quint16(5));
}

// Record layout exercised here: cadence at byte 1, balance at 3 (0x80 marks the right side), heart
// rate at 4, power at 6, then the words at 8, 10 and 12, a value at 14 read in tenths (-55 becomes
// -5.5), latitude and longitude at 16 and 20 in 1e-7 degrees, and distance at 24.
void TestJouleDecoders::gpsSampleRecord_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<Channels>("channels");
    QTest::addColumn<QStringList>("extensions");

    QByteArray all = gpsRecord();
    all[1] = char(90);
    all[3] = char(0x80 | 40);
    all[4] = char(150);
    put<quint16>(all, 6, 250);
    put<quint16>(all, 8, 35);
    put<quint16>(all, 10, 360);
    put<qint16>(all, 12, -12);
    put<qint16>(all, 14, -55);
    put<qint32>(all, 16, 401234567);
    put<qint32>(all, 20, -1051234567);
    put<quint64>(all, 24, 12345678);
    // Channel 25 follows power and side: with power 250, a right share of 40% gives 100 and a left
    // share of 40% gives 150, i.e. 250 times the right side's share; the word 360 at offset 10 is
    // expected as 10.
    const Channels allChannels{{0, 250},         {1, 150},           {2, 90},    {3, 10},
                               {4, 35},          {5, -12},           {6, 0},     {7, 12345.678},
                               {10, 40.1234567}, {11, -105.1234567}, {15, -5.5}, {25, 100}};
    QTest::newRow("every value, right side 40%") << all << allChannels << QStringList();

    QByteArray left = all;
    left[3] = char(40);
    Channels leftChannels = allChannels;
    leftChannels[25] = 150;
    QTest::newRow("left side 40%") << left << leftChannels << QStringList();

    // With every marker in place only channels 6 and 7 remain, 7 being the zero distance gpsRecord
    // leaves.
    QTest::newRow("nothing present") << gpsRecord() << Channels{{6, 0}, {7, 0}} << QStringList();

    // A balance byte of 0xFF removes channel 25 alone; power stays.
    QByteArray noBalance = all;
    noBalance[3] = char(0xFF);
    Channels noBalanceChannels = allChannels;
    noBalanceChannels.remove(25);
    QTest::newRow("no balance") << noBalance << noBalanceChannels << QStringList();

    // Without power the balance-derived channel 25 goes too, even though the balance byte is
    // valid.
    QByteArray noPower = all;
    put<quint16>(noPower, 6, 0xFFFF);
    Channels noPowerChannels = allChannels;
    noPowerChannels.remove(0);
    noPowerChannels.remove(25);
    QTest::newRow("balance without power") << noPower << noPowerChannels << QStringList();

    // Flag 0x80 moves the power value out of channel 0 into the extension extpwrold and drops
    // channel 25 with it.
    QByteArray old = all;
    old[0] = char(0x80);
    QTest::newRow("0x80 old power")
        << old << noPowerChannels << QStringList{QStringLiteral("extpwrold=250")};
    // Flags 0x08 and 0x40 keep power in its channel and add one extension each, in that order.
    QByteArray calculated = all;
    calculated[0] = char(0x08 | 0x40);
    QTest::newRow("0x08 calculated, 0x40 missing")
        << calculated << allChannels
        << QStringList{QStringLiteral("extpwrcalc=250"), QStringLiteral("extpwrmissing=250")};
}

// One header, one page with the single record and an empty last page: exactly one workout with one
// sample is expected.
void TestJouleDecoders::gpsSampleRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(Channels, channels);
    QFETCH(QStringList, extensions);
    JouleGpsDevice handler;
    const Workouts workouts =
        feed(handler, {gpsHeader(RideStart, 1, "A"), page(1, record), page(LastPage)});
    QCOMPARE(workouts.size(), size_t(1));
    QCOMPARE(workouts[0]->SamplesCount(), 1);
    compareSample(workouts[0]->SampleAt(0), channels, extensions);
}

// Each row lists records fed in order and the sample offsets, events and laps they must produce.
void TestJouleDecoders::gpsRideStructure_data()
{
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QList<double>>("offsets");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("laps");

    const QByteArray s = distanceSample(0);
    // Three plain samples count 0, 1, 2; the ride ends with a single stop at the last offset and
    // no segments.
    QTest::newRow("no lap records: no segment")
        << QList<QByteArray>{s, s, s} << QList<double>{0, 1, 2} << QStringLiteral("stop@2")
        << QStringLiteral("");
    // The lap end after three samples gives Lap 1 spanning 0 to 2 and Lap 2 from 2, closed at the
    // last offset 4 though no lap record follows.
    QTest::newRow("laps, the open one closed at the end")
        << QList<QByteArray>{s, s, s, gpsLapEnd(), s, s} << QList<double>{0, 1, 2, 3, 4}
        << QStringLiteral("stop@4") << QStringLiteral("Lap 1:0+2 skip 0, Lap 2:2+2 skip 0");
    // A resume time of 10 moves the counter from 1 to 10; Lap 1 is 0+10 with 9 seconds (10 - 1)
    // recorded as skipped.
    QTest::newRow("pause moves the counter on")
        << QList<QByteArray>{s, s, gpsResume(10), s, gpsLapEnd(), s} << QList<double>{0, 1, 10, 11}
        << QStringLiteral("stop@1 start@10 stop@11")
        << QStringLiteral("Lap 1:0+10 skip 9, Lap 2:10+1 skip 0");
    // A resume before any sample does not shift the first sample off 0.
    QTest::newRow("resume before any sample")
        << QList<QByteArray>{gpsResume(5), s} << QList<double>{0}
        << QStringLiteral("start@0 stop@0") << QStringLiteral("");
    // A resume time of 1 while the counter stands at 2 does not go backwards: the next sample is 3
    // and nothing is skipped.
    QTest::newRow("clock set back keeps the counter")
        << QList<QByteArray>{s, s, s, gpsResume(1), s, gpsLapEnd()} << QList<double>{0, 1, 2, 3}
        << QStringLiteral("stop@2 start@3 stop@3")
        << QStringLiteral("Lap 1:0+3 skip 0, Lap 2:3+0 skip 0");
    // A resume time of 0x80000000 must become 2147483648, not a negative offset.
    QTest::newRow("time above 2^31 is unsigned")
        << QList<QByteArray>{s, gpsResume(0x80000000u), s} << QList<double>{0, 2147483648.0}
        << QStringLiteral("stop@0 start@2147483648 stop@2147483648") << QStringLiteral("");
    // Record kinds 0xFF and 2 produce no sample, event or lap here.
    QByteArray ignored = s;
    ignored[0] = char(0xFF);
    QByteArray kind2 = s;
    kind2[0] = 2;
    QTest::newRow("0xFF and kind 2 ignored")
        << QList<QByteArray>{s, ignored, kind2, s} << QList<double>{0, 1}
        << QStringLiteral("stop@1") << QStringLiteral("");
}

// The first two records go on page 1 and the rest on the last page, so record handling is checked
// across a page boundary; join() without a separator concatenates the records.
void TestJouleDecoders::gpsRideStructure()
{
    QFETCH(QList<QByteArray>, records);
    QFETCH(QList<double>, offsets);
    QFETCH(QString, events);
    QFETCH(QString, laps);
    JouleGpsDevice handler;
    const Workouts workouts =
        feed(handler, {gpsHeader(RideStart, 1, "A"), page(1, records.mid(0, 2).join()),
                       page(LastPage, records.mid(2).join())});
    QCOMPARE(workouts.size(), size_t(1));
    QCOMPARE(::offsets(*workouts[0]), offsets);
    QCOMPARE(::events(*workouts[0]), events);
    QCOMPARE(::laps(*workouts[0]), laps);
}

// Two rides in one feed: each header page starts a new workout; the handler is built without the
// setting that ggpsSummaryData turns on.
void TestJouleDecoders::gpsHeaderFields()
{
    JouleGpsDevice handler;
    Workouts workouts =
        feed(handler, {gpsHeader(RideStart, 3725, "ANN"), page(LastPage),
                       gpsHeader(RideStart.addDays(1), 60, "BOB"), page(1), page(LastPage)});
    QCOMPARE(workouts.size(), size_t(2));
    // The newest ride first.
    QCOMPARE(workouts[0]->getAthleteName(), QStringLiteral("BOB"));
    QCOMPARE(workouts[1]->getAthleteName(), QStringLiteral("ANN"));
    QCOMPARE(workouts[1]->time(), RideStart);
    QCOMPARE(workouts[1]->duration(), 3725.0);
    QCOMPARE(workouts[1]->sportType(), QStringLiteral("Bike"));
    QCOMPARE(workouts[1]->device(), QStringLiteral("CycleOps Joule GPS"));
    QVERIFY(workouts[1]->Events().isEmpty());
    // Without the setting the unit's own figures stay out.
    QVERIFY(workouts[1]->figures().isEmpty());
    QVERIFY(workouts[1]->summary().isEmpty());
    QVERIFY(!workouts[1]->distance());
}

// Offsets are counted from packet byte g, the page number, so g + 18 is data byte 16 of the header
// page; the values below are expected back as figures, distance and power summary.
void TestJouleDecoders::gpsSummaryData()
{
    QByteArray header = gpsHeader(RideStart, 3725, "ANN");
    const int g = 6;
    put<quint16>(header, g + 18, 812);
    put<quint16>(header, g + 20, 231);
    put<quint16>(header, g + 38, 245);
    put<quint16>(header, g + 42, 1234);
    put<quint16>(header, g + 44, 880);
    put<quint16>(header, g + 46, 17);
    put<quint32>(header, g + 74, 1234999);
    put<quint64>(header, g + 150, 42195500);
    // Rebuilds the packet from the page number up to but not including the old checksum, so the
    // edited bytes get a checksum that passes the packet check.
    header = JoulePacket::build(Command::Page, header.mid(6, header.size() - 7));

    // Built with true, unlike gpsHeaderFields, so the unit's own figures, distance and summary are
    // expected; 1234999 at g + 74 is expected as a score of 123.4 and 42195500 as 42195.5.
    JouleGpsDevice handler(true);
    Workouts workouts = feed(handler, {header, page(LastPage)});
    QCOMPARE(workouts.size(), size_t(1));
    const CSdxWorkout &workout = *workouts[0];
    const QMap<QString, double> figures{{QStringLiteral("normalizedPower"), 245},
                                        {QStringLiteral("trainingStressScore"), 123.4},
                                        {QStringLiteral("intensityFactor"), 880},
                                        {QStringLiteral("trainingLoad"), 17},
                                        {QStringLiteral("work"), 1234}};
    QCOMPARE(workout.figures(), figures);
    QCOMPARE(workout.distance(), std::optional<double>(42195.5));
    const SdxMinMaxAvg *power = workout.summary().find(QStringLiteral("pwr"));
    QVERIFY(power);
    QCOMPARE(power->min, 0.0);
    QCOMPARE(power->max, 812.0);
    QCOMPARE(power->avg, 231.0);
}

void TestJouleDecoders::gpsHeaderShortPage()
{
    // A header page far shorter than its fields: what it holds is read, nothing beyond.
    JouleGpsDevice handler(true);
    // Ten data bytes hold the stamp (bytes 2 to 7) but neither the duration at 124 nor the name at
    // 3356, which the fixture skips writing; the decoder must read the stamp and leave the rest
    // unset.
    Workouts workouts = feed(handler, {gpsHeader(RideStart, 0, "X", 10), page(LastPage)});
    QCOMPARE(workouts.size(), size_t(1));
    QCOMPARE(workouts[0]->time(), RideStart);
    QCOMPARE(workouts[0]->getAthleteName(), QString());
    QVERIFY(workouts[0]->figures().isEmpty());
}

// Joule 1.0 layout: cadence at byte 2, heart rate at 3, words at 4, 6 (power) and 8, signed words
// at 10 and 12 (215 read as 21.5), and a 32-bit distance at 16 (5000 read as 5).
void TestJouleDecoders::joule10Sample_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<Channels>("channels");
    QTest::addColumn<QStringList>("extensions");

    // The word 288 at offset 4 is expected as 8, matching the GPS record's 360 read as 10.
    QByteArray all = joule10Record(0, 5000);
    all[2] = char(88);
    all[3] = char(140);
    put<quint16>(all, 4, 288);
    put<quint16>(all, 6, 310);
    put<quint16>(all, 8, 40);
    put<qint16>(all, 10, 1650);
    put<qint16>(all, 12, 215);
    const Channels allChannels{{0, 310},  {1, 140}, {2, 88}, {3, 8},    {4, 40},
                               {5, 1650}, {6, 0},   {7, 5},  {15, 21.5}};
    QTest::newRow("every value") << all << allChannels << QStringList();
    // Both 0xFFFF and 0xFFFFFFFF in the distance field mean no distance, leaving only channel 6.
    QTest::newRow("nothing present")
        << joule10Record(0, 0xFFFF) << Channels{{6, 0}} << QStringList();
    QTest::newRow("wide distance marker")
        << joule10Record(0, 0xFFFFFFFFu) << Channels{{6, 0}} << QStringList();

    // All five flag bits set: power leaves its channel and five extensions follow in a fixed
    // order, then the dropout byte 0x0A printed as two hex digits padded with a space (" a").
    QByteArray flagged = all;
    flagged[0] = char(0x08 | 0x10 | 0x20 | 0x40 | 0x80);
    flagged[1] = char(0x0A);
    Channels noPower = allChannels;
    noPower.remove(0);
    QTest::newRow("every flag and a dropout")
        << flagged << noPower
        << QStringList{QStringLiteral("extpwrcalc=310"),    QStringLiteral("extpwrold=310"),
                       QStringLiteral("extpwrmissing=310"), QStringLiteral("exthrmissing=140"),
                       QStringLiteral("extcadmissing=88"),  QStringLiteral("extpwrdropout= a")};
    // A dropout byte alone (0xC3, printed "c3") adds one extension and keeps every channel.
    QByteArray dropout = all;
    dropout[1] = char(0xC3);
    QTest::newRow("two-digit dropout")
        << dropout << allChannels << QStringList{QStringLiteral("extpwrdropout=c3")};
}

// Header with a record count of 1, an empty page 1 and the record at data offset 512 on the last
// page, which is laid out like page 2 when no page 2 came.
void TestJouleDecoders::joule10Sample()
{
    QFETCH(QByteArray, record);
    QFETCH(Channels, channels);
    QFETCH(QStringList, extensions);
    Joule10Parser handler;
    const Workouts workouts = feed(
        handler, {joule10Header(RideStart, 1, 1), page(1), joule10Page(LastPage, {record}, 512)});
    QCOMPARE(workouts.size(), size_t(1));
    QCOMPARE(workouts[0]->SamplesCount(), 1);
    compareSample(workouts[0]->SampleAt(0), channels, extensions);
    QCOMPARE(workouts[0]->device(), QStringLiteral("CycleOps Joule 1.0"));
}

// Each row gives records on page 2, the offsets of the samples kept and how many records the
// parser counts as rejected.
void TestJouleDecoders::joule10Plausibility_data()
{
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QList<double>>("kept");
    QTest::addColumn<int>("rejected");

    const auto withPower = [](quint16 power) {
        QByteArray r = joule10Record(0, 0xFFFF);
        put<quint16>(r, 6, power);
        return r;
    };
    const auto withSpeed = [](quint16 speed) {
        QByteArray r = joule10Record(0, 0xFFFF);
        put<quint16>(r, 4, speed);
        return r;
    };
    // Power at offset 6 is accepted up to 2399 and rejected from 2400; speed at offset 4 likewise
    // up to 1799.
    QTest::newRow("power 2399 kept, 2400 out")
        << QList<QByteArray>{withPower(2399), withPower(2400)} << QList<double>{0} << 1;
    QTest::newRow("speed 1799 kept, 1800 out")
        << QList<QByteArray>{withSpeed(1799), withSpeed(1800)} << QList<double>{0} << 1;
    // The 999 after 1000 is rejected, yet 1500 lands at offset 2, so a rejected record still
    // advances the time counter.
    QTest::newRow("distance drop out, the next still advances")
        << QList<QByteArray>{joule10Record(0, 1000), joule10Record(0, 999), joule10Record(0, 1500)}
        << QList<double>{0, 2} << 1;
    // From the start, a first distance of 49999 is kept, and a further jump of 50000 is rejected.
    QTest::newRow("jump of 49999 kept, 50000 out")
        << QList<QByteArray>{joule10Record(0, 49999), joule10Record(0, 99999)} << QList<double>{0}
        << 1;
    // A first jump of 50000 is rejected, yet the following 99999 is kept at offset 1, so each
    // rejection widens the allowed jump.
    QTest::newRow("allowed jump grows with each throw-out")
        << QList<QByteArray>{joule10Record(0, 50000), joule10Record(0, 99999)} << QList<double>{1}
        << 1;
    // A record of type 3 adds to the rejected count but, unlike the distance drop, does not move
    // the next sample off offset 0.
    QTest::newRow("type 3 counts as rejected")
        << QList<QByteArray>{joule10Record(3, 0), joule10Record(0, 10)} << QList<double>{0} << 1;
}

// rejectedCount is read after page 2 and before the last page, which is empty and laid out from
// offset 0; the ride is only handed over at the last page.
void TestJouleDecoders::joule10Plausibility()
{
    QFETCH(QList<QByteArray>, records);
    QFETCH(QList<double>, kept);
    QFETCH(int, rejected);
    Joule10Parser handler;
    Workouts workouts;
    handler.parsePage(workouts, joule10Header(RideStart, 1, quint16(records.size())));
    handler.parsePage(workouts, joule10Page(2, records, 512));
    QCOMPARE(handler.rejectedCount(), rejected);
    handler.parsePage(workouts, joule10Page(LastPage, {}, 0));
    QCOMPARE(workouts.size(), size_t(1));
    QCOMPARE(offsets(*workouts[0]), kept);
}

// 168 records fill page 2 exactly (14 blocks of 256 bytes from offset 512 reach 4096) and 192 fill
// a later page from 0 (16 blocks); distances of i × 10 tie each sample to its slot.
void TestJouleDecoders::joule10PageLayout_data()
{
    QTest::addColumn<QList<QByteArray>>("pages");
    QTest::addColumn<int>("samples");

    QList<QByteArray> first;
    for (int i = 0; i < 168; ++i)
        first.append(joule10Record(0, quint32(i) * 10));
    QList<QByteArray> later;
    for (int i = 168; i < 168 + 192; ++i)
        later.append(joule10Record(0, quint32(i) * 10));

    QTest::newRow("page 2, then the last page laid out like later pages")
        << QList<QByteArray>{joule10Header(RideStart, 1, 360), page(1), joule10Page(2, first, 512),
                             joule10Page(LastPage, later, 0)}
        << 360;
    QTest::newRow("last page laid out like page 2 when none came")
        << QList<QByteArray>{joule10Header(RideStart, 1, 168), page(1),
                             joule10Page(LastPage, first, 512)}
        << 168;
    // With a record count of 100 the decoder stops after 100 records although 360 are present.
    QTest::newRow("record count stops the decoding")
        << QList<QByteArray>{joule10Header(RideStart, 1, 100), page(1), joule10Page(2, first, 512),
                             joule10Page(LastPage, later, 0)}
        << 100;
    // A header record count of 0 yields no samples, and the ride is dropped altogether.
    QTest::newRow("a ride without samples is dropped")
        << QList<QByteArray>{joule10Header(RideStart, 1, 0), page(1),
                             joule10Page(LastPage, first, 512)}
        << 0;
}

// The workout count checked first, so the sample checks only run when a ride is expected.
void TestJouleDecoders::joule10PageLayout()
{
    QFETCH(QList<QByteArray>, pages);
    QFETCH(int, samples);
    Joule10Parser handler;
    const Workouts workouts = feed(handler, pages);
    QCOMPARE(workouts.size(), size_t(samples > 0 ? 1 : 0));
    if (samples == 0)
        return;
    QCOMPARE(workouts[0]->SamplesCount(), samples);
    // Every record came from its own slot: distances rise by 10 mm a sample.
    for (int i = 0; i < samples; ++i)
        QCOMPARE(workouts[0]->SampleAt(i).Value(SdxChannel::Distance), float(i * 10 / 1000.0));
}

// Time records carry a plain stamp at bytes 1 to 6 (seconds, minutes, hour, day, month, year) that
// sets the counter relative to the ride start.
void TestJouleDecoders::joule10TimeRecords_data()
{
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QList<double>>("offsets");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("laps");

    const QByteArray s = joule10Record(0, 0xFFFF);
    // A stamp 62 seconds after the start puts the next sample at 62; Lap 1 runs 0+62 with 61
    // seconds skipped (62 - 1).
    QTest::newRow("pause of a minute")
        << QList<QByteArray>{s, s, joule10TimeRecord(RideStart.addSecs(62)), s, joule10Lap(), s}
        << QList<double>{0, 1, 62, 63} << QStringLiteral("stop@1 start@62 stop@63")
        << QStringLiteral("Lap 1:0+62 skip 61, Lap 2:62+1 skip 0");
    // A stamp 600 seconds before the start does not move the counter back: the next sample is 3
    // and nothing is skipped.
    QTest::newRow("clock set back during the pause")
        << QList<QByteArray>{s, s, s, joule10TimeRecord(RideStart.addSecs(-600)), s, joule10Lap()}
        << QList<double>{0, 1, 2, 3} << QStringLiteral("stop@2 start@3 stop@3")
        << QStringLiteral("Lap 1:0+3 skip 0, Lap 2:3+0 skip 0");
    // Byte 4 is the day and byte 5 the month, giving 31 February; byte 3 is the hour, set to 24
    // below.
    QByteArray notADate = joule10TimeRecord(RideStart.addSecs(60));
    notADate[4] = 31;
    notADate[5] = 2; // 31 February
    QByteArray badHour = joule10TimeRecord(RideStart.addSecs(60));
    badHour[3] = 24;
    QTest::newRow("no calendar date, no hour 24: ignored")
        << QList<QByteArray>{s, notADate, badHour, s} << QList<double>{0, 1}
        << QStringLiteral("stop@1") << QStringLiteral("");
    // A time record before any sample leaves the first sample at 0, with a start event there.
    QTest::newRow("time record first")
        << QList<QByteArray>{joule10TimeRecord(RideStart.addSecs(30)), s} << QList<double>{0}
        << QStringLiteral("start@0 stop@0") << QStringLiteral("");
}

void TestJouleDecoders::joule10TimeRecords()
{
    QFETCH(QList<QByteArray>, records);
    QFETCH(QList<double>, offsets);
    QFETCH(QString, events);
    QFETCH(QString, laps);
    Joule10Parser handler;
    const Workouts workouts = feed(handler, {joule10Header(RideStart, 1, quint16(records.size())),
                                             page(1), joule10Page(LastPage, records, 512)});
    QCOMPARE(workouts.size(), size_t(1));
    QCOMPARE(::offsets(*workouts[0]), offsets);
    QCOMPARE(::events(*workouts[0]), events);
    QCOMPARE(::laps(*workouts[0]), laps);
}

// Each row is a page sequence for the Joule 1.0 parser and the sample count expected, checking
// that short pages are read only as far as they reach.
void TestJouleDecoders::joule10ShortPagesStayInside_data()
{
    QTest::addColumn<QList<QByteArray>>("pages");
    QTest::addColumn<int>("samples");

    const QByteArray full = joule10Page(2, {joule10Record(0, 10), joule10Record(0, 20)}, 512);
    // The same page cut after its first record (and re-framed so that it stays valid).
    const QByteArray cut = JoulePacket::build(Command::Page, full.mid(6, 512 + 2 + 20 + 10));
    QTest::newRow("short records page")
        << QList<QByteArray>{joule10Header(RideStart, 1, 2), page(1), cut, page(LastPage)} << 1;
    // A header page with only two data bytes opens no ride, so the records that follow yield no
    // workout.
    QTest::newRow("short header") << QList<QByteArray>{page(0, "\x01\x02"), page(1), full,
                                                       page(LastPage)}
                                  << 0;
    // The header promises 5 records but only 2 exist; an empty last page stops at what was read.
    QTest::newRow("last page with its page number only")
        << QList<QByteArray>{joule10Header(RideStart, 1, 5), page(1), full, page(LastPage)} << 2;
}

void TestJouleDecoders::joule10ShortPagesStayInside()
{
    QFETCH(QList<QByteArray>, pages);
    QFETCH(int, samples);
    Joule10Parser handler;
    const Workouts workouts = feed(handler, pages);
    QCOMPARE(workouts.size(), size_t(samples > 0 ? 1 : 0));
    if (samples > 0)
        QCOMPARE(workouts[0]->SamplesCount(), samples);
}

// Runs once for each model's handler id.
void TestJouleDecoders::pageWithoutRide_data()
{
    QTest::addColumn<int>("deviceId");
    QTest::newRow("GPS") << 133;
    QTest::newRow("1.0") << 139;
}

// Pages arriving before any header page: each is refused with the same log line, and no workout is
// made.
void TestJouleDecoders::pageWithoutRide()
{
    QFETCH(int, deviceId);
    LogCapture log;
    const auto handler = createResponseHandler(deviceId, false);
    Workouts workouts;
    handler->parsePage(workouts, page(2, distanceSample(5)));
    handler->parsePage(workouts, page(LastPage));
    QVERIFY(workouts.empty());
    const QString noRide =
        QStringLiteral("Invalid parse state. Current workout should never be NULL at this point.");
    QCOMPARE(log.messages(), (QStringList{noRide, noRide}));
}

namespace {

// Builds the packet store in the given order, each packet under its command value; SentPacketFlag
// marks the ones the host sent.
Framework::PacketList storeOf(const QList<QPair<quint32, QByteArray>> &packets)
{
    Framework::PacketList store;
    for (const auto &packet : packets)
        store.add(packet.first, packet.second);
    return store;
}

// Progress reports as "text@percent".
struct Reports
{
    // Every progress report in arrival order, as "text@percent".
    QStringList lines;
    // When set, cancelled() reports true once two or more reports have been logged.
    bool cancelAfterFirst = false;
    // Finds the Reports through the context object's "reports" property, which must hold a Reports
    // pointer before any callback fires.
    static void progress(QObject *context, const QString &text, const double &percent)
    {
        auto *self = reinterpret_cast<Reports *>(context->property("reports").value<void *>());
        self->lines.append(QStringLiteral("%1@%2").arg(text).arg(percent));
    }
    // Reads the same property, so the context set up for progress also drives cancellation.
    static bool cancelled(QObject *context)
    {
        auto *self = reinterpret_cast<Reports *>(context->property("reports").value<void *>());
        return self->cancelAfterFirst && self->lines.size() > 1;
    }
};

} // namespace

// A replay of stored packets: sent packets and the Identify and summary replies sit among the
// pages, and one page is corrupted.
void TestJouleDecoders::replayDecodesStoredPackets()
{
    QByteArray broken = page(1, distanceSample(1000));
    // Raising the last byte breaks the checksum, so this page's sample must not appear; the two
    // offsets expected come from page 1 and the last page.
    broken[broken.size() - 1] = char(broken.back() + 1);
    const Framework::PacketList store = storeOf({
        {Command::Identify | SentPacketFlag, JoulePacket::build(Command::Identify)},
        {Command::Identify, JoulePacket::build(Command::Identify, QByteArray("\x13\x15\0\0\0", 5))},
        {Command::RideSummaries, JoulePacket::build(Command::RideSummaries, QByteArray(20, '\0'))},
        {Command::Page, gpsHeader(RideStart, 2, "ANN")},
        {Command::Page | SentPacketFlag, page(0)},
        {Command::Page, page(1, distanceSample(1000))},
        {Command::Page, broken},
        {Command::Page, page(LastPage, distanceSample(2000))},
    });
    QObject context;
    Reports reports;
    // The property stores a raw pointer to the stack object, which outlives the parse below.
    context.setProperty("reports", QVariant::fromValue<void *>(&reports));
    Framework::DeviceProgressWithMinMax progress(
        DeviceCallbackAdapter(&context, &Reports::progress, &Reports::cancelled));
    JouleGpsDevice handler;
    LogCapture log;
    const Workouts workouts = JouleParser(&store, &progress, &handler).parse();
    QCOMPARE(workouts.size(), size_t(1));
    QCOMPARE(offsets(*workouts[0]), (QList<double>{0, 1}));
    QVERIFY(log.messages().contains(
        QStringLiteral("Invalid JouleCommand found while parsing the raw packets.")));
    QCOMPARE(reports.lines.first(), QStringLiteral("Unpacking Ride Data@0"));
    QCOMPARE(reports.lines.last(), QStringLiteral("Parsing Complete@100"));
    // One report for every stored packet, plus the opening and closing reports.
    QCOMPARE(reports.lines.size(), 2 + int(store.packets().size()));
}

void TestJouleDecoders::replayRefusesAnotherModel()
{
    // An Identify reply with the 0x12 prefix of the 1.0 rows, replayed into a GPS handler.
    const Framework::PacketList store = storeOf(
        {{Command::Identify, JoulePacket::build(Command::Identify, QByteArray("\x12\x17\0", 3))}});
    // A default adapter, with no callbacks, is enough when the parse is expected to throw.
    Framework::DeviceProgressWithMinMax progress{DeviceCallbackAdapter()};
    JouleGpsDevice handler;
    QVERIFY_EXCEPTION_THROWN(JouleParser(&store, &progress, &handler).parse(), IOException);
}

// Two complete rides, with cancellation armed after the second report: a cancelled parse returns
// no workouts, not even those already finished.
void TestJouleDecoders::replayCancelledGivesNothing()
{
    const Framework::PacketList store =
        storeOf({{Command::Page, gpsHeader(RideStart, 2, "ANN")},
                 {Command::Page, page(LastPage, distanceSample(1))},
                 {Command::Page, gpsHeader(RideStart, 2, "BOB")},
                 {Command::Page, page(LastPage, distanceSample(1))}});
    QObject context;
    Reports reports;
    reports.cancelAfterFirst = true;
    context.setProperty("reports", QVariant::fromValue<void *>(&reports));
    Framework::DeviceProgressWithMinMax progress(
        DeviceCallbackAdapter(&context, &Reports::progress, &Reports::cancelled));
    JouleGpsDevice handler;
    QVERIFY(JouleParser(&store, &progress, &handler).parse().empty());
}

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestJouleDecoders)
#include "tst_jouledecoders.moc"
