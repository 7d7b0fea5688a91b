// Tests the simulated serial-port provider plug-in, loaded through the plug-in loader: its
// ports, the devices behind them and the faults they inject, in real time.
#include "ICommProvider.h"
#include "PluginLoader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Set before a port is asked for; cleanup unsets this and the scenario variable after every test,
// so one test's faults or scenario never reach the next.
const char FaultsVariable[] = "LOGBRIDGE_SIM_FAULTS";
const char ScenarioVariable[] = "LOGBRIDGE_SIM_SCENARIO";
// Simulated port ids carry the "sim:" prefix; offersOnePortPerModel shows that a bare "echo" has
// no name.
const QString EchoPort = QStringLiteral("sim:echo");
// Default read time-out for the ports. The timing checks accept 5 ms under it to allow for timer
// granularity.
constexpr int ShortTimeoutMs = 100;

// Builds port settings from a baud code and a read time-out. The defaults give code 12 and the
// short time-out; tests that need a longer read pass their own.
SerialSettings settings(qint32 baudCode = 12, int timeoutMs = ShortTimeoutMs)
{
    SerialSettings result;
    result.baudRate = baudCode;
    result.timeoutMs = timeoutMs;
    return result;
}
} // namespace

class TestSimulatedPorts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void offersOnePortPerModel();
    void echoPortAnswers();
    void readsTimeOut();
    void scriptedPortFollowsItsScenario();
    void pacedAnswersTakeTheirTime_data();
    void pacedAnswersTakeTheirTime();
    void unpluggedPortEndsTheRead();
    void writesTakeWhatTheLineTakes();
    void portsThatCannotOpen_data();
    void portsThatCannotOpen();

private:
    // Opens read-write and unbuffered. A port that fails to open is still returned, closed, so
    // callers must check isOpen and not just the pointer.
    std::unique_ptr<QIODevice> open(const QString &id, const SerialSettings &portSettings);

    // Set once in initTestCase from the loaded plug-in's root object and never deleted here.
    ICommProvider *m_provider = nullptr;
};

void TestSimulatedPorts::initTestCase()
{
    // The provider's path comes from the LOGBRIDGE_SIM_PROVIDER macro, which is also the failure
    // message. A failure in initTestCase skips every test function.
    QObject *root = PluginLoader::instance()->loadPlugin(QStringLiteral(LOGBRIDGE_SIM_PROVIDER));
    QVERIFY2(root, LOGBRIDGE_SIM_PROVIDER);
    m_provider = qobject_cast<ICommProvider *>(root);
    QVERIFY(m_provider);
}

// QtTest runs this after every test function and every data row, so environment set by one row is
// gone before the next.
void TestSimulatedPorts::cleanup()
{
    qunsetenv(FaultsVariable);
    qunsetenv(ScenarioVariable);
}

std::unique_ptr<QIODevice> TestSimulatedPorts::open(const QString &id,
                                                    const SerialSettings &portSettings)
{
    std::unique_ptr<QIODevice> port(m_provider->openPort(id, portSettings));
    // Unbuffered sends reads and writes straight to the simulated line, so bytesAvailable and the
    // timings reflect the device and not a QIODevice buffer.
    if (port && !port->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        qWarning() << "cannot open" << id << port->errorString();
    return port;
}

void TestSimulatedPorts::offersOnePortPerModel()
{
    QVERIFY(!m_provider->isUnavailable());
    const QStringList ids = m_provider->portIds();
    QVERIFY(ids.contains(EchoPort));
    QVERIFY(ids.contains(QStringLiteral("sim:scripted")));
    for (const QString &id : ids)
        QVERIFY2(m_provider->portName(id).startsWith(QLatin1String("Simulated ")), qPrintable(id));
    QCOMPARE(m_provider->portName(EchoPort), QStringLiteral("Simulated echo device"));
    // Neither an unknown "sim:" id nor an id without the prefix gets a fallback name; both give an
    // empty string.
    QCOMPARE(m_provider->portName(QStringLiteral("sim:nothing")), QString());
    QCOMPARE(m_provider->portName(QStringLiteral("echo")), QString());
}

void TestSimulatedPorts::echoPortAnswers()
{
    std::unique_ptr<QIODevice> port = open(EchoPort, settings());
    QVERIFY(port && port->isOpen());
    QVERIFY(port->openMode() & QIODevice::Unbuffered);
    QByteArray all;
    // All 256 byte values, so the echo must pass zero and high bytes unchanged.
    for (int value = 0; value < 256; ++value)
        all.append(char(value));
    QCOMPARE(port->write(all), qint64(256));
    // The echo is available as soon as the write returns, before any read has to wait.
    QCOMPARE(port->bytesAvailable(), qint64(256));
    QCOMPARE(port->read(256), all);
    QCOMPARE(port->bytesAvailable(), qint64(0));
}

void TestSimulatedPorts::readsTimeOut()
{
    std::unique_ptr<QIODevice> port = open(EchoPort, settings());
    QVERIFY(port && port->isOpen());
    QElapsedTimer timer;
    timer.start();
    char c = 0;
    // Nothing was written, so getChar waits out the full 100 ms time-out and fails. The 2000 ms
    // upper bound only guards against a hang.
    QVERIFY(!port->getChar(&c));
    QVERIFY(timer.elapsed() >= ShortTimeoutMs - 5);
    QVERIFY(timer.elapsed() < 20 * ShortTimeoutMs);

    QCOMPARE(port->write("abc", 3), qint64(3));
    timer.restart();
    // Only 3 of the 10 requested bytes exist, so the read returns them only after waiting the
    // time-out for the rest; that is why the elapsed check repeats.
    QCOMPARE(port->read(10), QByteArray("abc"));
    QVERIFY(timer.elapsed() >= ShortTimeoutMs - 5);
}

void TestSimulatedPorts::scriptedPortFollowsItsScenario()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("unit.scenario"));
    QFile scenario(path);
    QVERIFY(scenario.open(QIODevice::WriteOnly));
    // A "#" line is a comment. The first rule answers "V" with a reply after 40. The second rule,
    // which the 'D' put below matches, replies with text and three raw bytes, once.
    scenario.write("# a unit that names itself, late\n"
                   "on \"V\" reply \"VER 1.0\\r\\n\" after 40\n"
                   "on 44 reply \"WVU\" 01 02 03 once\n");
    scenario.close();
    // The scripted port takes its scenario path from this variable; without it the port cannot
    // open (the "scenario missing" row).
    qputenv(ScenarioVariable, path.toLocal8Bit());

    // A 1000 ms time-out, so the reply's delay of 40 fits well inside one read.
    std::unique_ptr<QIODevice> port = open(QStringLiteral("sim:scripted"), settings(12, 1000));
    QVERIFY(port && port->isOpen());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(port->putChar('V'));
    QCOMPARE(port->read(9), QByteArray("VER 1.0\r\n"));
    // The check uses 35 and not 40, which leaves room for timer granularity; the delay is counted
    // from the put.
    QVERIFY(timer.elapsed() >= 35);
    QVERIFY(port->putChar('D'));
    QCOMPARE(port->read(6), QByteArray("WVU\x01\x02\x03"));
}

void TestSimulatedPorts::pacedAnswersTakeTheirTime_data()
{
    QTest::addColumn<qint32>("baudCode");
    QTest::addColumn<int>("minimumMs");
    QTest::addColumn<int>("maximumMs");
    // 96 bytes of 10 bits: 100 ms at 9600 baud, about 8 ms at 115200.
    QTest::newRow("9600") << 12 << 95 << 1000;
    // Each maximum leaves slack above its row's computed time, yet the faster row's 80 still rules
    // out the slower row's pacing.
    QTest::newRow("115200") << 19 << 5 << 80;
}

void TestSimulatedPorts::pacedAnswersTakeTheirTime()
{
    QFETCH(qint32, baudCode);
    QFETCH(int, minimumMs);
    QFETCH(int, maximumMs);
    // "pace" makes the echo trickle out at the line rate of the chosen baud code, so reading all
    // 96 bytes takes the time the row predicts.
    qputenv(FaultsVariable, "pace");
    // A 2000 ms time-out keeps even the slow row's 100 ms inside a single read.
    std::unique_ptr<QIODevice> port = open(EchoPort, settings(baudCode, 2000));
    QVERIFY(port && port->isOpen());
    const QByteArray bytes(96, 'p');
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(port->write(bytes), qint64(96));
    QCOMPARE(port->read(96), bytes);
    QVERIFY2(timer.elapsed() >= minimumMs, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(timer.elapsed() < maximumMs, qPrintable(QString::number(timer.elapsed())));
}

void TestSimulatedPorts::unpluggedPortEndsTheRead()
{
    // "unplug=3" passes 3 bytes and then drops the line. The first read returns those bytes early,
    // and later reads and writes return -1 rather than waiting.
    qputenv(FaultsVariable, "unplug=3");
    std::unique_ptr<QIODevice> port = open(EchoPort, settings(12, 2000));
    QVERIFY(port && port->isOpen());
    QCOMPARE(port->write("abcdef", 6), qint64(6));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(port->read(6), QByteArray("abc"));
    char buffer[2];
    QCOMPARE(port->read(buffer, 2), qint64(-1));
    QCOMPARE(port->write("x", 1), qint64(-1));
    // Well under the 2000 ms time-out, which shows the unplug ended the read and the time-out did
    // not.
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(!port->errorString().isEmpty());
}

void TestSimulatedPorts::writesTakeWhatTheLineTakes()
{
    // Each write takes at most 3 bytes, and the line stops taking bytes once 5 have passed. The
    // three writes therefore take 3, then 2 (reaching 5), then 0.
    qputenv(FaultsVariable, "write-chunk=3;write-stall-after=5");
    std::unique_ptr<QIODevice> port = open(EchoPort, settings());
    QVERIFY(port && port->isOpen());
    QCOMPARE(port->write("abcdefgh", 8), qint64(3));
    QCOMPARE(port->write("defgh", 5), qint64(2));
    // The line is held: the write waits out its time-out and takes nothing.
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(port->write("fgh", 3), qint64(0));
    QVERIFY(timer.elapsed() >= ShortTimeoutMs - 5);
    // Only the 5 bytes the line took are echoed back.
    QCOMPARE(port->read(5), QByteArray("abcde"));
}

void TestSimulatedPorts::portsThatCannotOpen_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<QString>("reason");
    // Each row pairs a port id and a fault string with a piece of the expected error text. Rows
    // with no faults set the variable to an empty value.
    QTest::newRow("unknown port") << QStringLiteral("sim:nothing") << QByteArray()
                                  << QStringLiteral("Unknown simulated port sim:nothing");
    QTest::newRow("bad fault") << EchoPort << QByteArray("delay=soon")
                               << QStringLiteral("bad value in fault \"delay=soon\"");
    QTest::newRow("busy") << EchoPort << QByteArray("fail=open")
                          << QStringLiteral("The simulated port is busy");
    // Without a scenario the error text names the variable it needed.
    QTest::newRow("scenario missing") << QStringLiteral("sim:scripted") << QByteArray()
                                      << QStringLiteral("LOGBRIDGE_SIM_SCENARIO");
}

void TestSimulatedPorts::portsThatCannotOpen()
{
    QFETCH(QString, id);
    QFETCH(QByteArray, faults);
    QFETCH(QString, reason);
    qputenv(FaultsVariable, faults);
    // openPort returns a device even for a bad id or bad faults; the failure shows only when
    // open() is called, with its reason in errorString.
    std::unique_ptr<QIODevice> port(m_provider->openPort(id, settings()));
    QVERIFY(port);
    QVERIFY(!port->open(QIODevice::ReadWrite));
    QVERIFY(!port->isOpen());
    QVERIFY2(port->errorString().contains(reason), qPrintable(port->errorString()));
}

QTEST_GUILESS_MAIN(TestSimulatedPorts)
#include "tst_simulatedports.moc"
