// Tests the HubMeter link against the simulated head unit, in real time with short port
// time-outs: through the simulated D2XX library (the USB cradle) and through the simulated
// serial-port provider (the RS232 cradle, echoing, and a serial link that does not echo).
#include "HubMeterTestSupport.h"
#include "SimulatedUnit.h"
#include "hubmeter/HubMeterMemory.h"
#include "hubmeter/HubMeterModel.h"

#include "HubMeter.h"

#include "FTD2XXIODevice.h"
#include "ICommProvider.h"
#include "PluginLoader.h"
#include "ProgressMonitor.h"
#include "SimD2xxControl.h"
#include "ioutil.h"

#include <QBuffer>
#include <QLibrary>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

using namespace hubmeter;
using namespace hubmeter::test;
using Sim::HubMeterMemory;

namespace {

// Long enough for a busy machine, short enough that time-outs cost little.
constexpr int TimeoutMs = 100;

// Each value selects how openUnit reaches the simulated unit: UsbCradle through the simulated D2XX
// adapter at index 0, the other two through the serial-port provider. Rs232Cradle also adds
// ";echo=1" to the unit's options. Data rows hold the value as an int and tests cast it back.
enum Transport { UsbCradle, Rs232Cradle, PlainSerial };

// Keeps every report; calls onReport after each, which may cancel.
class RecordingMonitor : public ProgressMonitor
{
public:
    // Every report text, in the order reported; tests compare it whole against an expected list or
    // count entries in it.
    QStringList texts;
    // Runs after the text is appended, so a handler that calls setCancelled already sees its own
    // report in texts.
    std::function<void(RecordingMonitor &, const QString &)> onReport;

protected:
    // The progress value passed in is not kept here; tests read it back through value() and
    // maximum().
    void report(const QString &text, double) override
    {
        texts.append(text);
        if (onReport)
            onReport(*this, text);
    }
};

// One plan feeds both HubMeterMemory::generate, which gives the expected bytes, and planOptions,
// which configures the unit. Using the same plan for both keeps the two in step.
Sim::HubMeterMemoryPlan plan(quint8 format, int rides, int records)
{
    Sim::HubMeterMemoryPlan result;
    result.formatCode = format;
    result.rides = rides;
    result.recordsPerRide = records;
    return result;
}

// The format is written in hex with no prefix. For example, plan(0x81, 2, 400) gives
// "format=81;rides=2;records=400".
QString planOptions(const Sim::HubMeterMemoryPlan &plan)
{
    return QStringLiteral("format=%1;rides=%2;records=%3")
        .arg(plan.formatCode, 0, 16)
        .arg(plan.rides)
        .arg(plan.recordsPerRide);
}

// Reads the byte as signed so that expected checksum lines match the logged form. For example, a
// byte of 0xFF gives "-1" rather than "255".
QString signedByte(char byte)
{
    return QString::number(qint8(byte));
}

// The unit's answer bytes that come before the stream header: the version line "VER 2.30" CR
// LF for the download, after the probe's line on a port other than the USB cradle, with the
// echoes of both "V" and of "D" on the RS232 cradle.
int bytesBeforeHeader(Transport transport)
{
    // The plain serial count, 20, is two 10-byte version lines. The RS232 cradle adds its three
    // echoed bytes on top. PlainSerial breaks out of the switch to the final return.
    switch (transport) {
    case UsbCradle:
        return 10;
    case Rs232Cradle:
        return 23;
    case PlainSerial:
        break;
    }
    return 20;
}

} // namespace

// Needed so that IOException::Kind can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(IOException::Kind)

class TestHubMeterLink : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any row. It resolves the call-log functions from the simulated ftd2xx
    // library and loads the provider plugin. Every later test relies on both.
    void initTestCase();
    // Gives each row a fresh LogCapture, so deviceMessages() holds only that row's messages.
    void init();
    // Clears the simulated unit so that options and faults from one row do not carry into the
    // next.
    void cleanup();

    // QtTest runs each _data function to build the rows, then runs the matching test once for each
    // row.
    void downloadsTheRideMemory_data();
    void downloadsTheRideMemory();
    void asksAgainForBadBlocks_data();
    void asksAgainForBadBlocks();
    void fiveFailuresEndTheDownload_data();
    void fiveFailuresEndTheDownload();
    void cancelledMonitorEndsTheDownload();
    void failedStartsThrow_data();
    void failedStartsThrow();
    void failingPortEndsTheDownload_data();
    void failingPortEndsTheDownload();
    void probesForTheEcho_data();
    void probesForTheEcho();
    void erasesTheRides_data();
    void erasesTheRides();

private:
    // Adds one row per transport, with the tag appended to the row name. The caller must already
    // have added the int "transport" column.
    void addTransports(const char *tag = "");
    // The port to the configured unit, open; null after a failure message.
    std::unique_ptr<QIODevice> openUnit(Transport transport, const QString &options,
                                        const QString &faults = QString());
    // The command bytes the host wrote to the simulated adapter since the last open.
    QByteArray adapterCommands() const;

    // Opens the simulated serial port for the RS232 cradle and plain serial rows.
    ICommProvider *m_provider = nullptr;
    // Returns the simulated driver's call log as text; adapterCommands parses it.
    SimD2xx::CallLogFn m_callLog = nullptr;
    // Called in openUnit, so the call log covers only what happened since that open.
    SimD2xx::ClearCallLogFn m_clearCallLog = nullptr;
    // Recreated in init and dropped in cleanup.
    std::unique_ptr<LogCapture> m_log;
};

void TestHubMeterLink::initTestCase()
{
    QVERIFY2(FTD2XXIODevice::isAvailable(), "the simulated libftd2xx.so is not on the path");
    // Loads the same simulated library that FTD2XXIODevice uses, so the resolved functions see its
    // calls.
    QLibrary driver(QStringLiteral("ftd2xx"));
    QVERIFY(driver.load());
    m_callLog = reinterpret_cast<SimD2xx::CallLogFn>(driver.resolve(SimD2xx::CallLogName));
    m_clearCallLog =
        reinterpret_cast<SimD2xx::ClearCallLogFn>(driver.resolve(SimD2xx::ClearCallLogName));
    // Both must be present, because openUnit and adapterCommands call them without a null check.
    QVERIFY(m_callLog && m_clearCallLog);

    QObject *root = PluginLoader::instance()->loadPlugin(QStringLiteral(LOGBRIDGE_SIM_PROVIDER));
    QVERIFY2(root, LOGBRIDGE_SIM_PROVIDER);
    // The cast gives null if the loaded plugin does not implement ICommProvider.
    m_provider = qobject_cast<ICommProvider *>(root);
    QVERIFY(m_provider);
    // Every non-USB row opens SimulatedPortId, so its presence and name are checked here once.
    QVERIFY(m_provider->portIds().contains(SimulatedPortId));
    QCOMPARE(m_provider->portName(SimulatedPortId), SimulatedPortName);
}

void TestHubMeterLink::init()
{
    m_log = std::make_unique<LogCapture>();
}

void TestHubMeterLink::cleanup()
{
    m_log.reset();
    testsupport::clearSimulatedUnit();
}

void TestHubMeterLink::addTransports(const char *tag)
{
    QTest::newRow(qPrintable(QStringLiteral("USB cradle%1").arg(QLatin1String(tag))))
        << int(UsbCradle);
    QTest::newRow(qPrintable(QStringLiteral("RS232 cradle%1").arg(QLatin1String(tag))))
        << int(Rs232Cradle);
    QTest::newRow(qPrintable(QStringLiteral("plain serial%1").arg(QLatin1String(tag))))
        << int(PlainSerial);
}

std::unique_ptr<QIODevice> TestHubMeterLink::openUnit(Transport transport, const QString &options,
                                                      const QString &faults)
{
    // Plain serial goes through the same provider but gets no echo option. That option is the only
    // thing that sets it apart from the RS232 cradle. Example:
    // "format=81;rides=2;records=400;echo=1".
    QString all = options;
    if (transport == Rs232Cradle)
        all += QStringLiteral(";echo=1");
    // The unit is configured before the port is opened, so it behaves as asked from the first
    // byte.
    configureUnit(all, faults);
    m_clearCallLog();
    // Both port kinds get the same link settings, built with the short TimeoutMs.
    const SerialSettings settings = HubMeter::linkSettings(TimeoutMs);
    std::unique_ptr<QIODevice> port;
    if (transport == UsbCradle)
        port = std::make_unique<FTD2XXIODevice>(0, settings);
    else
        port.reset(m_provider->openPort(SimulatedPortId, settings));
    // Unbuffered keeps QIODevice from holding read-ahead bytes of its own. On failure the warning
    // is printed and null returned, so the caller's QVERIFY(port) fails.
    if (!port || !port->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        qWarning() << "cannot open the simulated unit" << (port ? port->errorString() : QString());
        return nullptr;
    }
    return port;
}

QByteArray TestHubMeterLink::adapterCommands() const
{
    // Matches each line, made possible by MultilineOption, that records an FT_Write returning 0.
    // It captures the hex dump between the brackets. The regex is static so it is compiled once.
    static const QRegularExpression write(QStringLiteral("^FT_Write \\[([0-9a-f ]*)\\] -> 0"),
                                          QRegularExpression::MultilineOption);
    QByteArray commands;
    QRegularExpressionMatchIterator it = write.globalMatch(QString::fromLatin1(m_callLog()));
    // fromHex skips the spaces between the hex digits. For example, "FT_Write [56] -> 0" adds the
    // single byte 'V'.
    while (it.hasNext())
        commands += QByteArray::fromHex(it.next().captured(1).toLatin1());
    return commands;
}

// Rows cover several format codes and ride counts, including zero rides, where the memory holds no
// ride data.
void TestHubMeterLink::downloadsTheRideMemory_data()
{
    QTest::addColumn<int>("transport");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rides");
    QTest::newRow("USB cradle, 0x81") << int(UsbCradle) << 0x81 << 2;
    QTest::newRow("USB cradle, 0x70") << int(UsbCradle) << 0x70 << 1;
    QTest::newRow("RS232 cradle, 0x63") << int(Rs232Cradle) << 0x63 << 2;
    QTest::newRow("RS232 cradle, 0x80") << int(Rs232Cradle) << 0x80 << 1;
    QTest::newRow("plain serial, 0x64") << int(PlainSerial) << 0x64 << 3;
    QTest::newRow("USB cradle, empty memory") << int(UsbCradle) << 0x81 << 0;
    QTest::newRow("RS232 cradle, empty memory") << int(Rs232Cradle) << 0x63 << 0;
}

void TestHubMeterLink::downloadsTheRideMemory()
{
    QFETCH(int, transport);
    QFETCH(int, format);
    QFETCH(int, rides);
    // Each ride gets 400 records; the number of 256-sample blocks follows from the plan.
    const Sim::HubMeterMemoryPlan rideMemory = plan(quint8(format), rides, 400);
    const HubMeterMemory memory = HubMeterMemory::generate(rideMemory);
    const std::unique_ptr<QIODevice> port = openUnit(Transport(transport), planOptions(rideMemory));
    QVERIFY(port);

    // The second argument is true only for the USB cradle.
    HubMeter link(port.get(), transport == UsbCradle);
    // Only the echoing RS232 cradle should be detected as an RS232 device.
    QCOMPARE(link.isRS232Device(), transport == Rs232Cradle);
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    RecordingMonitor monitor;
    monitor.setRange(0, 4096);
    // The returned count must equal the full generated stream, header included.
    QCOMPARE(link.downloadRides(&output, monitor), qint64(memory.stream().size()));
    QCOMPARE(output.data(), memory.stream());
    QVERIFY(!link.endedEarly());

    const QStringList messages = m_log->deviceMessages();
    QVERIFY(messages.contains(QStringLiteral("Downloading HubMeter Version: VER 2.30")));
    QVERIFY(messages.contains(
        QStringLiteral("Downloading: format=0x%1 version=1.0").arg(format, 0, 16)));
    // One ACK is logged for each block that is accepted.
    QCOMPARE(messages.count(QStringLiteral("ACK")), memory.blockCount());
    QCOMPARE(messages.last(), QStringLiteral("Download Complete"));

    // Expected reports are "Connecting to Device", then one "N samples received" line for block =
    // 0..blockCount, then "Download Complete". For 3 blocks that gives 0, 256, 512 and 768
    // samples.
    QStringList reports{QStringLiteral("Connecting to Device")};
    for (int block = 0; block <= memory.blockCount(); ++block)
        reports.append(QStringLiteral("%1 samples received").arg(block * 256));
    reports.append(QStringLiteral("Download Complete"));
    QCOMPARE(monitor.texts, reports);
    // The final progress value is (blockCount + 1) * 256. For 3 blocks that is 1024.
    QCOMPARE(monitor.value(), double((memory.blockCount() + 1) * 256));

    // Only the USB adapter has a call log. It must show "V", "D", then one 'q' per block; 3 blocks
    // give "VDqqqq" minus one, that is "VDqqq".
    if (transport == UsbCradle)
        QCOMPARE(adapterCommands(), "VD" + QByteArray(memory.blockCount(), 'q'));
}

void TestHubMeterLink::asksAgainForBadBlocks_data()
{
    QTest::addColumn<int>("transport");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QByteArray>("commands");

    // Two rides of 350 records give three blocks, which the test itself asserts. Block 1 is the
    // one the checksum fault damages.
    const HubMeterMemory memory = HubMeterMemory::generate(plan(0x81, 2, 350));
    // The expected line gives the read checksum as one more than the calculated one. char
    // arithmetic wraps, and signedByte renders both values signed.
    const char calculated = HubMeterMemory::checksum(memory.block(1));
    const QString checksum = QStringLiteral("Checksum Failed: read=%1 calc=%2")
                                 .arg(signedByte(char(calculated + 1)), signedByte(calculated));
    // The first sending of block 0 lacks 16 bytes: the host gets its rest and checksum short.
    const QString timeout =
        QStringLiteral("Timeout: read %1 bytes").arg(1537 - Sim::HubMeterModel::DroppedBytes);
    // In each command string, the one 'M' stands where the bad sending is asked for again, after
    // the 'q's of the blocks already accepted. A checksum fault on block 1 gives "VDq", "M", "qq";
    // a fault on block 0 puts the 'M' straight after "VD".
    QTest::newRow("USB cradle, checksum")
        << int(UsbCradle) << QStringLiteral("bad-checksum=1") << checksum << QByteArray("VDqMqq");
    QTest::newRow("USB cradle, dropped bytes")
        << int(UsbCradle) << QStringLiteral("drop-bytes=0") << timeout << QByteArray("VDMqqq");
    // Non-USB rows pass empty commands, because only the D2XX adapter logs its writes.
    QTest::newRow("RS232 cradle, checksum")
        << int(Rs232Cradle) << QStringLiteral("bad-checksum=1") << checksum << QByteArray();
    QTest::newRow("RS232 cradle, dropped bytes")
        << int(Rs232Cradle) << QStringLiteral("drop-bytes=0") << timeout << QByteArray();
    QTest::newRow("plain serial, checksum")
        << int(PlainSerial) << QStringLiteral("bad-checksum=1") << checksum << QByteArray();
    // A stray byte before block 1 shifts it; what is left of it is dropped before the resend,
    // so that the block sent again is read from its first byte.
    const QString drained = QStringLiteral("Dropped 1 bytes before the resend");
    // The stray byte costs one resend of block 1, so its command string matches the checksum row.
    QTest::newRow("USB cradle, stray byte")
        << int(UsbCradle) << QStringLiteral("stray-byte=1") << drained << QByteArray("VDqMqq");
    QTest::newRow("RS232 cradle, stray byte")
        << int(Rs232Cradle) << QStringLiteral("stray-byte=1") << drained << QByteArray();
}

void TestHubMeterLink::asksAgainForBadBlocks()
{
    QFETCH(int, transport);
    QFETCH(QString, fault);
    QFETCH(QString, logged);
    QFETCH(QByteArray, commands);
    const Sim::HubMeterMemoryPlan rideMemory = plan(0x81, 2, 350);
    const HubMeterMemory memory = HubMeterMemory::generate(rideMemory);
    // The rows' faults and command strings assume exactly three blocks.
    QCOMPARE(memory.blockCount(), 3);
    const std::unique_ptr<QIODevice> port =
        openUnit(Transport(transport), planOptions(rideMemory) + QLatin1Char(';') + fault);
    QVERIFY(port);

    HubMeter link(port.get(), transport == UsbCradle);
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    RecordingMonitor monitor;
    link.downloadRides(&output, monitor);
    // A single resend recovers the block, so the download does not count as ended early.
    QVERIFY(!link.endedEarly());

    // The bad sending is not written; the block asked for again is, once.
    QCOMPARE(output.data(), memory.stream());
    const QStringList messages = m_log->deviceMessages();
    // The fault hits one sending, so its message appears once.
    QCOMPARE(messages.count(logged), 1);
    // Three ACKs, one per block: the bad sending itself is not acknowledged.
    QCOMPARE(messages.count(QStringLiteral("ACK")), 3);
    QCOMPARE(messages.last(), QStringLiteral("Download Complete"));
    if (!commands.isEmpty())
        QCOMPARE(adapterCommands(), commands);
}

void TestHubMeterLink::fiveFailuresEndTheDownload_data()
{
    QTest::addColumn<int>("transport");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QByteArray>("commands");

    // Two rides of 600 records give more than three blocks, so block 2 is never the last one.
    const HubMeterMemory memory = HubMeterMemory::generate(plan(0x63, 2, 600));
    const char calculated = HubMeterMemory::checksum(memory.block(2));
    const QString checksum = QStringLiteral("Checksum Failed: read=%1 calc=%2")
                                 .arg(signedByte(char(calculated + 1)), signedByte(calculated));
    // The unit is not asked again after a block that never began; a damaged block is asked
    // for again until the fifth bad checksum.
    for (Transport transport : {UsbCradle, Rs232Cradle, PlainSerial}) {
        const char *name = transport == UsbCradle     ? "USB cradle"
                           : transport == Rs232Cradle ? "RS232 cradle"
                                                      : "plain serial";
        // After silence from block 2, "Peek Timeout" is logged five times. The commands end at
        // "VDqq" with no 'M', because a block that never began is not asked for again.
        QTest::addRow("%s, silent", name) << int(transport) << QStringLiteral("silent-from=2")
                                          << QStringLiteral("Peek Timeout") << QByteArray("VDqq");
        // A block that is always damaged shows the two 'q's for blocks 0 and 1, then five 'M's.
        QTest::addRow("%s, damaged block", name)
            << int(transport) << QStringLiteral("always-bad-checksum=2") << checksum
            << QByteArray("VDqqMMMMM");
    }
}

void TestHubMeterLink::fiveFailuresEndTheDownload()
{
    QFETCH(int, transport);
    QFETCH(QString, fault);
    QFETCH(QString, logged);
    QFETCH(QByteArray, commands);
    const Sim::HubMeterMemoryPlan rideMemory = plan(0x63, 2, 600);
    const HubMeterMemory memory = HubMeterMemory::generate(rideMemory);
    QVERIFY(memory.blockCount() > 3);
    const std::unique_ptr<QIODevice> port =
        openUnit(Transport(transport), planOptions(rideMemory) + QLatin1Char(';') + fault);
    QVERIFY(port);

    HubMeter link(port.get(), transport == UsbCradle);
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    RecordingMonitor monitor;
    // A 6-byte header plus two accepted 1536-byte blocks: 6 + 3072 = 3078 bytes.
    QCOMPARE(link.downloadRides(&output, monitor), qint64(6 + 2 * 1536));
    QVERIFY(link.endedEarly());

    // What was accepted stays.
    QCOMPARE(output.data(), memory.header() + memory.block(0) + memory.block(1));
    const QStringList messages = m_log->deviceMessages();
    // Five failures of the given kind are logged before the link gives up.
    QCOMPARE(messages.count(logged), 5);
    QVERIFY(!messages.contains(QStringLiteral("Download Complete")));
    // Command strings are checked only where the D2XX call log exists.
    if (transport == UsbCradle)
        QCOMPARE(adapterCommands(), commands);
}

void TestHubMeterLink::cancelledMonitorEndsTheDownload()
{
    // The memory has more than two blocks, so the cancel happens before the end.
    const Sim::HubMeterMemoryPlan rideMemory = plan(0x81, 2, 600);
    const HubMeterMemory memory = HubMeterMemory::generate(rideMemory);
    const std::unique_ptr<QIODevice> port = openUnit(UsbCradle, planOptions(rideMemory));
    QVERIFY(port);

    HubMeter link(port.get(), true);
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    RecordingMonitor monitor;
    // Sets cancel on the "256 samples received" report. The expected output still holds the header
    // and blocks 0 and 1.
    monitor.onReport = [](RecordingMonitor &self, const QString &text) {
        if (text == QLatin1String("256 samples received"))
            self.setCancelled(true);
    };
    link.downloadRides(&output, monitor);
    QCOMPARE(output.data(), memory.header() + memory.block(0) + memory.block(1));
    // Cancelling is not reported as ending early, and no "Download Complete" is logged.
    QVERIFY(!link.endedEarly());
    QVERIFY(!m_log->deviceMessages().contains(QStringLiteral("Download Complete")));
}

void TestHubMeterLink::failedStartsThrow_data()
{
    QTest::addColumn<int>("transport");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<IOException::Kind>("kind");

    // Short names for the expected exception kinds used in the rows below.
    const auto timeout = IOException::Kind::Timeout;
    const auto ioError = IOException::Kind::IOError;
    const auto badData = IOException::Kind::BadData;
    // A silent unit gives a Timeout exception with the message "Timeout".
    QTest::newRow("USB cradle, silent unit")
        << int(UsbCradle) << QStringLiteral("silent") << QStringLiteral("Timeout") << timeout;
    QTest::newRow("RS232 cradle, silent unit")
        << int(Rs232Cradle) << QStringLiteral("silent") << QStringLiteral("Timeout") << timeout;
    // Corrupts the first header byte, just after the bytes counted by bytesBeforeHeader. On USB
    // that is "corrupt=10".
    QTest::newRow("USB cradle, bad header")
        << int(UsbCradle) << QStringLiteral("corrupt=%1").arg(bytesBeforeHeader(UsbCradle))
        << QStringLiteral("Invalid Header") << badData;
    QTest::newRow("RS232 cradle, bad header")
        << int(Rs232Cradle) << QStringLiteral("corrupt=%1").arg(bytesBeforeHeader(Rs232Cradle))
        << QStringLiteral("Invalid Header") << badData;
    // The USB and plain serial write-failure messages differ by a trailing period, and each row
    // checks its exact text.
    QTest::newRow("USB cradle, write fails")
        << int(UsbCradle) << QStringLiteral("write-fail-after=1")
        << QStringLiteral("Unable to write to device.") << ioError;
    QTest::newRow("plain serial, write stalls")
        << int(PlainSerial) << QStringLiteral("write-stall-after=0")
        << QStringLiteral("Unable to write to device") << ioError;
    // The link breaks two bytes into the header.
    QTest::newRow("USB cradle, unplugged in the header")
        << int(UsbCradle) << QStringLiteral("unplug=%1").arg(bytesBeforeHeader(UsbCradle) + 2)
        << QStringLiteral("Unable to read from device: Unable to read from FTDI adapter 0")
        << ioError;
    // The break comes two bytes into the header, at "unplug=25". The read message carries the
    // simulated port's own error string.
    QTest::newRow("RS232 cradle, unplugged in the header")
        << int(Rs232Cradle) << QStringLiteral("unplug=%1").arg(bytesBeforeHeader(Rs232Cradle) + 2)
        << QStringLiteral("Unable to read from device: The simulated device was unplugged")
        << ioError;
}

void TestHubMeterLink::failedStartsThrow()
{
    QFETCH(int, transport);
    QFETCH(QString, faults);
    QFETCH(QString, logged);
    QFETCH(IOException::Kind, kind);
    // No plan options are given, only faults; the start fails before any ride data is read.
    const std::unique_ptr<QIODevice> port = openUnit(Transport(transport), QString(), faults);
    QVERIFY(port);

    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    RecordingMonitor monitor;
    try {
        // The link is built inside the try, so an IOException from either the constructor or the
        // download is caught.
        HubMeter link(port.get(), transport == UsbCradle);
        link.downloadRides(&output, monitor);
        QFAIL("the download did not throw");
    } catch (const IOException &error) {
        QCOMPARE(error.kind(), kind);
        QCOMPARE(error.message(), logged);
    }
    // The exception message must also be the last device message logged.
    QCOMPARE(m_log->deviceMessages().last(), logged);
    // A failed start writes nothing to the output.
    QCOMPARE(output.data(), QByteArray());
}

void TestHubMeterLink::failingPortEndsTheDownload_data()
{
    QTest::addColumn<int>("transport");
    // An empty tag gives the plain names "USB cradle", "RS232 cradle" and "plain serial".
    addTransports();
}

void TestHubMeterLink::failingPortEndsTheDownload()
{
    QFETCH(int, transport);
    const Sim::HubMeterMemoryPlan rideMemory = plan(0x63, 2, 600);
    const HubMeterMemory memory = HubMeterMemory::generate(rideMemory);
    // More than two blocks, so the break lands inside block 1 with data still to come.
    QVERIFY(memory.blockCount() > 2);
    // The link breaks 100 bytes into the second block (the echo of "q" on the RS232 cradle
    // comes before it).
    const int unplug = bytesBeforeHeader(Transport(transport)) + 6 + 1537 + 100 +
                       (transport == Rs232Cradle ? 1 : 0);
    const std::unique_ptr<QIODevice> port = openUnit(Transport(transport), planOptions(rideMemory),
                                                     QStringLiteral("unplug=%1").arg(unplug));
    QVERIFY(port);

    HubMeter link(port.get(), transport == UsbCradle);
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    RecordingMonitor monitor;
    try {
        link.downloadRides(&output, monitor);
        QFAIL("the download did not throw");
    } catch (const IOException &error) {
        // A broken port must surface as an IOError, not as a timeout or bad data.
        QCOMPARE(error.kind(), IOException::Kind::IOError);
    }

    // What was accepted stays; the dead port is not asked for the block again and again.
    QCOMPARE(output.data(), memory.header() + memory.block(0));
    const QStringList messages = m_log->deviceMessages();
    QVERIFY(messages.last().startsWith(QLatin1String("Unable to read from device: ")));
    // No timeout messages may appear: the broken read must end the download at once, without
    // retries.
    const QStringList timeouts = messages.filter(QStringLiteral("timeout"), Qt::CaseInsensitive);
    QVERIFY2(timeouts.isEmpty(), qPrintable(timeouts.join(QLatin1Char('\n'))));
    // A single 'q' after block 0, and no 'M' asking for block 1 again.
    if (transport == UsbCradle)
        QCOMPARE(adapterCommands(), QByteArray("VDq"));
}

void TestHubMeterLink::probesForTheEcho_data()
{
    QTest::addColumn<int>("transport");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<bool>("echoing");
    QTest::addColumn<QString>("version");
    QTest::newRow("RS232 cradle") << int(Rs232Cradle) << QString() << true
                                  << QStringLiteral("VER 2.30");
    QTest::newRow("plain serial") << int(PlainSerial) << QString() << false
                                  << QStringLiteral("VER 2.30");
    // A silent unit gives no echo and an empty version.
    QTest::newRow("silent") << int(PlainSerial) << QStringLiteral("silent") << false << QString();
    // The USB cradle never echoes: it is not even asked.
    QTest::newRow("USB cradle") << int(UsbCradle) << QString() << false
                                << QStringLiteral("VER 2.30");
}

void TestHubMeterLink::probesForTheEcho()
{
    QFETCH(int, transport);
    QFETCH(QString, faults);
    QFETCH(bool, echoing);
    QFETCH(QString, version);
    const std::unique_ptr<QIODevice> port = openUnit(Transport(transport), QString(), faults);
    QVERIFY(port);

    HubMeter link(port.get(), transport == UsbCradle);
    // Echo detection happens during construction and is read back here.
    QCOMPARE(link.isRS232Device(), echoing);
    // The constructor's last log line records the result of the echo detection.
    QCOMPARE(m_log->deviceMessages().last(),
             QStringLiteral("Creating new HubMeter object: isRS232Device=%1").arg(echoing ? 1 : 0));
    // With a silent unit, the first five messages count the retry allowance down from 5 to 1.
    if (!faults.isEmpty()) {
        QStringList retries;
        for (int allowance = 5; allowance > 0; --allowance)
            retries.append(QStringLiteral("Timeout waiting for response. retry=%1").arg(allowance));
        QCOMPARE(m_log->deviceMessages().mid(0, 5), retries);
    }
    // On a silent unit the version read yields an empty string.
    QCOMPARE(link.readVersion(), version);
    // Construction and readVersion together write only "V" to the USB adapter, so no echo probe
    // goes out on USB.
    if (transport == UsbCradle)
        QCOMPARE(adapterCommands(), QByteArray("V"));
}

void TestHubMeterLink::erasesTheRides_data()
{
    QTest::addColumn<int>("transport");
    QTest::addColumn<bool>("confirms");
    QTest::newRow("USB cradle, confirmed") << int(UsbCradle) << true;
    QTest::newRow("RS232 cradle, confirmed") << int(Rs232Cradle) << true;
    QTest::newRow("plain serial, confirmed") << int(PlainSerial) << true;
    QTest::newRow("USB cradle, no final q") << int(UsbCradle) << false;
    QTest::newRow("RS232 cradle, no final q") << int(Rs232Cradle) << false;
}

void TestHubMeterLink::erasesTheRides()
{
    QFETCH(int, transport);
    // confirms sets erase-confirm; erase-ms of 5 * TimeoutMs (500 ms) is how long the unit takes
    // to erase.
    QFETCH(bool, confirms);
    // The unit takes five read time-outs to erase, well within the ten the host allows.
    const std::unique_ptr<QIODevice> port = openUnit(
        Transport(transport),
        QStringLiteral("erase-ms=%1;erase-confirm=%2").arg(5 * TimeoutMs).arg(confirms ? 1 : 0));
    QVERIFY(port);

    HubMeter link(port.get(), transport == UsbCradle);
    RecordingMonitor monitor;
    bool thrown = false;
    try {
        // Without the final confirmation, eraseRides throws a Timeout.
        link.eraseRides(monitor);
    } catch (const IOException &error) {
        thrown = true;
        QCOMPARE(error.kind(), IOException::Kind::Timeout);
    }
    QCOMPARE(thrown, !confirms);
    // The erase sets the monitor's range so that ten steps fill it.
    QCOMPARE(monitor.maximum(), 10.0);
    const int reports = monitor.texts.count(QStringLiteral("Erasing Ride Data, please wait..."));
    // Every report is the same erase message; no other text may appear.
    QCOMPARE(reports, monitor.texts.size());
    if (confirms)
        QVERIFY2(reports >= 2 && reports < 10, qPrintable(QString::number(reports)));
    else
        QCOMPARE(reports, 10);
    // Each report advances the progress value by one.
    QCOMPARE(monitor.value(), double(reports));
    if (transport == UsbCradle)
        QCOMPARE(adapterCommands(), QByteArray("EG"));
}

// Builds main() on a non-GUI application. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestHubMeterLink)
#include "tst_hubmeterlink.moc"
