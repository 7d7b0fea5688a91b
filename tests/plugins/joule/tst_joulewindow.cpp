// Tests the Joule plug-in from the main window's side: the real window with the real branding
// and Joule plug-ins loaded by the real loader, against the simulated units behind the simulated
// D2XX library: downloads into queue rows, the raw file imported again through the program's
// file importer, erasing the ticked rides, and a failed download's box.
#include "MainWindowFixture.h"
#include "RideChooser.h"
#include "SimulatedJoule.h"
#include "WidgetLookup.h"
#include "joule/JouleMemory.h"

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
using namespace joule::test;

namespace {

// This is the port entry picked in the cbDevicePort combo box.
const QString UsbPort = QStringLiteral("USB");

// Any model key other than joulegps maps to the Joule 1.0 name.
QString displayName(const QByteArray &model)
{
    return model == "joulegps" ? QStringLiteral("CycleOps Joule GPS")
                               : QStringLiteral("CycleOps Joule 1.0");
}

} // namespace

class TestJouleWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadFillsTheQueue_data();
    void downloadFillsTheQueue();
    void eraseClearsTheTickedRides();
    void failedDownloadKeepsWhatArrived();

private:
    QStringList boxes();
    bool chooseJoule(CMainWindowImpl &window, const QByteArray &model);
    QString rawFile() const
    {
        return QDir(m_fixture.dataFolder()).filePath(QStringLiteral("logbridge.raw"));
    }

    MainWindowFixture m_fixture;
    // The chooser answers the ride selection dialog for the test, recording each title and ticking
    // the rows set in rows.
    RideChooser m_chooser;
};

void TestJouleWindow::initTestCase()
{
    QString error;
    // Plug-ins are loaded once for the whole case; on failure the error text is printed through
    // QVERIFY2.
    QVERIFY2(m_fixture.loadPlugins({QStringLiteral("joule.so")}, &error), qPrintable(error));
}

void TestJouleWindow::init()
{
    QVERIFY(m_fixture.startTest());
    QVERIFY(FirstRunSetup(m_fixture.context().database(), m_fixture.dataFolder(), nullptr).run());
    // A fresh chooser replaces the old one, so titles and rows from an earlier test cannot carry
    // over.
    m_chooser = RideChooser();
    m_chooser.install(m_fixture.driver());
}

void TestJouleWindow::cleanup()
{
    m_fixture.endTest();
    // The simulated unit is cleared after the fixture ends, so each test's configureUnit starts
    // from nothing.
    testsupport::clearSimulatedUnit();
}

QStringList TestJouleWindow::boxes()
{
    QStringList result;
    for (const ModalDriver::Box &box : m_fixture.driver().boxes)
        result.append(box.title + QLatin1Char('|') + box.text);
    return result;
}

bool TestJouleWindow::chooseJoule(CMainWindowImpl &window, const QByteArray &model)
{
    // The checks short-circuit: false if the window is not initialised or if either combo box has
    // no matching entry.
    return window.isInitialised() &&
           choose(child<QComboBox>(window, "cbDevice"), displayName(model)) &&
           choose(child<QComboBox>(window, "cbDevicePort"), UsbPort);
}

void TestJouleWindow::downloadFillsTheQueue_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::newRow("Joule GPS") << QByteArray("joulegps");
    QTest::newRow("Joule 1.0") << QByteArray("joule10");
}

void TestJouleWindow::downloadFillsTheQueue()
{
    QFETCH(QByteArray, model);
    // The unit holds three rides of 200 samples each.
    configureUnit(model, QStringLiteral("rides=3;samples=200"));
    CMainWindowImpl window;
    QVERIFY(chooseJoule(window, model));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    // An empty list means the download raised neither an error nor a question.
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(m_chooser.titles, QStringList{QStringLiteral("Select rides to download...")});

    // A default plan gives the expected start of each ride; every ride lasts 00:04:20, which is
    // 260 s.
    Sim::JouleMemoryPlan plan;
    const QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    QCOMPARE(queue->rowCount(), 3);
    QStringList times;
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(queue->index(row, CWorkoutTableModel::ColumnDevice).data().toString(),
                 displayName(model));
        QCOMPARE(queue->index(row, CWorkoutTableModel::ColumnDuration).data().toString(),
                 QStringLiteral("00:04:20"));
        times.append(queue->index(row, CWorkoutTableModel::ColumnTime).data().toString());
    }
    // Each ride's start must appear somewhere in the time column, so the order of queue rows is
    // not checked.
    for (int ride = 0; ride < 3; ++ride)
        QVERIFY(times.contains(
            QLocale().toString(Sim::JouleMemory::rideStart(plan, ride), QLocale::ShortFormat)));

    // The raw file in the data folder imports again through the program's importer.
    WorkoutFileImporter::Result imported =
        WorkoutFileImporter(m_fixture.context().devices()).importFile(rawFile());
    QVERIFY(imported.imported);
    QCOMPARE(imported.deviceName, displayName(model));
    QCOMPARE(imported.workouts.size(), 3);
    qDeleteAll(imported.workouts);
}

void TestJouleWindow::eraseClearsTheTickedRides()
{
    configureUnit("joule10", QStringLiteral("rides=2;samples=50"));
    CMainWindowImpl window;
    QVERIFY(chooseJoule(window, "joule10"));
    auto *erase = child<QPushButton>(window, "btnDeviceClear");
    QVERIFY(erase->isEnabled());
    // Only row 1 is ticked, and the next message box is answered Yes.
    m_chooser.rows = QList<int>{1};
    m_fixture.driver().answerNext(QMessageBox::Yes);
    erase->click();
    QCOMPARE(m_chooser.titles, QStringList{QStringLiteral("Select rides to erase...")});
    // The plug-in asks itself; no failure follows.
    QCOMPARE(boxes(), QStringList{QStringLiteral("Confirm|Erase CycleOps Joule 1.0 ?")});
}

void TestJouleWindow::failedDownloadKeepsWhatArrived()
{
    Sim::JouleMemoryPlan plan;
    plan.rides = 1;
    plan.samplesPerRide = 200;
    // The page count of one 200-sample GPS ride sets silent-from one page past it, so the unit
    // stops answering after the first ride and only that ride reaches the raw file.
    const int pages = Sim::JouleMemory::generate(Sim::JouleKind::Gps, plan).ride(0).pages.size();
    configureUnit("joulegps", QStringLiteral("rides=2;samples=200;silent-from=%1").arg(pages + 1));
    CMainWindowImpl window;
    QVERIFY(chooseJoule(window, "joulegps"));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    const QStringList shown = boxes();
    QCOMPARE(shown.size(), 1);
    // Only the end of the text is compared, and the path is written with native separators to
    // match the message.
    QVERIFY2(shown[0].endsWith(QStringLiteral("|Error: The download from the CycleOps Joule GPS "
                                              "failed: the unit did not answer. The raw file %1 "
                                              "keeps the rides that arrived.")
                                   .arg(QDir::toNativeSeparators(rawFile()))),
             qPrintable(shown[0]));
    // The queue stays empty even though one ride arrived; only the raw file keeps it, which the
    // import below confirms.
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), 0);

    WorkoutFileImporter::Result imported =
        WorkoutFileImporter(m_fixture.context().devices()).importFile(rawFile());
    QVERIFY(imported.imported);
    QCOMPARE(imported.workouts.size(), 1);
    qDeleteAll(imported.workouts);
}

QTEST_MAIN(TestJouleWindow)
#include "tst_joulewindow.moc"
