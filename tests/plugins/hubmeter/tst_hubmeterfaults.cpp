// Fault campaigns against the simulated HubMeter head unit: every fault the simulated link can
// aim at a step (a dropped byte, a corrupted byte, silence, the link breaking) at every step of
// a download, on the USB cradle and on a serial port, and of an erase. Each ends in a correct
// recovery, in a download that keeps the rides that arrived and warns, or in one clean error;
// the raw file holds only what the unit sent.
#include "FaultCampaign.h"
#include "ProgramIdentity.h"
#include "SimulatedUnit.h"
#include "TestFiles.h"

#include "DevicePluginInterface.h"
#include "PluginLoader.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace hubmeter::test;
using namespace testsupport;

namespace {

constexpr int HubMeterId = 3;
const QString UsbCradle = QStringLiteral("USB Cradle");
// Two rides of 253 data records: one block each, so the download has a step per ride.
const QString Memory = QStringLiteral("format=81;rides=2;records=253;erase-ms=300");
constexpr int TimeScale = 50;

// What a clean download on one port gave.
struct CleanDownload
{
    std::shared_ptr<CampaignWorkouts> workouts = std::make_shared<CampaignWorkouts>();
    QByteArray raw;
};

} // namespace

class TestHubMeterFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void downloadUnderFault_data();
    void downloadUnderFault();
    void eraseUnderFault_data();
    void eraseUnderFault();

private:
    QString path(const QString &name) const { return m_folder.filePath(name); }

    DevicePluginInterface *m_plugin = nullptr;
    QTemporaryDir m_folder;
    QMap<QString, CleanDownload> m_clean;
};

void TestHubMeterFaults::initTestCase()
{
    ProgramIdentity::apply();
    QSettings().remove(QStringLiteral("device/hubmeter/GapSeconds"));
    PluginLoader *loader = PluginLoader::instance();
    QVERIFY2(loader->loadPlugin(QStringLiteral(LOGBRIDGE_SIM_PROVIDER)), LOGBRIDGE_SIM_PROVIDER);
    m_plugin = qobject_cast<DevicePluginInterface *>(
        loader->loadPlugin(QStringLiteral(LOGBRIDGE_HUBMETER_PLUGIN)));
    QVERIFY(m_plugin);
    QVERIFY(m_folder.isValid());
    speedUpSimulatedUnits(TimeScale);
}

void TestHubMeterFaults::cleanup()
{
    logConversationSteps(QString());
    clearUnit();
}

void TestHubMeterFaults::downloadUnderFault_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<FaultPoint>("point");
    for (const QString &port : {UsbCradle, SimulatedPortName}) {
        // A clean download first: its steps are where the faults go, its result the yardstick.
        const QString stepLog = path(QStringLiteral("steps.log"));
        logConversationSteps(stepLog);
        configureUnit(Memory);
        CleanDownload clean;
        const FaultOutcome outcome = downloadThrough(
            m_plugin, HubMeterId, port, path(QStringLiteral("clean.raw")), *clean.workouts);
        logConversationSteps(QString());
        clearUnit();
        QVERIFY2(outcome.succeeded && outcome.message.isEmpty() && outcome.problem().isEmpty(),
                 qPrintable(outcome.message + outcome.problem()));
        QCOMPARE(clean.workouts->list.size(), 2);
        clean.raw = readFile(path(QStringLiteral("clean.raw")));
        m_clean.insert(port, clean);
        const QList<ConversationStep> steps = readConversationSteps(stepLog);
        // At least "D" for the header and the first ride, and a "q" each for the next and the end.
        QVERIFY(steps.size() >= 3);
        for (const FaultPoint &point : faultPoints(steps))
            QTest::addRow("%s, %s", qPrintable(port), qPrintable(point.name)) << port << point;
    }
}

void TestHubMeterFaults::downloadUnderFault()
{
    QFETCH(QString, port);
    QFETCH(FaultPoint, point);
    const CleanDownload &clean = m_clean[port];
    configureUnit(Memory, point.faults);
    const QString rawPath = path(QStringLiteral("faulty.raw"));
    QFile::remove(rawPath);
    CampaignWorkouts workouts;
    const FaultOutcome outcome = downloadThrough(m_plugin, HubMeterId, port, rawPath, workouts);
    // A download broken off keeps the rides that arrived and warns that some may be missing
    // (all of them arrive when only the end of the memory was lost).
    const QString problem =
        downloadProblem(outcome, point, readFile(rawPath), workouts.list, clean.raw,
                        clean.workouts->list, QStringLiteral("may be missing"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestHubMeterFaults::eraseUnderFault_data()
{
    QTest::addColumn<FaultPoint>("point");
    const QString stepLog = path(QStringLiteral("erase-steps.log"));
    logConversationSteps(stepLog);
    configureUnit(Memory);
    const FaultOutcome outcome = eraseThrough(m_plugin, HubMeterId, SimulatedPortName);
    QVERIFY2(outcome.succeeded && outcome.problem().isEmpty(), qPrintable(outcome.problem()));
    const QList<ConversationStep> steps = readConversationSteps(stepLog);
    QVERIFY(!steps.isEmpty());
    for (const FaultPoint &point : faultPoints(steps))
        QTest::addRow("%s", qPrintable(point.name)) << point;
}

void TestHubMeterFaults::eraseUnderFault()
{
    QFETCH(FaultPoint, point);
    const QString stepLog = path(QStringLiteral("faulty-steps.log"));
    logConversationSteps(stepLog);
    configureUnit(Memory, point.faults);
    const FaultOutcome outcome = eraseThrough(m_plugin, HubMeterId, SimulatedPortName);
    const QString problem = eraseProblem(outcome, point, readConversationSteps(stepLog));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestHubMeterFaults)
#include "tst_hubmeterfaults.moc"
