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

#include <QSettings>
#include <QtTest>

#include <memory>

using namespace hubmeter::test;
using namespace testsupport;

namespace {

constexpr int HubMeterId = 3;
const QString UsbCradle = QStringLiteral("USB Cradle");
// Two rides of 253 data records: one block each, so the download has a step per ride.
const QString Memory = QStringLiteral("format=81;rides=2;records=253;erase-ms=300");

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
    CampaignFixture m_campaign;
    QMap<QString, CleanDownload> m_clean;
};

void TestHubMeterFaults::initTestCase()
{
    ProgramIdentity::apply();
    QSettings().remove(QStringLiteral("device/hubmeter/GapSeconds"));
    const QString failure = m_campaign.setUp(QStringLiteral(LOGBRIDGE_HUBMETER_PLUGIN),
                                             QStringLiteral(LOGBRIDGE_SIM_PROVIDER));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestHubMeterFaults::cleanup()
{
    logConversationSteps(QString());
    testsupport::clearSimulatedUnit();
}

void TestHubMeterFaults::downloadUnderFault_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<FaultPoint>("point");
    const QString cleanRaw = m_campaign.path(QStringLiteral("clean.raw"));
    for (const QString &port : {UsbCradle, SimulatedPortName}) {
        // A clean download first: its steps are where the faults go, its result the yardstick.
        CleanDownload clean;
        QList<ConversationStep> steps;
        const QString problem = m_campaign.runClean(
            [&] {
                configureUnit(Memory);
                return downloadThrough(m_campaign.plugin(), HubMeterId, port, cleanRaw,
                                       *clean.workouts);
            },
            &steps);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(clean.workouts->list.size(), 2);
        clean.raw = readFile(cleanRaw);
        m_clean.insert(port, clean);
        // At least "D" for the header and the first ride, and a "q" each for the next and the end.
        QVERIFY(steps.size() >= 3);
        addFaultRows(port, steps, port);
    }
}

void TestHubMeterFaults::downloadUnderFault()
{
    QFETCH(QString, port);
    QFETCH(FaultPoint, point);
    const CleanDownload &clean = m_clean[port];
    configureUnit(Memory, point.faults);
    const QString rawPath = m_campaign.path(QStringLiteral("faulty.raw"));
    QFile::remove(rawPath);
    CampaignWorkouts workouts;
    const FaultOutcome outcome =
        downloadThrough(m_campaign.plugin(), HubMeterId, port, rawPath, workouts);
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
    QList<ConversationStep> steps;
    const QString problem = m_campaign.runClean(
        [&] {
            configureUnit(Memory);
            return eraseThrough(m_campaign.plugin(), HubMeterId, SimulatedPortName);
        },
        &steps);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(!steps.isEmpty());
    addFaultRows(QString(), steps);
}

void TestHubMeterFaults::eraseUnderFault()
{
    QFETCH(FaultPoint, point);
    const QString problem = m_campaign.eraseUnder(point, [&] {
        configureUnit(Memory, point.faults);
        return eraseThrough(m_campaign.plugin(), HubMeterId, SimulatedPortName);
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestHubMeterFaults)
#include "tst_hubmeterfaults.moc"
