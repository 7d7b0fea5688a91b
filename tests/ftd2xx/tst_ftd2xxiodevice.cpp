// Tests FTD2XXIODevice against the simulated D2XX library, which the test's library path puts
// in the place of the real one: the calls it makes, their order and arguments, its failures
// and its log lines.
#include "FTD2XXIODevice.h"
#include "LogCapture.h"
#include "SimD2xxControl.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(SerialSettings)

namespace {
// The simulated library reads these variables to inject faults and to pick how it behaves, so each
// test sets them before constructing a device.
const char FaultsVariable[] = "LOGBRIDGE_SIM_FAULTS";
const char ModelVariable[] = "LOGBRIDGE_SIM_MODEL";
// Keeps each time-out wait short so the time-out tests run quickly.
constexpr int ShortTimeoutMs = 100;

// Uses the default settings except for a 100 ms time-out.
SerialSettings testSettings()
{
    SerialSettings settings;
    settings.timeoutMs = ShortTimeoutMs;
    return settings;
}

// The driver version in the expected line comes from the simulator's constant.
QString openedLine()
{
    return QStringLiteral("Opened device: device=0, driver_version=%1").arg(SimD2xx::DriverVersion);
}
} // namespace

class TestFtd2xxIODevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void libraryVersionIsLogged_data();
    void libraryVersionIsLogged();
    void openAndCloseMakeTheirCallsInOrder();
    void settingsAreTranslated_data();
    void settingsAreTranslated();
    void openFailures_data();
    void openFailures();
    void openingAnOpenDeviceFails();
    void closeFailureKeepsTheHandle();
    void bytesMakeTheRoundTrip();
    void readsTimeOut();
    void partialWrites_data();
    void partialWrites();
    void unpluggedAdapterFailsReads();
    void closedDeviceCallsNothing();

private:
    QStringList callLog() const;
    QStringList callsNamed(const QString &name) const;

    // This loads the same library name the device uses, so the simulator's extra entry points can
    // be resolved from it.
    QLibrary m_driver{QStringLiteral("ftd2xx")};
    // These entry points read and clear the simulator's call log. They stay null until
    // initTestCase() resolves them.
    SimD2xx::CallLogFn m_callLog = nullptr;
    SimD2xx::ClearCallLogFn m_clearCallLog = nullptr;
};

void TestFtd2xxIODevice::initTestCase()
{
    QVERIFY(FTD2XXIODevice::isAvailable());
    // The same library the device loads; only the simulated one has these entry points.
    QVERIFY2(m_driver.load(), qPrintable(m_driver.errorString()));
    m_callLog = reinterpret_cast<SimD2xx::CallLogFn>(m_driver.resolve(SimD2xx::CallLogName));
    m_clearCallLog =
        reinterpret_cast<SimD2xx::ClearCallLogFn>(m_driver.resolve(SimD2xx::ClearCallLogName));
    QVERIFY2(m_callLog && m_clearCallLog, "the loaded ftd2xx library is not the simulated one");
}

void TestFtd2xxIODevice::init()
{
    qunsetenv(FaultsVariable);
    // Every test starts with no faults, with the "echo" model (bytes written come back on read)
    // and with an empty call log.
    qputenv(ModelVariable, "echo");
    m_clearCallLog();
}

void TestFtd2xxIODevice::cleanup()
{
    qunsetenv(FaultsVariable);
    qunsetenv(ModelVariable);
}

QStringList TestFtd2xxIODevice::callLog() const
{
    // The call log is one call per line, written as "name arguments -> status", with the bytes
    // read or written in brackets after it.
    return QString::fromUtf8(m_callLog()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TestFtd2xxIODevice::callsNamed(const QString &name) const
{
    QStringList calls;
    for (const QString &call : callLog()) {
        // The name must be followed by a space, so a prefix of a longer call name does not match.
        if (call.startsWith(name + QLatin1Char(' ')))
            calls.append(call);
    }
    return calls;
}

void TestFtd2xxIODevice::libraryVersionIsLogged_data()
{
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<QString>("line");
    QTest::newRow("known")
        << QByteArray() << QStringLiteral("D2XX Library Version: %1").arg(SimD2xx::LibraryVersion);
    // When the version query fails, a fallback line is logged in place of the version.
    QTest::newRow("failing") << QByteArray("fail=FT_GetLibraryVersion")
                             << QStringLiteral("Unable to Determine D2XX LIbrary Version");
}

void TestFtd2xxIODevice::libraryVersionIsLogged()
{
    QFETCH(QByteArray, faults);
    QFETCH(QString, line);
    qputenv(FaultsVariable, faults);
    LogCapture log;
    // Constructing the device is enough to log the library version; no open is needed.
    FTD2XXIODevice device(0, testSettings());
    QCOMPARE(log.messages(), QStringList{line});
    QVERIFY2(log.lines().first().startsWith(QLatin1String("ftd2xx\\FTD2XXIODevice, line ")),
             qPrintable(log.lines().first()));
}

void TestFtd2xxIODevice::openAndCloseMakeTheirCallsInOrder()
{
    SerialSettings settings; // 9600 baud, 8 bits, no parity, one stop bit, 2000 ms
    FTD2XXIODevice device(0, settings);
    // Clears the calls the constructor made, so that only the calls made by open() are compared.
    m_clearCallLog();
    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(device.open(QIODevice::ReadWrite));
    // The adapter gets 200 ms to settle before the first command.
    QVERIFY(timer.elapsed() >= 195);
    QVERIFY(device.isOpen());
    // Only ReadWrite was requested, yet the device opens unbuffered.
    QVERIFY(device.openMode() & QIODevice::Unbuffered);
    // Open runs in this fixed order: open, reset, four settings calls, latency timer, purge, then
    // the driver version query. Both time-outs take the single time-out setting.
    QCOMPARE(callLog(), (QStringList{
                            QStringLiteral("FT_Open 0 -> 0"),
                            QStringLiteral("FT_ResetDevice -> 0"),
                            QStringLiteral("FT_SetBaudRate 9600 -> 0"),
                            QStringLiteral("FT_SetDataCharacteristics 8 0 0 -> 0"),
                            QStringLiteral("FT_SetFlowControl 0x0000 0 0 -> 0"),
                            QStringLiteral("FT_SetTimeouts 2000 2000 -> 0"),
                            QStringLiteral("FT_SetLatencyTimer 10 -> 0"),
                            QStringLiteral("FT_Purge 3 -> 0"),
                            QStringLiteral("FT_GetDriverVersion -> 0"),
                        }));
    QCOMPARE(log.messages(), QStringList{openedLine()});

    m_clearCallLog();
    log.clear();
    device.close();
    QVERIFY(!device.isOpen());
    // Close purges before it closes the handle.
    QCOMPARE(callLog(),
             (QStringList{QStringLiteral("FT_Purge 3 -> 0"), QStringLiteral("FT_Close -> 0")}));
    QCOMPARE(log.messages(), QStringList{QStringLiteral("Closed device: device=0")});

    // Closed again, nothing reaches the driver.
    m_clearCallLog();
    device.close();
    QCOMPARE(callLog(), QStringList());
}

void TestFtd2xxIODevice::settingsAreTranslated_data()
{
    QTest::addColumn<SerialSettings>("settings");
    QTest::addColumn<QStringList>("calls");

    // Builds one row from six setting codes plus the four settings calls they must produce.
    const auto row = [](const char *name, qint32 baud, qint32 dataBits, qint32 parity,
                        qint32 stopBits, qint32 flow, qint32 timeout, const char *baudCall,
                        const char *characteristicsCall, const char *flowCall,
                        const char *timeoutsCall) {
        // The aggregate order is baud code, data bits, parity, stop bits, flow, time-out.
        SerialSettings settings{baud, dataBits, parity, stopBits, flow, timeout};
        QTest::newRow(name) << settings
                            << QStringList{QLatin1String(baudCall),
                                           QLatin1String(characteristicsCall),
                                           QLatin1String(flowCall), QLatin1String(timeoutsCall)};
    };
    // Baud is a code into a table. Traced from the rows: 0→50, 12→9600, 14→19200, 15→38400,
    // 17→57600, 19→115200, 21→256000.
    row("lowest code", 0, 3, 0, 0, 0, 2000, "FT_SetBaudRate 50 -> 0",
        "FT_SetDataCharacteristics 8 0 0 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    row("joule link", 17, 3, 0, 0, 0, 2000, "FT_SetBaudRate 57600 -> 0",
        "FT_SetDataCharacteristics 8 0 0 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    row("highest code", 21, 3, 0, 0, 0, 2000, "FT_SetBaudRate 256000 -> 0",
        "FT_SetDataCharacteristics 8 0 0 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    // Codes outside the table, 22 and -1, fall back to 9600.
    row("code past the table", 22, 3, 0, 0, 0, 2000, "FT_SetBaudRate 9600 -> 0",
        "FT_SetDataCharacteristics 8 0 0 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    row("negative code", -1, 3, 0, 0, 0, 2000, "FT_SetBaudRate 9600 -> 0",
        "FT_SetDataCharacteristics 8 0 0 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    // A data-bits code of 3 gives an 8-bit word. Codes 0, 1 and 2, and the unknown 9, all give 7.
    row("5 bits make a 7-bit word", 12, 0, 0, 0, 0, 2000, "FT_SetBaudRate 9600 -> 0",
        "FT_SetDataCharacteristics 7 0 0 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    row("6 bits make a 7-bit word", 12, 1, 0, 0, 0, 2000, "FT_SetBaudRate 9600 -> 0",
        "FT_SetDataCharacteristics 7 0 0 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    // The characteristics arguments are word length, stop-bit value and parity value. Parity codes
    // 1 to 4 pass through as given. Stop code 1 gives 0 and stop code 2 gives 2.
    row("7 bits, odd, one and a half stop bits", 14, 2, 1, 1, 0, 2000, "FT_SetBaudRate 19200 -> 0",
        "FT_SetDataCharacteristics 7 0 1 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    row("even, two stop bits, RTS/CTS", 15, 3, 2, 2, 1, 2000, "FT_SetBaudRate 38400 -> 0",
        "FT_SetDataCharacteristics 8 2 2 -> 0", "FT_SetFlowControl 0x0100 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    // Flow code 1 maps to 0x0100 and flow code 2 maps to 0x0400. Other codes give 0x0000.
    row("mark, XON/XOFF", 19, 3, 3, 0, 2, 2000, "FT_SetBaudRate 115200 -> 0",
        "FT_SetDataCharacteristics 8 0 3 -> 0", "FT_SetFlowControl 0x0400 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    row("space", 12, 3, 4, 0, 0, 2000, "FT_SetBaudRate 9600 -> 0",
        "FT_SetDataCharacteristics 8 0 4 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    // Unknown parity 5, stop 3 and flow 3 all fall back to 0.
    row("unknown codes", 12, 9, 5, 3, 3, 2000, "FT_SetBaudRate 9600 -> 0",
        "FT_SetDataCharacteristics 7 0 0 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 2000 2000 -> 0");
    // The one time-out value is used for both the read and write time-outs.
    row("time-out for both directions", 12, 3, 0, 0, 0, 150, "FT_SetBaudRate 9600 -> 0",
        "FT_SetDataCharacteristics 8 0 0 -> 0", "FT_SetFlowControl 0x0000 0 0 -> 0",
        "FT_SetTimeouts 150 150 -> 0");
}

void TestFtd2xxIODevice::settingsAreTranslated()
{
    QFETCH(SerialSettings, settings);
    QFETCH(QStringList, calls);
    FTD2XXIODevice device(0, settings);
    QVERIFY(device.open(QIODevice::ReadWrite));
    const QStringList log = callLog();
    QStringList made;
    for (const QString &call : log) {
        // Only the four settings calls are kept, in the order they were made.
        if (call.startsWith(QLatin1String("FT_SetBaudRate")) ||
            call.startsWith(QLatin1String("FT_SetDataCharacteristics")) ||
            call.startsWith(QLatin1String("FT_SetFlowControl")) ||
            call.startsWith(QLatin1String("FT_SetTimeouts")))
            made.append(call);
    }
    QCOMPARE(made, calls);
}

void TestFtd2xxIODevice::openFailures_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<QStringList>("logLines");
    QTest::addColumn<int>("closeCalls");

    // Failing to open leaves no handle, so there is nothing to close.
    QTest::newRow("no adapter") << 0 << QByteArray("fail=FT_Open")
                                << QStringList{QStringLiteral("Unable to open device: device=0")}
                                << 0;
    // The simulator offers only adapter 0, so index 1 fails without injecting a fault.
    QTest::newRow("no second adapter")
        << 1 << QByteArray() << QStringList{QStringLiteral("Unable to open device: device=1")} << 0;
    // Once the handle exists, a later failure closes it exactly once.
    QTest::newRow("reset") << 0 << QByteArray("fail=FT_ResetDevice")
                           << QStringList{QStringLiteral("Unable to reset device"),
                                          QStringLiteral("Closed device: device=0")}
                           << 1;
    // Each settings failure logs its own message, then the general settings message, then the
    // close.
    const auto settingsRow = [](const char *call, const char *message) {
        QTest::newRow(call) << 0 << QByteArray("fail=") + call
                            << QStringList{QLatin1String(message),
                                           QStringLiteral(
                                               "Unable to apply device settings: device=0"),
                                           QStringLiteral("Closed device: device=0")}
                            << 1;
    };
    settingsRow("FT_SetBaudRate", "Failed to set baud rate");
    settingsRow("FT_SetDataCharacteristics", "Failed to set data characteristics");
    settingsRow("FT_SetFlowControl", "Failed to set flow control");
    settingsRow("FT_SetTimeouts", "Failed to set timeouts");
}

void TestFtd2xxIODevice::openFailures()
{
    QFETCH(int, index);
    QFETCH(QByteArray, faults);
    QFETCH(QStringList, logLines);
    QFETCH(int, closeCalls);

    qputenv(FaultsVariable, faults);
    FTD2XXIODevice device(index, testSettings());
    m_clearCallLog();
    LogCapture log;
    QVERIFY(!device.open(QIODevice::ReadWrite));
    QVERIFY(!device.isOpen());
    QCOMPARE(log.messages(), logLines);
    QCOMPARE(callsNamed(QStringLiteral("FT_Close")).size(), closeCalls);
    // Every failure also leaves a non-empty error string on the device.
    QVERIFY(!device.errorString().isEmpty());

    // The failed open let go of the adapter: without the fault the next open gets it.
    qunsetenv(FaultsVariable);
    FTD2XXIODevice next(0, testSettings());
    QVERIFY(next.open(QIODevice::ReadWrite));
}

void TestFtd2xxIODevice::openingAnOpenDeviceFails()
{
    FTD2XXIODevice device(0, testSettings());
    QVERIFY(device.open(QIODevice::ReadWrite));
    m_clearCallLog();
    LogCapture log;
    // A second open is refused with a log line and without any driver call. The trailing space in
    // the line is part of the logged text.
    QVERIFY(!device.open(QIODevice::ReadWrite));
    QCOMPARE(log.messages(), QStringList{QStringLiteral("Device already open ")});
    QCOMPARE(callLog(), QStringList());
    // The handle it holds still works.
    QVERIFY(device.isOpen());
    QCOMPARE(device.write("ok", 2), qint64(2));
    QCOMPARE(device.read(2), QByteArray("ok"));
}

void TestFtd2xxIODevice::closeFailureKeepsTheHandle()
{
    // The fault makes the first FT_Close fail. The two results logged below show that the second
    // close succeeds.
    qputenv(FaultsVariable, "fail=FT_Close:1");
    {
        LogCapture log;
        FTD2XXIODevice device(0, testSettings());
        QVERIFY(device.open(QIODevice::ReadWrite));
        log.clear();
        device.close();
        QVERIFY(!device.isOpen());
        QCOMPARE(log.messages(), QStringList{QStringLiteral("Failed to close device: device=0")});
        log.clear();
        // The destructor closes the kept handle.
    }
    // The failed close logged status 4. The destructor's close then got 0.
    QCOMPARE(callsNamed(QStringLiteral("FT_Close")),
             (QStringList{QStringLiteral("FT_Close -> 4"), QStringLiteral("FT_Close -> 0")}));
    qunsetenv(FaultsVariable);
    FTD2XXIODevice next(0, testSettings());
    // This open succeeds, so the adapter was let go by the destructor's close.
    QVERIFY(next.open(QIODevice::ReadWrite));
}

void TestFtd2xxIODevice::bytesMakeTheRoundTrip()
{
    FTD2XXIODevice device(0, testSettings());
    QVERIFY(device.open(QIODevice::ReadWrite));
    QByteArray all;
    // Every byte value from 0 to 255, so any altered byte would show.
    for (int value = 0; value < 256; ++value)
        all.append(char(value));
    QCOMPARE(device.write(all), qint64(256));
    // One read waits for every wanted byte and goes straight to the driver.
    m_clearCallLog();
    QCOMPARE(device.read(256), all);
    QCOMPARE(callsNamed(QStringLiteral("FT_Read")),
             QStringList{QStringLiteral("FT_Read 256 -> 0 (256 read)")});

    // Single-character reads and writes go through the same echo path.
    QVERIFY(device.putChar('Q'));
    char c = 0;
    QVERIFY(device.getChar(&c));
    QCOMPARE(c, 'Q');
}

void TestFtd2xxIODevice::readsTimeOut()
{
    FTD2XXIODevice device(0, testSettings());
    QVERIFY(device.open(QIODevice::ReadWrite));

    QElapsedTimer timer;
    timer.start();
    char c = 0;
    QVERIFY(!device.getChar(&c));
    QVERIFY(timer.elapsed() >= ShortTimeoutMs - 5);
    // The failing getChar must wait for the time-out but stay under twenty times its length.
    QVERIFY(timer.elapsed() < 20 * ShortTimeoutMs);

    // A short answer comes back after the time-out with what arrived.
    QCOMPARE(device.write("abcd", 4), qint64(4));
    timer.restart();
    // Ten bytes are asked for and four are there, so the read returns those four once the time-out
    // has passed.
    QCOMPARE(device.read(10), QByteArray("abcd"));
    QVERIFY(timer.elapsed() >= ShortTimeoutMs - 5);
    QVERIFY(
        callsNamed(QStringLiteral("FT_Read")).contains(QStringLiteral("FT_Read 10 -> 0 (4 read)")));
}

void TestFtd2xxIODevice::partialWrites_data()
{
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<qint64>("written");
    QTest::addColumn<QStringList>("writeCalls");
    QTest::addColumn<QStringList>("logLines");

    // The bracketed bytes are "ABCDEFGH" in hex.
    QTest::newRow("all at once") << QByteArray() << qint64(8)
                                 << QStringList{QStringLiteral(
                                        "FT_Write [41 42 43 44 45 46 47 48] -> 0 (8 written)")}
                                 << QStringList();
    // The simulator takes 3 bytes per call. The remainder is resent until all is gone: 3 + 3 + 2.
    QTest::newRow("three bytes a call")
        << QByteArray("write-chunk=3") << qint64(8)
        << QStringList{QStringLiteral("FT_Write [41 42 43 44 45 46 47 48] -> 0 (3 written)"),
                       QStringLiteral("FT_Write [44 45 46 47 48] -> 0 (3 written)"),
                       QStringLiteral("FT_Write [47 48] -> 0 (2 written)")}
        << QStringList();
    // The second call fails with status 4. write() reports the 5 bytes already sent and logs one
    // line.
    QTest::newRow("fails after five")
        << QByteArray("write-fail-after=5") << qint64(5)
        << QStringList{QStringLiteral("FT_Write [41 42 43 44 45 46 47 48] -> 0 (5 written)"),
                       QStringLiteral("FT_Write [46 47 48] -> 4")}
        << QStringList{QStringLiteral("Write Error")};
    // A call that succeeds but writes 0 bytes also ends the write with the count so far.
    QTest::newRow("stalls after five")
        << QByteArray("write-stall-after=5") << qint64(5)
        << QStringList{QStringLiteral("FT_Write [41 42 43 44 45 46 47 48] -> 0 (5 written)"),
                       QStringLiteral("FT_Write [46 47 48] -> 0 (0 written)")}
        << QStringList{QStringLiteral("Write Error")};
    QTest::newRow("fails at once")
        << QByteArray("fail=FT_Write") << qint64(0)
        << QStringList{QStringLiteral("FT_Write [41 42 43 44 45 46 47 48] -> 4")}
        << QStringList{QStringLiteral("Write Error")};
}

void TestFtd2xxIODevice::partialWrites()
{
    QFETCH(QByteArray, faults);
    QFETCH(qint64, written);
    QFETCH(QStringList, writeCalls);
    QFETCH(QStringList, logLines);

    qputenv(FaultsVariable, faults);
    FTD2XXIODevice device(0, testSettings());
    QVERIFY(device.open(QIODevice::ReadWrite));
    m_clearCallLog();
    LogCapture log;
    QCOMPARE(device.write("ABCDEFGH", 8), written);
    QCOMPARE(callsNamed(QStringLiteral("FT_Write")), writeCalls);
    QCOMPARE(log.messages(), logLines);
    // What went out is what the echoing unit sends back.
    QCOMPARE(device.read(written), QByteArray("ABCDEFGH").left(int(written)));

    // Writing nothing makes no call.
    m_clearCallLog();
    QCOMPARE(device.write("", 0), qint64(0));
    QCOMPARE(callsNamed(QStringLiteral("FT_Write")), QStringList());
}

void TestFtd2xxIODevice::unpluggedAdapterFailsReads()
{
    qputenv(FaultsVariable, "unplug=3");
    FTD2XXIODevice device(0, testSettings());
    QVERIFY(device.open(QIODevice::ReadWrite));
    QCOMPARE(device.write("abcdef", 6), qint64(6));
    // The read ends with what arrived before the adapter went, without waiting out its time.
    QElapsedTimer timer;
    timer.start();
    // The adapter goes away after 3 bytes. The read returns "abc" well before the 100 ms time-out.
    QCOMPARE(device.read(6), QByteArray("abc"));
    QVERIFY(timer.elapsed() < ShortTimeoutMs / 2);
    // Once the adapter is gone, reads return nothing and FT_Read reports status 4.
    QCOMPARE(device.read(6), QByteArray());
    QCOMPARE(callsNamed(QStringLiteral("FT_Read")).last(), QStringLiteral("FT_Read 6 -> 4"));
    char buffer[2];
    // The buffer overload of read() reports the failure as -1.
    QCOMPARE(device.read(buffer, 2), qint64(-1));
    LogCapture log;
    // Writing to the unplugged adapter sends nothing and logs a write error.
    QCOMPARE(device.write("x", 1), qint64(0));
    QCOMPARE(log.messages(), QStringList{QStringLiteral("Write Error")});
}

void TestFtd2xxIODevice::closedDeviceCallsNothing()
{
    FTD2XXIODevice device(0, testSettings());
    m_clearCallLog();
    // QIODevice itself warns that the device is not open, so getChar never reaches the driver.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("device not open")));
    char c;
    QVERIFY(!device.getChar(&c));
    // Closing a device that was never opened makes no driver call.
    device.close();
    QCOMPARE(callLog(), QStringList());
}

QTEST_GUILESS_MAIN(TestFtd2xxIODevice)
#include "tst_ftd2xxiodevice.moc"
