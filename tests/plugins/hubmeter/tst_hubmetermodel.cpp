// Tests the simulated HubMeter head unit on a manual clock: its version line and echo, the block
// stream with checksums and resends, erasing, its faults, replayed captures and its options.
#include "ModelRegistry.h"
#include "SimClock.h"
#include "SimConfig.h"
#include "SimLink.h"
#include "hubmeter/HubMeterMemory.h"
#include "hubmeter/HubMeterModel.h"

#include "ParseRides.h"

#include "CSdxWorkout.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Sim;

namespace {

// The unit sends this line ending once the last block is gone, and it is all that "D" brings back
// after an erase.
const QByteArray Crlf("\r\n");

// Builds a unit through the registry from an options string such as "rides=2;records=300" and an
// optional scenario file. If parsing fails the test only warns, and the unit is still requested.
// When the caller passes error, the registry's reason goes there and a null unit is not warned
// about; the refusal tests rely on that.
std::unique_ptr<DeviceModel> createUnit(const QString &options, const QString &scenario = {},
                                        QString *error = nullptr)
{
    SimConfig config;
    config.model = QStringLiteral("hubmeter");
    config.scenarioPath = scenario;
    QString reason;
    if (!SimConfig::parseOptions(options, &config.options, &reason))
        qWarning() << "bad options in the test:" << reason;
    // The reason is shared by both steps, so create may overwrite what parseOptions wrote.
    std::unique_ptr<DeviceModel> unit = ModelRegistry::instance().create(config, &reason);
    if (error)
        *error = reason;
    else if (!unit)
        qWarning() << "cannot create the unit:" << reason;
    return unit;
}

// The host's side of a link to the unit, on a clock that only moves when someone waits.
class Host
{
public:
    // The link keeps m_clock, which is declared before m_link and so is built first. It gets a
    // default FaultPlan, so every fault in these tests comes from the unit's own options.
    explicit Host(std::unique_ptr<DeviceModel> unit)
        : m_link(std::move(unit), FaultPlan(), m_clock)
    {
    }

    // Only writes; the unit's answer waits in the link until receive collects it.
    void send(const QByteArray &bytes) { m_link.write(bytes.constData(), bytes.size()); }
    // Everything that arrives within the time.
    QByteArray receive(int timeoutMs = 10)
    {
        // A 64 KiB buffer holds many 1537-byte blocks at once. The read waits up to timeoutMs, and
        // that wait is the only thing that moves the manual clock.
        QByteArray bytes(64 * 1024, '\0');
        const qint64 count = m_link.read(bytes.data(), bytes.size(), timeoutMs);
        // A negative count from a failed read leaves an empty array instead of a negative length.
        bytes.truncate(int(qMax<qint64>(count, 0)));
        return bytes;
    }
    qint64 nowMs() const { return m_clock.nowMs(); }

private:
    // Must stay declared above m_link, whose constructor is given this clock.
    ManualClock m_clock;
    SimLink m_link;
};

// The expected bytes are built the way the unit sends them, each block followed by its checksum,
// instead of being written out by hand.
QByteArray withChecksum(const QByteArray &block)
{
    return block + HubMeterMemory::checksum(block);
}

// Sets only the format and the ride sizes; every other plan field keeps its default.
HubMeterMemoryPlan plan(quint8 format, int rides, int records)
{
    HubMeterMemoryPlan result;
    result.formatCode = format;
    result.rides = rides;
    result.recordsPerRide = records;
    return result;
}

} // namespace

class TestHubMeterModel : public QObject
{
    Q_OBJECT

private slots:
    void answersTheVersionLine_data();
    void answersTheVersionLine();
    void streamsBlocksUntilTheEndMarker();
    void generatedRidesDecode_data();
    void generatedRidesDecode();
    void faultsHitTheFirstSendingOnly_data();
    void faultsHitTheFirstSendingOnly();
    void erasesTheMemory_data();
    void erasesTheMemory();
    void replaysACapture();
    void refusesBadOptions_data();
    void refusesBadOptions();
};

// With no options the plain line comes back. echo=1 puts the echoed "V" in front, and version=
// replaces the text of the line.
void TestHubMeterModel::answersTheVersionLine_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("USB cradle") << QString() << QByteArray("VER 2.30\r\n");
    QTest::newRow("RS232 cradle echoes") << QStringLiteral("echo=1") << QByteArray("VVER 2.30\r\n");
    QTest::newRow("own version") << QStringLiteral("version=VER 1.07")
                                 << QByteArray("VER 1.07\r\n");
}

void TestHubMeterModel::answersTheVersionLine()
{
    QFETCH(QString, options);
    QFETCH(QByteArray, reply);
    Host host(createUnit(options));
    host.send("V");
    QCOMPARE(host.receive(), reply);
    // Bytes that are no command get no answer but their echo.
    host.send("x");
    QCOMPARE(host.receive(), options.contains(QLatin1String("echo")) ? QByteArray("x") : "");
}

// "D" sends the header and block 0, "M" sends the current block again, and each "q" moves on one
// block. After block 2, "q" gets only CR LF.
void TestHubMeterModel::streamsBlocksUntilTheEndMarker()
{
    // The memory is generated from the same plan the options describe, so its blocks are exactly
    // what the unit should send.
    const HubMeterMemory memory = HubMeterMemory::generate(plan(0x81, 2, 300));
    QCOMPARE(memory.blockCount(), 3); // 2 x 303 records of 6 bytes, padded to whole blocks
    Host host(createUnit(QStringLiteral("rides=2;records=300")));

    host.send("D");
    QCOMPARE(host.receive(), memory.header() + withChecksum(memory.block(0)));
    // "M" sends block 0 again and does not move on; the following "q" still gets block 1.
    host.send("M");
    QCOMPARE(host.receive(), withChecksum(memory.block(0)));
    host.send("q");
    QCOMPARE(host.receive(), withChecksum(memory.block(1)));
    host.send("q");
    QCOMPARE(host.receive(), withChecksum(memory.block(2)));
    host.send("q");
    QCOMPARE(host.receive(), Crlf);
    // Once the stream ended, "q" and "M" mean nothing; "D" starts it again.
    host.send("qM");
    QCOMPARE(host.receive(), QByteArray());
    // Starting again resets the unit's place to the header and block 0.
    host.send("D");
    QCOMPARE(host.receive(), memory.header() + withChecksum(memory.block(0)));
}

// Each row pairs a format code with the seconds per record the decoded duration must show: 100
// records last 126 s at 1.26 and 100 s at 1.0.
void TestHubMeterModel::generatedRidesDecode_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("interval");
    QTest::newRow("0x63") << 0x63 << 1.26;
    QTest::newRow("0x64") << 0x64 << 1.26;
    QTest::newRow("0x70") << 0x70 << 1.26;
    QTest::newRow("0x80") << 0x80 << 1.0;
    QTest::newRow("0x81") << 0x81 << 1.0;
}

// Decodes the generated stream with the program's own parser, with no link, so the generator and
// the decoder are checked against each other.
void TestHubMeterModel::generatedRidesDecode()
{
    QFETCH(int, format);
    QFETCH(double, interval);
    const HubMeterMemoryPlan rides = plan(quint8(format), 3, 100);
    QBuffer stream;
    stream.setData(HubMeterMemory::generate(rides).stream());
    QVERIFY(stream.open(QIODevice::ReadOnly));
    hubmeter::Workouts workouts;
    QString error;
    QVERIFY2(hubmeter::tryParseRides(&stream, 3600, nullptr, workouts, error), qPrintable(error));

    // One workout a ride, each with its two intervals; the padding adds no sample.
    QCOMPARE(int(workouts.size()), 3);
    for (int ride = 0; ride < 3; ++ride) {
        const CSdxWorkout &workout = *workouts[size_t(ride)];
        // Each workout starts at the time the generator gives its ride.
        QCOMPARE(workout.time(), HubMeterMemory::rideStart(rides, ride));
        QCOMPARE(workout.SamplesCount(), 100);
        QCOMPARE(workout.Segments().size(), 2);
        QVERIFY(qAbs(workout.duration() - 100 * interval) < 1e-3);
        const CSdxSample &sample = workout.SampleAt(7);
        // These values mean the generator counts cadence up from 85 and heart rate up from 130,
        // one per record, so record 7 gives 92 and 137.
        QCOMPARE(sample.Value(2), float(85 + 7));             // cadence
        QCOMPARE(sample.Value(1), float(130 + 7));            // heart rate
        QVERIFY(sample.Value(0) > 0);                         // power
        QVERIFY(sample.Value(3) > 5 && sample.Value(3) < 20); // speed in m/s
    }
}

// The value 1 aims each fault at block 1, the answer to the first "q". firstSize is what that
// sending holds: 1537 bytes with a wrong checksum, 1537 less DroppedBytes, or nothing at all.
void TestHubMeterModel::faultsHitTheFirstSendingOnly_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("firstSize");
    QTest::addColumn<bool>("firstChecksumRight");
    QTest::newRow("bad checksum") << QStringLiteral("bad-checksum=1") << 1537 << false;
    QTest::newRow("dropped bytes")
        << QStringLiteral("drop-bytes=1") << 1537 - HubMeterModel::DroppedBytes << false;
    QTest::newRow("silent") << QStringLiteral("silent-from=1") << 0 << false;
}

// Block 0 arrives untouched. Only the first sending of block 1 is faulted, and "M" then gets it
// whole, except under silent-from, after which the unit answers nothing.
void TestHubMeterModel::faultsHitTheFirstSendingOnly()
{
    QFETCH(QString, fault);
    QFETCH(int, firstSize);
    QFETCH(bool, firstChecksumRight);
    const HubMeterMemory memory = HubMeterMemory::generate(plan(0x81, 2, 300));
    Host host(createUnit(QStringLiteral("rides=2;records=300;") + fault));

    host.send("D");
    QCOMPARE(host.receive(), memory.header() + withChecksum(memory.block(0)));
    host.send("q");
    const QByteArray first = host.receive();
    QCOMPARE(first.size(), firstSize);
    QCOMPARE(first == withChecksum(memory.block(1)), firstChecksumRight);
    host.send("M");
    const QByteArray again = host.receive();
    if (fault.startsWith(QLatin1String("silent")))
        QCOMPARE(again, QByteArray());
    else
        QCOMPARE(again, withChecksum(memory.block(1)));
}

void TestHubMeterModel::erasesTheMemory_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QByteArray>("echo");
    QTest::addColumn<QByteArray>("confirmation");
    // "q" is the unit's confirmation that the erase finished.
    QTest::newRow("USB cradle") << QString() << QByteArray() << QByteArray("q");
    QTest::newRow("RS232 cradle") << QStringLiteral("echo=1") << QByteArray("EG")
                                  << QByteArray("q");
    QTest::newRow("never confirms")
        << QStringLiteral("erase-confirm=0") << QByteArray() << QByteArray();
}

// With erase-ms=3000 the erase lasts 3000 ms on the manual clock. receive(2900) ends before that
// and can hold only echoes; receive(200) ends at 3100 ms and catches the confirmation.
void TestHubMeterModel::erasesTheMemory()
{
    QFETCH(QString, options);
    QFETCH(QByteArray, echo);
    QFETCH(QByteArray, confirmation);
    Host host(createUnit(QStringLiteral("erase-ms=3000;") + options));

    // "G" without "E" before it erases nothing.
    host.send("G");
    host.send("EG");
    // On the echoing cradle, the lone "G" and then "EG" are both echoed, giving "GEG".
    QCOMPARE(host.receive(2900), echo.isEmpty() ? QByteArray() : "G" + echo);
    QCOMPARE(host.receive(200), confirmation);
    // The clock moved only because the two receives waited: 2900 + 200 ms passes the 3000 ms
    // erase.
    QVERIFY(host.nowMs() >= 3000);

    host.send("D");
    const QByteArray afterwards = host.receive();
    QCOMPARE(afterwards.right(2), Crlf);
    // echo.size() / 2 is 1 on the echoing cradle (the echoed "D") and 0 otherwise. Add the 6-byte
    // header and CR LF, and no block is left.
    QCOMPARE(afterwards.size(), echo.size() / 2 + 6 + 2);
}

// A capture file takes the place of the generated memory: 50 records of format 0x64, cut 4 bytes
// into the next.
void TestHubMeterModel::replaysACapture()
{
    const HubMeterMemory generated = HubMeterMemory::generate(plan(0x64, 1, 50));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Returns the written file's path, or an empty string if writing failed. The unit then gets no
    // usable scenario, and the test fails at creation.
    const auto write = [&folder](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                   ? file.fileName()
                   : QString();
    };
    // A raw file and a bare stream both serve; the trailing partial record is padded.
    const QByteArray stream = generated.header() + generated.block(0).left(50 * 6 + 4);
    // The same stream is served with the raw-file prefix and without it.
    for (const QString &path :
         {write(QStringLiteral("ride.raw"), QByteArray::fromHex("1201180300") + stream),
          write(QStringLiteral("ride.bin"), stream)}) {
        Host host(createUnit(QString(), path));
        host.send("D");
        const QByteArray served = host.receive();
        QCOMPARE(served.left(6), generated.header());
        // The unit still serves a full checksummed block of 1537 bytes after the header, although
        // the capture held only 304 bytes of it.
        QCOMPARE(served.size(), 6 + 1537);
        // The captured bytes come back unchanged at the start of the block; everything after them
        // is padding.
        QCOMPARE(served.mid(6, 50 * 6 + 4), stream.mid(6));
    }

    QString error;
    // Text that is neither form makes create fail, and the reason names the forms that are
    // accepted.
    QVERIFY(!createUnit(QString(), write(QStringLiteral("other.raw"), "not a ride"), &error));
    QVERIFY2(error.contains(QLatin1String("neither a HubMeter download stream")),
             qPrintable(error));
}

// Each row pairs a bad option with a word the error must contain. Every error must also start with
// "hubmeter:".
void TestHubMeterModel::refusesBadOptions_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown") << QStringLiteral("colour=red") << QStringLiteral("unknown option");
    QTest::newRow("format") << QStringLiteral("format=xyz") << QStringLiteral("hex byte");
    QTest::newRow("rides") << QStringLiteral("rides=-1") << QStringLiteral("rides");
    QTest::newRow("echo") << QStringLiteral("echo=2") << QStringLiteral("0 or 1");
    QTest::newRow("blocks") << QStringLiteral("bad-checksum=x") << QStringLiteral("bad-checksum");
}

void TestHubMeterModel::refusesBadOptions()
{
    QFETCH(QString, options);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!createUnit(options, QString(), &error));
    QVERIFY2(error.startsWith(QLatin1String("hubmeter:")) && error.contains(reason),
             qPrintable(error));
}

QTEST_GUILESS_MAIN(TestHubMeterModel)
#include "tst_hubmetermodel.moc"
