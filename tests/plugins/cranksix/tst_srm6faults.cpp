// Fault campaigns against the simulated PowerControl VI: every fault the simulated link can aim
// at a step (a dropped byte, a corrupted byte, silence, the link breaking) at every step of a
// download and of an erase. Each ends in a correct recovery or in one clean error; the raw file
// holds only what the unit sent.
#include "FaultCampaign.h"
#include "ProgramIdentity.h"
#include "SimulatedUnit.h"

#include "DevicePluginInterface.h"

#include <QSettings>
#include <QtTest>

using namespace cranksix::test;
using namespace testsupport;

namespace {

constexpr int PowerControl6 = 0;
const QString Usb = QStringLiteral("USB");
// Two training files of two data blocks each.
const QString Memory = QStringLiteral("files=2;records=40;pause=120");

} // namespace

class TestSrm6Faults : public QObject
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
    CampaignWorkouts m_cleanWorkouts;
};

void TestSrm6Faults::initTestCase()
{
    ProgramIdentity::apply();
    QSettings().remove(QStringLiteral("device/CRANKSIX/GapSeconds"));
    const QString failure = m_campaign.setUp(QStringLiteral(LOGBRIDGE_CRANKSIX_PLUGIN));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestSrm6Faults::cleanup()
{
    logConversationSteps(QString());
    testsupport::clearSimulatedUnit();
}

void TestSrm6Faults::downloadUnderFault_data()
{
    QTest::addColumn<FaultPoint>("point");
    // A clean download first: its steps are where the faults go, its result the yardstick.
    QList<ConversationStep> steps;
    const QString problem = m_campaign.runClean(
        [&] {
            configureUnit(Memory);
            return downloadThrough(m_campaign.plugin(), PowerControl6, Usb,
                                   m_campaign.path(QStringLiteral("clean.raw")), m_cleanWorkouts);
        },
        &steps);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(m_cleanWorkouts.list.size(), 2);
    QVERIFY(steps.size() >= 4);
    addFaultRows(QString(), steps);
}

void TestSrm6Faults::downloadUnderFault()
{
    QFETCH(FaultPoint, point);
    configureUnit(Memory, point.faults);
    const QString rawPath = m_campaign.path(QStringLiteral("faulty.raw"));
    QFile::remove(rawPath);
    CampaignWorkouts workouts;
    const FaultOutcome outcome = downloadThrough(m_campaign.plugin(), PowerControl6, Usb, rawPath,
                                                 workouts, ErrorReports::Required);
    // Its raw file keeps each reply as it arrived, a damaged one and its retry apart, each with
    // its own length: the file is judged by what it imports to, not byte by byte.
    const QString problem = downloadProblem(outcome, point, QByteArray(), workouts.list,
                                            QByteArray(), m_cleanWorkouts.list, QString());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString kept = importProblem(m_campaign.plugin(), PowerControl6, rawPath, workouts.list);
    QVERIFY2(kept.isEmpty(), qPrintable(kept));
}

void TestSrm6Faults::eraseUnderFault_data()
{
    QTest::addColumn<FaultPoint>("point");
    QList<ConversationStep> steps;
    const QString problem = m_campaign.runClean(
        [&] {
            configureUnit(Memory);
            return eraseThrough(m_campaign.plugin(), PowerControl6, Usb);
        },
        &steps);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(!steps.isEmpty());
    addFaultRows(QString(), steps);
}

void TestSrm6Faults::eraseUnderFault()
{
    QFETCH(FaultPoint, point);
    const QString problem = m_campaign.eraseUnder(point, [&] {
        configureUnit(Memory, point.faults);
        return eraseThrough(m_campaign.plugin(), PowerControl6, Usb, ErrorReports::Required);
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestSrm6Faults)
#include "tst_srm6faults.moc"
