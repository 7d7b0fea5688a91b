// Fault campaigns against the simulated PowerControl VI: every fault the simulated link can aim
// at a step (a dropped byte, a corrupted byte, silence, the link breaking) at every step of a
// download and of an erase. Each ends in a correct recovery or in one clean error; the raw file
// holds only what the unit sent.
#include "FaultCampaign.h"
#include "ProgramIdentity.h"
#include "SimulatedUnit.h"

#include "DevicePluginInterface.h"
#include "PluginLoader.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace cranksix::test;
using namespace testsupport;

namespace {

constexpr int PowerControl6 = 0;
const QString Usb = QStringLiteral("USB");
// Two training files of two data blocks each.
const QString Memory = QStringLiteral("files=2;records=40;pause=120");
constexpr int TimeScale = 50;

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
    QString path(const QString &name) const { return m_folder.filePath(name); }

    DevicePluginInterface *m_plugin = nullptr;
    QTemporaryDir m_folder;
    CampaignWorkouts m_cleanWorkouts;
};

void TestSrm6Faults::initTestCase()
{
    ProgramIdentity::apply();
    QSettings().remove(QStringLiteral("device/CRANKSIX/GapSeconds"));
    m_plugin = qobject_cast<DevicePluginInterface *>(
        PluginLoader::instance()->loadPlugin(QStringLiteral(LOGBRIDGE_CRANKSIX_PLUGIN)));
    QVERIFY(m_plugin);
    QVERIFY(m_folder.isValid());
    speedUpSimulatedUnits(TimeScale);
}

void TestSrm6Faults::cleanup()
{
    logConversationSteps(QString());
    clearUnit();
}

void TestSrm6Faults::downloadUnderFault_data()
{
    QTest::addColumn<FaultPoint>("point");
    // A clean download first: its steps are where the faults go, its result the yardstick.
    const QString stepLog = path(QStringLiteral("steps.log"));
    logConversationSteps(stepLog);
    configureUnit(Memory);
    const FaultOutcome outcome = downloadThrough(
        m_plugin, PowerControl6, Usb, path(QStringLiteral("clean.raw")), m_cleanWorkouts);
    logConversationSteps(QString());
    clearUnit();
    QVERIFY2(outcome.succeeded && outcome.message.isEmpty() && outcome.problem().isEmpty(),
             qPrintable(outcome.message + outcome.problem()));
    QCOMPARE(m_cleanWorkouts.list.size(), 2);
    const QList<ConversationStep> steps = readConversationSteps(stepLog);
    QVERIFY(steps.size() >= 4);
    for (const FaultPoint &point : faultPoints(steps))
        QTest::addRow("%s", qPrintable(point.name)) << point;
}

void TestSrm6Faults::downloadUnderFault()
{
    QFETCH(FaultPoint, point);
    configureUnit(Memory, point.faults);
    const QString rawPath = path(QStringLiteral("faulty.raw"));
    QFile::remove(rawPath);
    CampaignWorkouts workouts;
    const FaultOutcome outcome =
        downloadThrough(m_plugin, PowerControl6, Usb, rawPath, workouts, ErrorReports::Required);
    // Its raw file keeps each reply as it arrived, a damaged one and its retry apart, each with
    // its own length: the file is judged by what it imports to, not byte by byte.
    const QString problem = downloadProblem(outcome, point, QByteArray(), workouts.list,
                                            QByteArray(), m_cleanWorkouts.list, QString());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString kept = importProblem(m_plugin, PowerControl6, rawPath, workouts.list);
    QVERIFY2(kept.isEmpty(), qPrintable(kept));
}

void TestSrm6Faults::eraseUnderFault_data()
{
    QTest::addColumn<FaultPoint>("point");
    const QString stepLog = path(QStringLiteral("erase-steps.log"));
    logConversationSteps(stepLog);
    configureUnit(Memory);
    const FaultOutcome outcome = eraseThrough(m_plugin, PowerControl6, Usb);
    logConversationSteps(QString());
    QVERIFY2(outcome.succeeded && outcome.problem().isEmpty(), qPrintable(outcome.problem()));
    const QList<ConversationStep> steps = readConversationSteps(stepLog);
    QVERIFY(!steps.isEmpty());
    for (const FaultPoint &point : faultPoints(steps))
        QTest::addRow("%s", qPrintable(point.name)) << point;
}

void TestSrm6Faults::eraseUnderFault()
{
    QFETCH(FaultPoint, point);
    const QString stepLog = path(QStringLiteral("faulty-steps.log"));
    logConversationSteps(stepLog);
    configureUnit(Memory, point.faults);
    const FaultOutcome outcome = eraseThrough(m_plugin, PowerControl6, Usb, ErrorReports::Required);
    const QString problem = eraseProblem(outcome, point, readConversationSteps(stepLog));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestSrm6Faults)
#include "tst_srm6faults.moc"
