// Fault campaigns against the simulated PowerControl V, plain and framed: every fault the
// simulated link can aim at a step (a dropped byte, a corrupted byte, silence, the link
// breaking) at every step of a download and of an erase. Each ends in a correct recovery, in a
// download cut short that keeps the rides that arrived and says so, or in one clean error; the
// raw file holds only what the unit sent.
#include "FaultCampaign.h"
#include "ProgramIdentity.h"
#include "SimulatedUnit.h"

#include "DevicePluginInterface.h"

#include <QSettings>
#include <QtTest>

#include <memory>

using namespace crankfive::test;
using namespace testsupport;

namespace {

constexpr int DeviceId = 1;
const QString Plain = QStringLiteral("rides=2;blocks=2;pause=120");
const QString Framed = QStringLiteral("generation=6;rides=2;blocks=2;pause=120");

struct CleanDownload
{
    std::shared_ptr<CampaignWorkouts> workouts = std::make_shared<CampaignWorkouts>();
    QByteArray answers; // what the raw file holds of the unit's answers
};

QString unitKind(const QString &unit)
{
    return unit == Plain ? QStringLiteral("plain") : QStringLiteral("framed");
}

} // namespace

class TestCrankfiveFaults : public QObject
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

void TestCrankfiveFaults::initTestCase()
{
    ProgramIdentity::apply();
    QSettings().remove(QStringLiteral("device/CRANKFIVE/GapSeconds"));
    const QString failure = m_campaign.setUp(QStringLiteral(LOGBRIDGE_CRANKFIVE_PLUGIN),
                                             QStringLiteral(LOGBRIDGE_SIM_PROVIDER));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestCrankfiveFaults::cleanup()
{
    logConversationSteps(QString());
    testsupport::clearSimulatedUnit();
}

void TestCrankfiveFaults::downloadUnderFault_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<FaultPoint>("point");
    const QString cleanRaw = m_campaign.path(QStringLiteral("clean.raw"));
    for (const QString &unit : {Plain, Framed}) {
        // A clean download first: its steps are where the faults go, its result the yardstick.
        CleanDownload clean;
        QList<ConversationStep> steps;
        const QString problem = m_campaign.runClean(
            [&] {
                configureUnit(unit);
                return downloadThrough(m_campaign.plugin(), DeviceId, SimulatedPortName, cleanRaw,
                                       *clean.workouts);
            },
            &steps);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(clean.workouts->list.size(), 2);
        clean.answers = packetFileAnswers(cleanRaw);
        m_clean.insert(unit, clean);
        QVERIFY(steps.size() >= 4);
        addFaultRows(unitKind(unit), steps, unit);
    }
}

void TestCrankfiveFaults::downloadUnderFault()
{
    QFETCH(QString, unit);
    QFETCH(FaultPoint, point);
    const CleanDownload &clean = m_clean[unit];
    configureUnit(unit, point.faults);
    const QString rawPath = m_campaign.path(QStringLiteral("faulty.raw"));
    QFile::remove(rawPath);
    CampaignWorkouts workouts;
    const FaultOutcome outcome = downloadThrough(m_campaign.plugin(), DeviceId, SimulatedPortName,
                                                 rawPath, workouts, ErrorReports::Required);
    const QString problem =
        downloadProblem(outcome, point, packetFileAnswers(rawPath), workouts.list, clean.answers,
                        clean.workouts->list, QStringLiteral("the unit may still hold rides"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestCrankfiveFaults::eraseUnderFault_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<FaultPoint>("point");
    for (const QString &unit : {Plain, Framed}) {
        QList<ConversationStep> steps;
        const QString problem = m_campaign.runClean(
            [&] {
                configureUnit(unit);
                return eraseThrough(m_campaign.plugin(), DeviceId, SimulatedPortName);
            },
            &steps);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(!steps.isEmpty());
        addFaultRows(unitKind(unit), steps, unit);
    }
}

void TestCrankfiveFaults::eraseUnderFault()
{
    QFETCH(QString, unit);
    QFETCH(FaultPoint, point);
    const QString problem = m_campaign.eraseUnder(point, [&] {
        configureUnit(unit, point.faults);
        return eraseThrough(m_campaign.plugin(), DeviceId, SimulatedPortName,
                            ErrorReports::Required);
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestCrankfiveFaults)
#include "tst_crankfivefaults.moc"
