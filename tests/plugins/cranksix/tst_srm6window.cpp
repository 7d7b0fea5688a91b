// The PowerControl VI/7 plug-in from the main window's side: the real window with the real
// branding and cranksix plug-ins, downloading from the simulated head unit through the
// simulated D2XX library into queue rows, the raw file's import through the program's file
// importer, and the erase with its confirmation and its failure box.
#include "MainWindowFixture.h"
#include "SimulatedUnit.h"
#include "WidgetLookup.h"
#include "cranksix/SrmPc6Memory.h"

#include "CMainWindowImpl.h"
#include "CWorkoutTableModel.h"
#include "FirstRunSetup.h"
#include "VLAppContext.h"
#include "WorkoutFileImporter.h"

#include "CLogbridgeWorkout.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace testsupport;
using namespace cranksix::test;

namespace {
// The port entry that choose() picks in the cbDevicePort combo once the device itself is set.
const QString Usb = QStringLiteral("USB");
} // namespace

// QtTest runs initTestCase once, then init and cleanup around every row of each data-driven test.
// Each row therefore starts with a fresh fixture state and no simulated unit left over from the
// row before.
class TestSrm6Window : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadFillsTheQueue_data();
    void downloadFillsTheQueue();
    void erase_data();
    void erase();

private:
    QStringList boxes();
    bool choose(CMainWindowImpl &window, const QString &device);

    // Shared by every test: the plug-ins are loaded into it once, while startTest and endTest
    // bracket each row.
    MainWindowFixture m_fixture;
};

void TestSrm6Window::initTestCase()
{
    QString error;
    // A failure stops the whole test case and prints the loader's error text.
    QVERIFY2(m_fixture.loadPlugins({QStringLiteral("cranksix.so")}, &error), qPrintable(error));
}

void TestSrm6Window::init()
{
    QVERIFY(m_fixture.startTest());
    // FirstRunSetup works on the context's database and data folder, so it can only run after
    // startTest has prepared them. It must succeed before the window is built.
    QVERIFY(FirstRunSetup(m_fixture.context().database(), m_fixture.dataFolder(), nullptr).run());
}

void TestSrm6Window::cleanup()
{
    // The simulated unit is cleared after the fixture ends, so the options one row gave
    // configureUnit cannot reach the next row.
    m_fixture.endTest();
    testsupport::clearSimulatedUnit();
}

QStringList TestSrm6Window::boxes()
{
    QStringList result;
    // Each box the modal driver recorded becomes "title|text", in the order the boxes came up. A
    // single QCOMPARE then reports the whole sequence, and an empty list means no box appeared.
    for (const ModalDriver::Box &box : m_fixture.driver().boxes)
        result.append(box.title + QLatin1Char('|') + box.text);
    return result;
}

bool TestSrm6Window::choose(CMainWindowImpl &window, const QString &device)
{
    // && stops at the first false step, so the port is only chosen after the window reports itself
    // initialised and the device entry is set.
    return window.isInitialised() &&
           testsupport::choose(child<QComboBox>(window, "cbDevice"), device) &&
           testsupport::choose(child<QComboBox>(window, "cbDevicePort"), Usb);
}

void TestSrm6Window::downloadFillsTheQueue_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("PowerControl VI") << QStringLiteral("SRM Powercontrol VI");
    QTest::newRow("PowerControl 7") << QStringLiteral("SRM Powercontrol 7");
}

void TestSrm6Window::downloadFillsTheQueue()
{
    QFETCH(QString, device);
    // Two files of 60 records with a 600-minute pause between them; the plan below repeats the
    // same numbers.
    configureUnit(QStringLiteral("files=2;records=60;pause=600"));
    CMainWindowImpl window;
    QVERIFY(choose(window, device));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    // An empty list means the download raised neither an error box nor a question.
    QCOMPARE(boxes(), QStringList());

    // One row a training file, newest first, each a minute long.
    Sim::SrmPc6MemoryPlan plan;
    // These must match the configureUnit options above, or fileStart gives start times the unit
    // never reported.
    plan.recordsPerFile = 60;
    plan.pauseMinutes = 600;
    const QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    QCOMPARE(queue->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const auto cell = [queue, row](int column) {
            return queue->index(row, column).data().toString();
        };
        // Rows are newest first: row 0 holds file 1 and row 1 holds file 0, hence 1 - row. The
        // expected time goes through the default locale's short format so that it matches the cell
        // text.
        QCOMPARE(
            cell(CWorkoutTableModel::ColumnTime),
            QLocale().toString(Sim::SrmPc6Memory::fileStart(plan, 1 - row), QLocale::ShortFormat));
        QCOMPARE(cell(CWorkoutTableModel::ColumnDuration), QStringLiteral("00:01:00"));
        QCOMPARE(cell(CWorkoutTableModel::ColumnDevice), device);
    }

    // The download left the unit's raw data in logbridge.raw, and importing it must give the same
    // two files. They come oldest first this time, so workouts[0] starts at file 0.
    const QString rawFile = m_fixture.dataPath(QStringLiteral("logbridge.raw"));
    WorkoutFileImporter::Result imported =
        WorkoutFileImporter(m_fixture.context().devices()).importFile(rawFile);
    QVERIFY(imported.imported);
    QCOMPARE(imported.workouts.size(), 2);
    QCOMPARE(imported.workouts[0]->time(), Sim::SrmPc6Memory::fileStart(plan, 0));
    // The test deletes the imported workouts itself.
    qDeleteAll(imported.workouts);
}

void TestSrm6Window::erase_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("shown");
    // Both rows show the confirmation question first; only the row whose unit never confirms adds
    // the error box after it.
    const QString question = QStringLiteral("Confirm|Erase SRM Powercontrol 7 ?");
    QTest::newRow("confirmed") << QStringLiteral("erase-busy=1") << QStringList{question};
    QTest::newRow("never confirmed")
        << QStringLiteral("erase-busy=-1;erase-poll-ms=5")
        << QStringList{question,
                       QStringLiteral("Erase error SRM Powercontrol 7|Error: The device did not "
                                      "confirm that its memory was erased.")};
}

void TestSrm6Window::erase()
{
    QFETCH(QString, options);
    QFETCH(QStringList, shown);
    configureUnit(options);
    CMainWindowImpl window;
    QVERIFY(choose(window, QStringLiteral("SRM Powercontrol 7")));
    auto *eraseButton = child<QPushButton>(window, "btnDeviceClear");
    QVERIFY(eraseButton->isEnabled());
    // The answer is queued before the click, because the click raises the confirmation and the
    // driver answers it with Yes.
    m_fixture.driver().answerNext(QMessageBox::Yes);
    eraseButton->click();
    QCOMPARE(boxes(), shown);
}

QTEST_MAIN(TestSrm6Window)
#include "tst_srm6window.moc"
