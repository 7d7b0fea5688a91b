// Fault campaigns against the simulated Joule GPS: every fault the simulated link can aim at a
// step (a dropped byte, a corrupted byte, silence, the link breaking) at every step of a
// download of all rides and of an erase of all rides. Each ends in a correct recovery or in one
// clean error; the raw file imports to what the download handed out.
#include "FaultCampaign.h"
#include "ModalDriver.h"
#include "ProgramIdentity.h"
#include "RideChooser.h"
#include "SimulatedJoule.h"

#include "DevicePluginInterface.h"

#include <QSettings>
#include <QtTest>

#include <memory>

using namespace joule::test;
using namespace testsupport;

namespace {

constexpr int GpsId = 133;
const QString Usb = QStringLiteral("USB");
const QString Memory = QStringLiteral("rides=2;samples=60");

} // namespace

class TestJouleFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadUnderFault_data();
    void downloadUnderFault();
    void eraseUnderFault_data();
    void eraseUnderFault();

private:
    // Answers the ride selection with every ride, and the erase question with Yes.
    void answerDialogs();

    CampaignFixture m_campaign;
    std::unique_ptr<ModalDriver> m_driver;
    RideChooser m_chooser;
    CampaignWorkouts m_cleanWorkouts;
};

void TestJouleFaults::initTestCase()
{
    ProgramIdentity::apply();
    QSettings().clear();
    const QString failure = m_campaign.setUp(QStringLiteral(LOGBRIDGE_JOULE_PLUGIN));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestJouleFaults::init()
{
    answerDialogs();
}

void TestJouleFaults::cleanup()
{
    m_driver.reset();
    logConversationSteps(QString());
    testsupport::clearSimulatedUnit();
}

void TestJouleFaults::answerDialogs()
{
    m_driver = std::make_unique<ModalDriver>();
    m_chooser = RideChooser();
    m_chooser.install(*m_driver);
    m_driver->answerNext(QMessageBox::Yes);
}

void TestJouleFaults::downloadUnderFault_data()
{
    QTest::addColumn<FaultPoint>("point");
    // A clean download first: its steps are where the faults go, its result the yardstick.
    answerDialogs();
    QList<ConversationStep> steps;
    const QString problem = m_campaign.runClean(
        [&] {
            configureUnit("joulegps", Memory);
            return downloadThrough(m_campaign.plugin(), GpsId, Usb,
                                   m_campaign.path(QStringLiteral("clean.raw")), m_cleanWorkouts);
        },
        &steps);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(m_cleanWorkouts.list.size(), 2);
    QVERIFY(steps.size() >= 4);
    addFaultRows(QString(), steps);
}

void TestJouleFaults::downloadUnderFault()
{
    QFETCH(FaultPoint, point);
    configureUnit("joulegps", Memory, point.faults);
    const QString rawPath = m_campaign.path(QStringLiteral("faulty.raw"));
    QFile::remove(rawPath);
    CampaignWorkouts workouts;
    const FaultOutcome outcome =
        downloadThrough(m_campaign.plugin(), GpsId, Usb, rawPath, workouts);
    // Its raw file keeps the unit's pages in a framing of its own: it is judged by what it
    // imports to, not byte by byte.
    const QString problem = downloadProblem(outcome, point, QByteArray(), workouts.list,
                                            QByteArray(), m_cleanWorkouts.list, QString());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString kept = importProblem(m_campaign.plugin(), GpsId, rawPath, workouts.list);
    QVERIFY2(kept.isEmpty(), qPrintable(kept));
}

void TestJouleFaults::eraseUnderFault_data()
{
    QTest::addColumn<FaultPoint>("point");
    answerDialogs();
    QList<ConversationStep> steps;
    const QString problem = m_campaign.runClean(
        [&] {
            configureUnit("joulegps", Memory);
            return eraseThrough(m_campaign.plugin(), GpsId, Usb);
        },
        &steps);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(m_chooser.titles.size(), 1);
    QVERIFY(!steps.isEmpty());
    addFaultRows(QString(), steps);
}

void TestJouleFaults::eraseUnderFault()
{
    QFETCH(FaultPoint, point);
    const QString problem = m_campaign.eraseUnder(point, [&] {
        configureUnit("joulegps", Memory, point.faults);
        return eraseThrough(m_campaign.plugin(), GpsId, Usb);
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestJouleFaults)
#include "tst_joulefaults.moc"
