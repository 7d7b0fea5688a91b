// Raw packet files: what is written reads back, and damaged files are refused.
#include "CPacket.h"
#include "ProgressMonitor.h"

#include <QBuffer>
#include <QtTest>

namespace {
// Serialization and deserialization both take this file type; every test uses the same value so
// that what is written is accepted.
const RawFileType Type{21, 0};

// Writes packets into an in-memory buffer and returns the bytes, or an empty array if
// serialization fails.
QByteArray serialized(const std::vector<CPacket> &packets)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!CPacket::SerializePackets(&buffer, packets, Type))
        return QByteArray();
    return buffer.data();
}

// Covers a short payload, a packet with no data, and a 300-byte payload whose type has every bit
// set.
std::vector<CPacket> samplePackets()
{
    CPacket empty;
    empty.setPacket(3, 0, nullptr);
    return {CPacket(0x2020, QByteArray("\x00\x01\xff", 3)), empty,
            CPacket(0xFFFFFFFF, QByteArray(300, '\xAA'))};
}

struct ProgressRecord
{
    QStringList texts;
    QList<double> percents;
};

// The callback finds its ProgressRecord through a void pointer stored in the context object's
// "record" property, which must be set before any progress is reported.
void recordProgress(QObject *context, const QString &text, const double &percent)
{
    auto *record = reinterpret_cast<ProgressRecord *>(context->property("record").value<void *>());
    record->texts << text;
    record->percents << percent;
}

bool alwaysCancelled(QObject *)
{
    return true;
}
} // namespace

class TestPackets : public QObject
{
    Q_OBJECT

private slots:
    void layoutOnDisk();
    void roundTrip();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void keepsWholePacketsBeforeDamage_data();
    void keepsWholePacketsBeforeDamage();
    void packetListCountsBytes();
    void monitorsReportPercentOfTheirRange();
};

void TestPackets::layoutOnDisk()
{
    const QByteArray bytes = serialized({CPacket(0x01020304, QByteArray("ab"))});
    // A little-endian size of 6 counts the 4 type bytes plus the 2 payload bytes, the type
    // 0x01020304 follows byte-reversed, and then comes "ab".
    QCOMPARE(bytes.toHex(), QByteArray("1201181500"
                                       "06000000"
                                       "04030201"
                                       "6162"));
}

// The deserialized packets must compare equal to freshly built sample packets, payloads and types
// included.
void TestPackets::roundTrip()
{
    QByteArray bytes = serialized(samplePackets());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::vector<CPacket> read;
    QVERIFY(CPacket::DeserializePackets(&buffer, read, Type));
    QVERIFY(read == samplePackets());
}

void TestPackets::refusesDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = serialized(samplePackets());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("magic only") << good.left(3);
    QTest::newRow("other magic") << QByteArray("\x12\x01\x19\x15\x00", 5);
    QTest::newRow("other file type") << QByteArray("\x12\x01\x18\x12\x00", 5);
    // Five header bytes followed by two of the first size field.
    QTest::newRow("cut inside a size") << good.left(7);
    // The header, the 4-byte size, then 2 of the 4 type bytes.
    QTest::newRow("cut inside a type") << good.left(11);
    QTest::newRow("cut inside the bytes") << good.left(good.size() - 1);
    QByteArray tooShort = serialized({CPacket(1, QByteArray("x"))});
    tooShort[5] = 3; // a size below the type field
    QTest::newRow("size below the type field") << tooShort;
    QByteArray beyond = serialized({CPacket(1, QByteArray("x"))});
    beyond[7] = '\x01'; // claims 64 KiB more than the file holds
    QTest::newRow("size beyond the file") << beyond;
    QByteArray absurd = serialized({CPacket(1, QByteArray("x"))});
    // Byte 8 is the top byte of the little-endian size, so the size claims far more than any file
    // holds.
    absurd[8] = '\x7f';
    QTest::newRow("absurd size") << absurd;
}

void TestPackets::refusesDamagedFiles()
{
    QFETCH(QByteArray, bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The vector starts with a packet in it, so the check that it is empty proves that a refused
    // file clears its output.
    std::vector<CPacket> read{CPacket(9, QByteArray("left over"))};
    QVERIFY(!CPacket::DeserializePackets(&buffer, read, Type));
    QVERIFY(read.empty());
}

void TestPackets::keepsWholePacketsBeforeDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("cutShort");
    const QByteArray good = serialized(samplePackets());
    const int count = int(samplePackets().size());
    QTest::newRow("whole file") << good << count << false;
    QTest::newRow("cut inside the last bytes") << good.left(good.size() - 1) << count - 1 << true;
    QTest::newRow("cut inside a size") << good.left(7) << 0 << true;
    QByteArray beyond = serialized({CPacket(1, QByteArray("x")), CPacket(2, QByteArray("y"))});
    // The header (5) plus the first packet (4 size + 4 type + 1 byte = 9) puts the second size at
    // 14; offset 16 is its third byte.
    beyond[5 + 9 + 2] = '\x01'; // the second packet claims 64 KiB more than the file holds
    QTest::newRow("second size beyond the file") << beyond << 1 << true;
}

void TestPackets::keepsWholePacketsBeforeDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kept);
    QFETCH(bool, cutShort);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::vector<CPacket> read;
    // wasCut starts as the opposite of the expected value, so the comparison proves the call
    // actually writes it.
    bool wasCut = !cutShort;
    QVERIFY(CPacket::DeserializeCompletePackets(&buffer, read, Type, &wasCut));
    QCOMPARE(int(read.size()), kept);
    QCOMPARE(wasCut, cutShort);
    // Payloads are compared only for the whole file; the cut rows check just the count.
    for (int i = 0; i < kept && i < int(samplePackets().size()) && !cutShort; ++i)
        QVERIFY(read[size_t(i)] == samplePackets()[size_t(i)]);
    // Another file type or no magic is still refused.
    QByteArray other = bytes;
    // Index 3 is the byte the "other file type" row changes, so the damaged copy has a different
    // file type.
    other[3] = '\x12';
    QBuffer otherBuffer(&other);
    otherBuffer.open(QIODevice::ReadOnly);
    QVERIFY(!CPacket::DeserializeCompletePackets(&otherBuffer, read, Type));
}

void TestPackets::packetListCountsBytes()
{
    Framework::PacketList list;
    list.add(1, QByteArray("abc"));
    list.add(CPacket(2, QByteArray(10, 'x')));
    // The total counts payload bytes only, 3 + 10, and no headers.
    QCOMPARE(list.total(), qint64(13));
    QCOMPARE(int(list.packets().size()), 2);
}

void TestPackets::monitorsReportPercentOfTheirRange()
{
    ProgressRecord record;
    QObject context;
    context.setProperty("record", QVariant::fromValue<void *>(&record));

    CallbackProgressMonitor monitor(&context, recordProgress, alwaysCancelled);
    monitor.setRange(0, 4096);
    // Progress adds to a running value over the 0 to 4096 range, so two steps of 1024 give 25 and
    // then 50 percent.
    monitor.progress(QStringLiteral("a"), 1024);
    monitor.progress(QString(), 1024);
    // progressWithValue sets an absolute value, so 4096 gives 100 percent.
    monitor.progressWithValue(QStringLiteral("b"), 4096);
    QCOMPARE(record.texts, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    QCOMPARE(record.percents, (QList<double>{25.0, 50.0, 100.0}));
    QVERIFY(monitor.isCancelled());

    // An empty range, where the start equals the end, reports 0 percent.
    monitor.setRange(10, 10);
    monitor.progressWithValue(QString(), 10);
    QCOMPARE(record.percents.last(), 0.0);

    // A monitor without callbacks is not cancelled until setCancelled is called; the adapter takes
    // progress without reporting a cancel.
    ProgressMonitor silent;
    QVERIFY(!silent.isCancelled());
    silent.setCancelled(true);
    QVERIFY(silent.isCancelled());
    DeviceCallbackAdapter nothing;
    nothing.progress(QStringLiteral("ignored"), 5);
    QVERIFY(!nothing.isCancelled());
}

QTEST_APPLESS_MAIN(TestPackets)
#include "tst_packets.moc"
