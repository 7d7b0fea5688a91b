// Frames, checksums and records of the PowerControl VI/7 link, with byte fixtures, and how
// stored frames are taken apart again.
#include "SrmFixtures.h"

#include "CSRM6Frame.h"
#include "SrmRecords.h"
#include "SrmTrainingParser.h"

#include <QtTest>

using namespace cranksix;
using namespace cranksix::test;

// Registers the packet vector with the meta-type system so QTest can hold it in a data column.
Q_DECLARE_METATYPE(std::vector<CPacket>)

namespace {
// fromHex skips characters that are not hex digits, so the spaces in the record rows below only
// group the fields.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A header of a file started 2014-03-09 09:30:00, 1000 ms a record, rider text `rider`
// (20 bytes, hex), slope 190, offset 480, serial 1234, wheel 2105 mm, 20 records.
QByteArray headerBytes(const char *rider)
{
    // Offsets: 0-1 zero, 2 day, 3 month, 4-5 year, 6-8 hour, minute and second, 9-10 interval,
    // 11-30 rider text, 31-32 slope, 33-34 offset, 35-36 zero, 37-38 serial, 39-40 wheel, 41-42
    // count. That makes 43 bytes, every word big-endian, as 03e8 for 1000 ms and 0839 for 2105 mm.
    return hex("0000"
               "0903"
               "07de"
               "091e00"
               "03e8") +
           hex(rider) +
           hex("00be"
               "01e0"
               "0000"
               "04d2"
               "0839"
               "0014");
}
} // namespace

class TestSrm6Frames : public QObject
{
    Q_OBJECT

private slots:
    void requestsAreTheProtocolBytes_data();
    void requestsAreTheProtocolBytes();
    void checksumTest_data();
    void checksumTest();
    void commandNeedsTheSyncBytes();
    void headerFields_data();
    void headerFields();
    void recordFieldsAreBigEndian_data();
    void recordFieldsAreBigEndian();
    void storedFramesKeepRepliesWhole_data();
    void storedFramesKeepRepliesWhole();
};

// Each request is A4 B0, a length of 3 counting command, sub-command and checksum, then those
// three bytes. The checksum is the XOR of all bytes before it: a4 ^ b0 ^ 00 ^ 03 ^ 04 ^ 01 = 12
// for the file count.
void TestSrm6Frames::requestsAreTheProtocolBytes_data()
{
    QTest::addColumn<quint8>("command");
    QTest::addColumn<quint8>("subCommand");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("firmware version") << quint8(1) << quint8(1) << hex("a4b00003010117");
    QTest::newRow("file count") << quint8(4) << quint8(1) << hex("a4b00003040112");
    QTest::newRow("header") << quint8(4) << quint8(2) << hex("a4b00003040211");
    QTest::newRow("header retry") << quint8(4) << quint8(3) << hex("a4b00003040310");
    QTest::newRow("data block") << quint8(4) << quint8(4) << hex("a4b00003040417");
    QTest::newRow("data block retry") << quint8(4) << quint8(5) << hex("a4b00003040516");
    QTest::newRow("erase") << quint8(4) << quint8(7) << hex("a4b00003040714");
}

void TestSrm6Frames::requestsAreTheProtocolBytes()
{
    QFETCH(quint8, command);
    QFETCH(quint8, subCommand);
    QFETCH(QByteArray, bytes);
    // request() builds the whole frame from the pair alone, and its own checksum must then check
    // out.
    const CSRM6Frame request = CSRM6Frame::request({command, subCommand});
    QCOMPARE(request.bytes(), bytes);
    QVERIFY(request.checksumValid());
}

void TestSrm6Frames::checksumTest_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    // Announced length 5 makes a 9-byte frame; the XOR of its first eight bytes is c6, its last
    // byte.
    QTest::newRow("version reply") << hex("a4b00005010100d7c6") << true;
    QTest::newRow("version reply, checksum off by one") << hex("a4b00005010100d7c7") << false;
    // d7 becomes d6 without a new checksum: the check covers the payload, not only the sync and
    // length bytes.
    QTest::newRow("payload byte changed") << hex("a4b00005010100d6c6") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Below 7 bytes the checksum is taken from byte 0.
    QTest::newRow("two bytes") << hex("a4b0") << true;
    QTest::newRow("six bytes") << hex("a4b000050101") << false;
    // A length that points past the frame puts the checksum at byte 0 too.
    QTest::newRow("length past the end") << hex("a4b0ffff0101") + hex("ff") << false;
    QTest::newRow("negative length below -3") << hex("a4b0fff00101aa") << false;
    // The version reply of the first row followed by two zero bytes: bytes past the announced size
    // fail the check.
    QTest::newRow("reply with trailing bytes") << hex("a4b00005010100d7c60000") << false;
}

void TestSrm6Frames::checksumTest()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(CSRM6Frame(bytes).checksumValid(), valid);
}

// The announced size is the 4 bytes of sync and length plus the announced length, here 4 + 5 = 9.
// One changed sync byte makes the frame unreadable: command and sub-command read as 0 and the size
// as -1.
void TestSrm6Frames::commandNeedsTheSyncBytes()
{
    const CSRM6Frame reply(hex("a4b000050401000317"));
    QCOMPARE(reply.command(), quint8(4));
    QCOMPARE(reply.subCommand(), quint8(1));
    QCOMPARE(reply.announcedSize(), 9);
    const CSRM6Frame noSync(hex("a5b000050401000317"));
    QCOMPARE(noSync.command(), quint8(0));
    QCOMPARE(noSync.subCommand(), quint8(0));
    QCOMPARE(noSync.announcedSize(), -1);
}

// The rider text ends at the first zero byte, or runs over all 20 bytes when none is zero.
void TestSrm6Frames::headerFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("rider");
    QTest::newRow("text ends at a zero byte")
        << headerBytes("4142430000000000000000000000000000000000") << QStringLiteral("ABC");
    QTest::newRow("text of all 20 bytes") << headerBytes("4142434445464748494a4b4c4d4e4f5051525354")
                                          << QStringLiteral("ABCDEFGHIJKLMNOPQRST");
}

void TestSrm6Frames::headerFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, rider);
    // Guards the fixture itself: headerBytes must give exactly as many bytes as the reader takes.
    QCOMPARE(bytes.size(), TrainingFileHeader::Size);
    const TrainingFileHeader header = TrainingFileHeader::read(bytes.constData());
    QCOMPARE(header.day, quint8(9));
    QCOMPARE(header.month, quint8(3));
    QCOMPARE(header.year, quint16(2014));
    QCOMPARE(header.hour, quint8(9));
    QCOMPARE(header.minute, quint8(30));
    QCOMPARE(header.second, quint8(0));
    QCOMPARE(header.recordIntervalMs, quint16(1000));
    QCOMPARE(header.riderText, rider);
    QCOMPARE(header.slope, quint16(190));
    QCOMPARE(header.offset, quint16(480));
    QCOMPARE(header.serialNumber, quint16(1234));
    QCOMPARE(header.wheelCircumference, quint16(2105));
    QCOMPARE(header.recordCount, quint16(20));
}

// First row: 00fa power 250, 5a cadence, 01a4 speed 420, b0 heart, 0064 elevation 100, 00d7
// temperature 215, 01 lap, five zero bytes. The second row's fff4 and ffdd read as -12 and -35, so
// those two fields are signed.
void TestSrm6Frames::recordFieldsAreBigEndian_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("elevation");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("lap");
    QTest::newRow("100 m, 21.5 degrees")
        << hex("00fa5a01a4b00064 00d7 01 0000000000") << 250 << 420 << 100 << 215 << 1;
    QTest::newRow("below sea level, frost")
        << hex("0100500bb88cfff4 ffdd 00 0000000000") << 256 << 3000 << -12 << -35 << 0;
}

void TestSrm6Frames::recordFieldsAreBigEndian()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, power);
    QFETCH(int, speed);
    QFETCH(int, elevation);
    QFETCH(int, temperature);
    QFETCH(int, lap);
    QCOMPARE(bytes.size(), DataRecord::Size);
    const DataRecord record = DataRecord::read(bytes.constData());
    QCOMPARE(int(record.power), power);
    QCOMPARE(int(record.speed), speed);
    QCOMPARE(int(record.elevation), elevation);
    QCOMPARE(int(record.temperature), temperature);
    QCOMPARE(int(record.lapFlag), lap);
}

void TestSrm6Frames::storedFramesKeepRepliesWhole_data()
{
    // 42.0 km/h followed by a heart rate of 176: the payload holds A4 B0.
    Record fast;
    // 420 is 01 a4 at record offsets 3-4 and 176 is b0 at offset 5, so every record holds A4 B0 at
    // offsets 4-5.
    fast.speed = 420;
    fast.heart = 176;
    const QByteArray header = headerFrame(0, 1000, 16);
    const QByteArray block = dataFrame(records(16, fast));
    // A reply cut to its first 100 bytes.
    const QByteArray shortReply = block.left(100);
    // Sub-command 5, the data block retry of the request rows, carrying the same records.
    const QByteArray retry = dataFrame(records(16, fast), 5);

    QTest::addColumn<std::vector<CPacket>>("stored");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::newRow("one packet a reply")
        << packets({header, block}) << QList<QByteArray>{header, block};
    // cutAtSyncBytes splits the block at each record's A4 B0, and the pieces must come back as the
    // one block.
    QTest::newRow("cut at the payload's sync bytes, joined again")
        << cutAtSyncBytes({header, block}) << QList<QByteArray>{header, block};
    // Neither a short piece nor a full-length frame with a bad checksum may be joined to the retry
    // that follows it.
    QTest::newRow("short reply and its retry stay apart")
        << packets({header, shortReply, retry}) << QList<QByteArray>{header, shortReply, retry};
    QTest::newRow("bad checksum at full length and its retry stay apart")
        << packets({spoiled(block), retry}) << QList<QByteArray>{spoiled(block), retry};
    // A 40-byte piece with no packet after it comes back as it is.
    QTest::newRow("a piece that runs out of packets stays alone")
        << packets({block.left(40)}) << QList<QByteArray>{block.left(40)};
    // Two bytes cannot hold the 4-byte size prefix, so the packet yields an empty frame.
    QTest::newRow("packets too short for the size prefix are empty frames")
        << std::vector<CPacket>{CPacket(0, hex("0100"))} << QList<QByteArray>{QByteArray()};
}

void TestSrm6Frames::storedFramesKeepRepliesWhole()
{
    QFETCH(std::vector<CPacket>, stored);
    QFETCH(QList<QByteArray>, frames);
    QCOMPARE(storedFrames(stored), frames);
}

QTEST_GUILESS_MAIN(TestSrm6Frames)
#include "tst_srm6frames.moc"
