// Tests the serial-port provider plug-in, loaded through the plug-in loader, against a
// pseudo-terminal whose master side plays the device.
#include "ICommProvider.h"
#include "PluginLoader.h"
#include "ProgramIdentity.h"
#include "PseudoTerminal.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSettings>
#include <QtTest>

#include <memory>
#include <termios.h>

// Needed so SerialSettings can be a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(SerialSettings)

namespace {
// Short enough to keep the time-out tests quick, and long enough to measure against a lower bound.
constexpr int ShortTimeoutMs = 150;

SerialSettings settingsWithTimeout(int timeoutMs)
{
    SerialSettings settings; // 9600 baud, 8 data bits, no parity, one stop bit
    settings.timeoutMs = timeoutMs;
    return settings;
}

// Writes to the store named by the program's identity and syncs at once, so the provider sees the
// ports the next time it lists them.
void setExtraPorts(const QStringList &ports)
{
    QSettings settings{QLatin1String(ProgramIdentity::OrganizationName),
                       QLatin1String(ProgramIdentity::ApplicationName)};
    settings.setValue(QStringLiteral("serial/extraPorts"), ports);
    settings.sync();
}
} // namespace

class TestSerialPortProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void offersTheExtraPorts();
    void bytesMakeTheRoundTrip();
    void settingsReachThePort_data();
    void settingsReachThePort();
    void readsWaitForEveryWantedByte();
    void readsTimeOut();
    void waitingBytesAreCounted();
    void portDisappearsMidRead();
    void portsThatCannotOpen();

private:
    // Opens the slave side through the provider with the given time-out, which replaces the one in
    // the settings.
    std::unique_ptr<QIODevice> openTerminal(int timeoutMs,
                                            const SerialSettings &settings = SerialSettings());

    ICommProvider *m_provider = nullptr;
    // Replaced in init() for each test; dropping the old one closes its master side.
    std::unique_ptr<PseudoTerminal> m_terminal;
};

// Loads this one library by path, not the whole devices folder.
void TestSerialPortProvider::initTestCase()
{
    const QString path =
        qEnvironmentVariable("LOGBRIDGE_BIN_DIR") + QStringLiteral("/devices/serialports.so");
    QObject *root = PluginLoader::instance()->loadPlugin(path);
    QVERIFY2(root, qPrintable(path));
    m_provider = qobject_cast<ICommProvider *>(root);
    QVERIFY(m_provider);
}

void TestSerialPortProvider::init()
{
    // A fresh pair for each test, so a test that closes the master cannot spoil the next one.
    m_terminal = std::make_unique<PseudoTerminal>();
    QVERIFY(m_terminal->isValid());
    setExtraPorts({m_terminal->slavePath()});
}

std::unique_ptr<QIODevice> TestSerialPortProvider::openTerminal(int timeoutMs,
                                                                const SerialSettings &base)
{
    SerialSettings settings = base;
    settings.timeoutMs = timeoutMs;
    std::unique_ptr<QIODevice> port(m_provider->openPort(m_terminal->slavePath(), settings));
    // Unbuffered makes reads and writes go straight to the port, so the time-out tests measure the
    // provider and not QIODevice's buffer. An open that fails only logs a warning and still hands
    // the port back, and callers check isOpen().
    if (port && !port->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        qWarning() << "cannot open" << m_terminal->slavePath() << port->errorString();
    return port;
}

void TestSerialPortProvider::offersTheExtraPorts()
{
    const QString slave = m_terminal->slavePath();
    // The list holds a blank entry, the path, and the path with spaces around it; the checks
    // expect trimming, no blank ids and no duplicates, so the path is listed once.
    setExtraPorts({QStringLiteral("  "), slave, QStringLiteral(" %1 ").arg(slave)});
    const QStringList ids = m_provider->portIds();
    QCOMPARE(ids.count(slave), 1);
    QVERIFY(!ids.contains(QString()));
    QVERIFY(!ids.contains(QStringLiteral("  ")));
    QCOMPARE(m_provider->portName(slave), slave);
    QVERIFY(!m_provider->isUnavailable());
    // An id the provider does not list has an empty name.
    QCOMPARE(m_provider->portName(QStringLiteral("/dev/logbridge-no-such-port")), QString());

    // A single path written as plain text counts too.
    QSettings settings{QLatin1String(ProgramIdentity::OrganizationName),
                       QLatin1String(ProgramIdentity::ApplicationName)};
    // Stored as a single string rather than a one-element list.
    settings.setValue(QStringLiteral("serial/extraPorts"), slave);
    settings.sync();
    QVERIFY(m_provider->portIds().contains(slave));
}

void TestSerialPortProvider::bytesMakeTheRoundTrip()
{
    std::unique_ptr<QIODevice> port = openTerminal(1000);
    QVERIFY(port && port->isOpen());
    QByteArray all;
    // All 256 byte values, sent in both directions, show that the port passes every byte through
    // unchanged.
    for (int value = 0; value < 256; ++value)
        all.append(char(value));

    QCOMPARE(port->write(all), qint64(256));
    QCOMPARE(m_terminal->read(256, 1000), all);

    QVERIFY(m_terminal->write(all));
    QCOMPARE(port->read(256), all);
}

void TestSerialPortProvider::settingsReachThePort_data()
{
    QTest::addColumn<SerialSettings>("settings");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("flow");
    // A pseudo-terminal always works with 8 data bits and refuses 6 or 7 bits and even
    // parity; those rows stop at the port's settings.
    QTest::addColumn<bool>("onTerminal");
    // The output speed constant expected in the terminal's attributes; rows that never open the
    // port carry 0.
    QTest::addColumn<speed_t>("speed");

    // The settings hold five codes, for speed, data bits, parity, stop bits and flow, followed by
    // the time-out in milliseconds. The expected columns map them, e.g. speed 12 to 9600 baud and
    // data code 3 to 8 bits.
    QTest::newRow("9600 8N1") << SerialSettings{12, 3, 0, 0, 0, 1000} << 9600
                              << int(QSerialPort::Data8) << int(QSerialPort::NoParity)
                              << int(QSerialPort::OneStop) << int(QSerialPort::NoFlowControl)
                              << true << speed_t(B9600);
    QTest::newRow("19200 8N2 RTS/CTS")
        << SerialSettings{14, 3, 0, 2, 1, 1000} << 19200 << int(QSerialPort::Data8)
        << int(QSerialPort::NoParity) << int(QSerialPort::TwoStop)
        << int(QSerialPort::HardwareControl) << true << speed_t(B19200);
    // Stop-bit code 1 asks for one and a half stop bits; the expected port setting is TwoStop.
    QTest::newRow("4800 5O, one and a half stop bits, XON/XOFF")
        << SerialSettings{11, 0, 1, 1, 2, 1000} << 4800 << int(QSerialPort::Data5)
        << int(QSerialPort::OddParity) << int(QSerialPort::TwoStop)
        << int(QSerialPort::SoftwareControl) << true << speed_t(B4800);
    QTest::newRow("57600 8 space")
        << SerialSettings{17, 3, 4, 0, 0, 1000} << 57600 << int(QSerialPort::Data8)
        << int(QSerialPort::SpaceParity) << int(QSerialPort::OneStop)
        << int(QSerialPort::NoFlowControl) << true << speed_t(B57600);
    // Codes outside the known range fall back to 9600 baud, 8 data bits, no parity, one stop bit
    // and no flow control.
    QTest::newRow("unknown codes")
        << SerialSettings{99, 9, 9, 9, 9, 1000} << 9600 << int(QSerialPort::Data8)
        << int(QSerialPort::NoParity) << int(QSerialPort::OneStop)
        << int(QSerialPort::NoFlowControl) << true << speed_t(B9600);
    QTest::newRow("115200 6 mark")
        << SerialSettings{19, 1, 3, 0, 0, 1000} << 115200 << int(QSerialPort::Data6)
        << int(QSerialPort::MarkParity) << int(QSerialPort::OneStop)
        << int(QSerialPort::NoFlowControl) << false << speed_t(0);
    QTest::newRow("38400 7E1") << SerialSettings{15, 2, 2, 0, 0, 1000} << 38400
                               << int(QSerialPort::Data7) << int(QSerialPort::EvenParity)
                               << int(QSerialPort::OneStop) << int(QSerialPort::NoFlowControl)
                               << false << speed_t(0);
}

void TestSerialPortProvider::settingsReachThePort()
{
    QFETCH(SerialSettings, settings);
    QFETCH(int, baud);
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    QFETCH(int, flow);
    QFETCH(bool, onTerminal);
    QFETCH(speed_t, speed);

    // The settings are read from the QSerialPort child before open(), so rows the terminal would
    // refuse can still be checked.
    std::unique_ptr<QIODevice> port(m_provider->openPort(m_terminal->slavePath(), settings));
    const QSerialPort *serial = port->findChild<QSerialPort *>();
    QVERIFY(serial);
    QCOMPARE(serial->baudRate(), baud);
    QCOMPARE(int(serial->dataBits()), dataBits);
    QCOMPARE(int(serial->parity()), parity);
    QCOMPARE(int(serial->stopBits()), stopBits);
    QCOMPARE(int(serial->flowControl()), flow);
    if (!onTerminal)
        return;

    // What the terminal driver got when the port opened.
    QVERIFY2(port->open(QIODevice::ReadWrite | QIODevice::Unbuffered),
             qPrintable(port->errorString()));
    termios attributes{};
    QCOMPARE(tcgetattr(m_terminal->master(), &attributes), 0);
    QCOMPARE(cfgetospeed(&attributes), speed);
    // Two stop bits must set CSTOPB, hardware flow must set CRTSCTS, and software flow must set
    // IXON; each flag must be clear in every other case.
    QCOMPARE(bool(attributes.c_cflag & CSTOPB), stopBits == QSerialPort::TwoStop);
    QCOMPARE(bool(attributes.c_cflag & CRTSCTS), flow == QSerialPort::HardwareControl);
    QCOMPARE(bool(attributes.c_iflag & IXON), flow == QSerialPort::SoftwareControl);
}

void TestSerialPortProvider::readsWaitForEveryWantedByte()
{
    std::unique_ptr<QIODevice> port = openTerminal(2000);
    QVERIFY(port && port->isOpen());
    QElapsedTimer timer;
    timer.start();
    {
        PseudoTerminal *terminal = m_terminal.get();
        // The device writes three bytes, pauses 60 ms, then writes three more, so the read has to
        // span the pause.
        DeviceThread device([terminal] {
            terminal->write("abc");
            sleepMs(60);
            terminal->write("def");
        });
        // DeviceThread joins when this block ends, so both writes are done before the time is
        // checked.
        QCOMPARE(port->read(6), QByteArray("abcdef"));
    }
    // At least 55 ms (the 60 ms pause less some slack) shows that the read waited for the second
    // part. Under 1500 ms shows it did not run into its 2000 ms time-out.
    QVERIFY(timer.elapsed() >= 55);
    QVERIFY(timer.elapsed() < 1500);
}

void TestSerialPortProvider::readsTimeOut()
{
    std::unique_ptr<QIODevice> port = openTerminal(ShortTimeoutMs);
    QVERIFY(port && port->isOpen());

    QElapsedTimer timer;
    timer.start();
    char c = 0;
    // Nothing arrives, so getChar gives up after the time-out.
    QVERIFY(!port->getChar(&c));
    // With the 150 ms time-out, the bounds are 145 ms (5 ms of slack) and 1500 ms.
    QVERIFY(timer.elapsed() >= ShortTimeoutMs - 5);
    QVERIFY(timer.elapsed() < 10 * ShortTimeoutMs);

    // A short answer comes back after the time-out with what arrived.
    QVERIFY(m_terminal->write("xy"));
    timer.restart();
    // Asking for 5 bytes when only 2 arrive waits the full time-out and then returns the 2.
    QCOMPARE(port->read(5), QByteArray("xy"));
    QVERIFY(timer.elapsed() >= ShortTimeoutMs - 5);

    // The port still works after time-outs.
    QVERIFY(m_terminal->write("z"));
    QVERIFY(port->getChar(&c));
    QCOMPARE(c, 'z');
}

void TestSerialPortProvider::waitingBytesAreCounted()
{
    // Device code discards stale bytes before a command by asking what is waiting, with no
    // event loop turning.
    std::unique_ptr<QIODevice> port = openTerminal(ShortTimeoutMs);
    QVERIFY(port && port->isOpen());
    QCOMPARE(port->bytesAvailable(), qint64(0));
    QVERIFY(m_terminal->write("stale"));
    // Polls for up to 1000 ms in 10 ms steps while no event loop runs, so bytesAvailable must find
    // the waiting bytes by itself.
    for (int waited = 0; waited < 1000 && port->bytesAvailable() < 5; waited += 10)
        sleepMs(10);
    QCOMPARE(port->bytesAvailable(), qint64(5));
    QCOMPARE(port->read(port->bytesAvailable()), QByteArray("stale"));
    QCOMPARE(port->bytesAvailable(), qint64(0));
}

void TestSerialPortProvider::portDisappearsMidRead()
{
    // The time-out is 3000 ms, so a read that ends under 1500 ms was ended by the lost port.
    std::unique_ptr<QIODevice> port = openTerminal(3000);
    QVERIFY(port && port->isOpen());
    QElapsedTimer timer;
    timer.start();
    {
        PseudoTerminal *terminal = m_terminal.get();
        DeviceThread device([terminal] {
            terminal->write("ab");
            sleepMs(80);
            // Closing the master hangs up the slave side the port has open.
            terminal->closeMaster();
        });
        // The read ends with what arrived, long before its time-out.
        QCOMPARE(port->read(6), QByteArray("ab"));
    }
    QVERIFY(timer.elapsed() < 1500);
    char buffer[4];
    // Once the far end is gone, both read and write report -1 and leave an error text.
    QCOMPARE(port->read(buffer, 4), qint64(-1));
    QCOMPARE(port->write("x", 1), qint64(-1));
    QVERIFY(!port->errorString().isEmpty());
    QVERIFY(timer.elapsed() < 1500);
}

void TestSerialPortProvider::portsThatCannotOpen()
{
    const QString missing = QStringLiteral("/dev/logbridge-no-such-port");
    // Not offered: the device is handed out but cannot open.
    std::unique_ptr<QIODevice> unknown(m_provider->openPort(missing, settingsWithTimeout(100)));
    // A path that is not listed still yields a device object; only open() fails.
    QVERIFY(unknown);
    QVERIFY(!unknown->open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    QVERIFY(!unknown->errorString().isEmpty());

    // Offered through the settings, but nothing is there.
    setExtraPorts({missing});
    // Listing a path through the settings does not make it openable.
    QVERIFY(m_provider->portIds().contains(missing));
    std::unique_ptr<QIODevice> absent(m_provider->openPort(missing, settingsWithTimeout(100)));
    QVERIFY(!absent->open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    QVERIFY(!absent->errorString().isEmpty());
    QVERIFY(!absent->isOpen());
}

// A QCoreApplication is enough here; no widgets are used.
QTEST_GUILESS_MAIN(TestSerialPortProvider)
#include "tst_serialportprovider.moc"
