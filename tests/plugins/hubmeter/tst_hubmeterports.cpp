// Tests how the real HubMeter plug-in, loaded by the real plug-in loader, finds its ports: two
// serial-port providers built into this test as static plug-ins, with and without the D2XX
// library (the test is built twice, once run with the simulated library on the path).
#include "FakeCommProviders.h"
#include "HubMeterTestSupport.h"
#include "ProgramIdentity.h"
#include "ProgressRecorder.h"

#include "DevicePluginInterface.h"
#include "PluginLoader.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtTest>

using namespace hubmeter::test;
using testsupport::ProgressRecorder;

namespace {

const QString UsbCradle = QStringLiteral("USB Cradle");
constexpr int HubMeterId = 3;

} // namespace

Q_IMPORT_PLUGIN(FirstProvider)
Q_IMPORT_PLUGIN(SecondProvider)

class TestHubMeterPorts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noProvidersLeaveOnlyTheCradle();
    void providersLendTheirPorts();
    void downloadOpensThePortItWasGiven_data();
    void downloadOpensThePortItWasGiven();
    void eraseNeedsALentPort_data();
    void eraseNeedsALentPort();

private:
    QStringList cradle() const;

    DevicePluginInterface *m_plugin = nullptr;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<LogCapture> m_log;
};

// Runs once for the whole class, so every test shares the same loaded plug-in; m_plugin is taken
// from the loader's object, and the QVERIFY2 message names the plug-in path that failed to load.
void TestHubMeterPorts::initTestCase()
{
    ProgramIdentity::apply();
    // LOGBRIDGE_HUBMETER_PLUGIN comes from the build, which is why it is wrapped in QStringLiteral
    // here and passed as-is to QVERIFY2.
    QObject *root = PluginLoader::instance()->loadPlugin(QStringLiteral(LOGBRIDGE_HUBMETER_PLUGIN));
    QVERIFY2(root, LOGBRIDGE_HUBMETER_PLUGIN);
    m_plugin = qobject_cast<DevicePluginInterface *>(root);
    QVERIFY(m_plugin);
}

// Each test gets a fresh temporary folder and a fresh log capture, and the fake providers' shared
// statics are reset: s_requests is emptied and s_offering is turned back on, so providers offer
// their ports unless a test turns that off.
void TestHubMeterPorts::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    s_requests.clear();
    s_offering = true;
    m_log = std::make_unique<LogCapture>();
}

// The log capture is dropped before the folder, the reverse of the order init() made them in.
void TestHubMeterPorts::cleanup()
{
    m_log.reset();
    m_folder.reset();
}

// The USB cradle is listed first only when the test is built with the D2XX library, so every
// expected port list starts with this.
QStringList TestHubMeterPorts::cradle() const
{
#ifdef HUBMETER_TEST_WITH_D2XX
    return {UsbCradle};
#else
    return {};
#endif
}

// With s_offering off, the providers lend nothing, so the list is just the cradle, or empty
// without the library.
void TestHubMeterPorts::noProvidersLeaveOnlyTheCradle()
{
    s_offering = false;
    QCOMPARE(m_plugin->ports(HubMeterId), cradle());
    // The loaded plug-in and the two static ones were asked.
    QCOMPARE(PluginLoader::instance()->allInstances().size(), 3);
    QVERIFY(m_log->deviceMessages().contains(QStringLiteral("Searching through 3 plugins.")));
}

void TestHubMeterPorts::providersLendTheirPorts()
{
    // Sorted by name; the second "COM3" is numbered; empty and Bluetooth ports are left out.
    QCOMPARE(m_plugin->ports(HubMeterId),
             cradle() + QStringList({QStringLiteral("Adapter"), QStringLiteral("COM3"),
                                     QStringLiteral("COM3 1")}));
}

// Rows with an empty provider name a port that no provider lent; for those, the check below
// expects that no identifier was requested.
void TestHubMeterPorts::downloadOpensThePortItWasGiven_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("id");
    QTest::newRow("first COM3") << QStringLiteral("COM3") << QStringLiteral("first")
                                << QStringLiteral("/dev/ttyS2");
    QTest::newRow("second COM3") << QStringLiteral("COM3 1") << QStringLiteral("second")
                                 << QStringLiteral("usb-adapter-1");
    QTest::newRow("unknown port") << QStringLiteral("COM9") << QString() << QString();
    QTest::newRow("Bluetooth port") << QStringLiteral("Phone") << QString() << QString();
#ifndef HUBMETER_TEST_WITH_D2XX
    QTest::newRow("cradle without the library") << UsbCradle << QString() << QString();
#endif
}

// Every row ends in a failed download: lent ports are resolved to an identifier that still cannot
// be opened, and the other ports are never resolved at all.
void TestHubMeterPorts::downloadOpensThePortItWasGiven()
{
    QFETCH(QString, port);
    QFETCH(QString, provider);
    QFETCH(QString, id);
    // Ports are listed first so the plug-in has handed out the names the rows use, including the
    // numbered second "COM3 1".
    m_plugin->ports(HubMeterId);
    // The raw file gets known content before the download so the end of the test can prove a
    // failed open did not truncate or rewrite it.
    const QString rawFile = m_folder->filePath(QStringLiteral("logbridge.raw"));
    {
        QFile previous(rawFile);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("the last download");
    }

    ProgressRecorder recorder;
    QList<CLogbridgeWorkout *> workouts;
    QSqlDatabase db;
    QString message;
    QVERIFY(!m_plugin->download(HubMeterId, port, rawFile, db, workouts, &recorder,
                                &ProgressRecorder::progress, &ProgressRecorder::isCancelled,
                                message));
    QVERIFY(workouts.isEmpty());
    // The same failure text reaches the progress callback twice, plain and with an "Error: "
    // prefix, while the device log gets its own wording.
    QCOMPARE(recorder.messages,
             QStringList({QStringLiteral("Unable to open %1").arg(port),
                          QStringLiteral("Error: Unable to open %1").arg(port)}));
    QVERIFY(m_log->deviceMessages().contains(QStringLiteral("Unable to Open Port: %1").arg(port)));

    // The provider of the port was asked for its identifier, with the link's settings.
    if (provider.isEmpty()) {
        QVERIFY(s_requests.isEmpty());
    } else {
        QCOMPARE(s_requests.size(), 1);
        QCOMPARE(s_requests[0].provider, provider);
        QCOMPARE(s_requests[0].id, id);
        const SerialSettings &settings = s_requests[0].settings;
        QCOMPARE(settings.baudRate, 12);
        QCOMPARE(settings.dataBits, 3);
        QCOMPARE(settings.parity, 0);
        QCOMPARE(settings.stopBits, 0);
        QCOMPARE(settings.flowControl, 0);
        QCOMPARE(settings.timeoutMs, 2000);
    }

    // A port that cannot be opened leaves the last raw file alone.
    QFile previous(rawFile);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QCOMPARE(previous.readAll(), QByteArray("the last download"));
}

// requests is how many times a provider is asked for an identifier; the cradle and an unknown port
// are refused without asking, while a lent port is asked once and erase still fails.
void TestHubMeterPorts::eraseNeedsALentPort_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("requests");
    QTest::newRow("USB cradle") << UsbCradle << 0;
    QTest::newRow("unknown port") << QStringLiteral("COM9") << 0;
    QTest::newRow("busy port") << QStringLiteral("COM3") << 1;
}

void TestHubMeterPorts::eraseNeedsALentPort()
{
    QFETCH(QString, port);
    QFETCH(int, requests);
    // Listing ports first lets "COM3" resolve to the first provider's lent port.
    m_plugin->ports(HubMeterId);
    ProgressRecorder recorder;
    QVERIFY(!m_plugin->erase(HubMeterId, port, &recorder, &ProgressRecorder::progress,
                             &ProgressRecorder::isCancelled));
    // Whatever the port, erase reports the same error text naming it.
    QCOMPARE(recorder.errorText,
             QStringLiteral("Error: Unable to erase the rides on %1").arg(port));
    QCOMPARE(s_requests.size(), requests);
}

QTEST_GUILESS_MAIN(TestHubMeterPorts)
#include "tst_hubmeterports.moc"
