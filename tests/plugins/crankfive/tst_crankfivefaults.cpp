// Fault campaigns against the simulated PowerControl V, plain and framed: every fault the
// simulated link can aim at a step (a dropped byte, a corrupted byte, silence, the link
// breaking) at every step of a download and of an erase. Each ends in a correct recovery, in a
// download cut short that keeps the rides that arrived and says so, or in one clean error; the
// raw file holds only what the unit sent.
#include "FaultCampaign.h"
#include "ProgramIdentity.h"
#include "SimulatedUnit.h"

#include "DevicePluginInterface.h"
#include "PluginLoader.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace crankfive::test;
using namespace testsupport;

namespace {

constexpr int DeviceId = 1;
const QString Plain = QStringLiteral("rides=2;blocks=2;pause=120");
const QString Framed = QStringLiteral("generation=6;rides=2;blocks=2;pause=120");
constexpr int TimeScale = 50;

struct CleanDownload
{
    std::shared_ptr<CampaignWorkouts> workouts = std::make_shared<CampaignWorkouts>();
    QByteArray answers; // what the raw file holds of the unit's answers
};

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
    QString path(const QString &name) const { return m_folder.filePath(name); }

    DevicePluginInterface *m_plugin = nullptr;
    QTemporaryDir m_folder;
    QMap<QString, CleanDownload> m_clean;
};

void TestCrankfiveFaults::initTestCase()
{
    ProgramIdentity::apply();
    QSettings().remove(QStringLiteral("device/CRANKFIVE/GapSeconds"));
    PluginLoader *loader = PluginLoader::instance();
    QVERIFY2(loader->loadPlugin(QStringLiteral(LOGBRIDGE_SIM_PROVIDER)), LOGBRIDGE_SIM_PROVIDER);
    m_plugin = qobject_cast<DevicePluginInterface *>(
        loader->loadPlugin(QStringLiteral(LOGBRIDGE_CRANKFIVE_PLUGIN)));
    QVERIFY(m_plugin);
    QVERIFY(m_folder.isValid());
    speedUpSimulatedUnits(TimeScale);
}

void TestCrankfiveFaults::cleanup()
{
    logConversationSteps(QString());
    clearUnit();
}

void TestCrankfiveFaults::downloadUnderFault_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<FaultPoint>("point");
    for (const QString &unit : {Plain, Framed}) {
        // A clean download first: its steps are where the faults go, its result the yardstick.
        const QString stepLog = path(QStringLiteral("steps.log"));
        logConversationSteps(stepLog);
        configureUnit(unit);
        CleanDownload clean;
        const FaultOutcome outcome =
            downloadThrough(m_plugin, DeviceId, SimulatedPortName,
                            path(QStringLiteral("clean.raw")), *clean.workouts);
        logConversationSteps(QString());
        clearUnit();
        QVERIFY2(outcome.succeeded && outcome.message.isEmpty() && outcome.problem().isEmpty(),
                 qPrintable(outcome.message + outcome.problem()));
        QCOMPARE(clean.workouts->list.size(), 2);
        clean.answers = packetFileAnswers(path(QStringLiteral("clean.raw")));
        m_clean.insert(unit, clean);
        const QList<ConversationStep> steps = readConversationSteps(stepLog);
        QVERIFY(steps.size() >= 4);
        const char *kind = unit == Plain ? "plain" : "framed";
        for (const FaultPoint &point : faultPoints(steps))
            QTest::addRow("%s, %s", kind, qPrintable(point.name)) << unit << point;
    }
}

void TestCrankfiveFaults::downloadUnderFault()
{
    QFETCH(QString, unit);
    QFETCH(FaultPoint, point);
    const CleanDownload &clean = m_clean[unit];
    configureUnit(unit, point.faults);
    const QString rawPath = path(QStringLiteral("faulty.raw"));
    QFile::remove(rawPath);
    CampaignWorkouts workouts;
    const FaultOutcome outcome = downloadThrough(m_plugin, DeviceId, SimulatedPortName, rawPath,
                                                 workouts, ErrorReports::Required);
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
        const QString stepLog = path(QStringLiteral("erase-steps.log"));
        logConversationSteps(stepLog);
        configureUnit(unit);
        const FaultOutcome outcome = eraseThrough(m_plugin, DeviceId, SimulatedPortName);
        logConversationSteps(QString());
        QVERIFY2(outcome.succeeded && outcome.problem().isEmpty(), qPrintable(outcome.problem()));
        const QList<ConversationStep> steps = readConversationSteps(stepLog);
        QVERIFY(!steps.isEmpty());
        const char *kind = unit == Plain ? "plain" : "framed";
        for (const FaultPoint &point : faultPoints(steps))
            QTest::addRow("%s, %s", kind, qPrintable(point.name)) << unit << point;
    }
}

void TestCrankfiveFaults::eraseUnderFault()
{
    QFETCH(QString, unit);
    QFETCH(FaultPoint, point);
    const QString stepLog = path(QStringLiteral("faulty-steps.log"));
    logConversationSteps(stepLog);
    configureUnit(unit, point.faults);
    const FaultOutcome outcome =
        eraseThrough(m_plugin, DeviceId, SimulatedPortName, ErrorReports::Required);
    const QString problem = eraseProblem(outcome, point, readConversationSteps(stepLog));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestCrankfiveFaults)
#include "tst_crankfivefaults.moc"
