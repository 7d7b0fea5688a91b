// Tests the HubMeter plug-in from the main window's side: the real window with the real branding,
// HubMeter and simulated serial-port plug-ins loaded by the real loader, downloading from the
// simulated head unit into queue rows, the raw file in the data folder and its import through
// the program's file importer, the Settings button and a failed download's box.
#include "MainWindowFixture.h"
#include "SimulatedUnit.h"
#include "TestFiles.h"
#include "WidgetLookup.h"
#include "hubmeter/HubMeterMemory.h"

#include "CMainWindowImpl.h"
#include "CWorkoutTableModel.h"
#include "FirstRunSetup.h"
#include "VLAppContext.h"
#include "WorkoutFileImporter.h"

#include "CLogbridgeWorkout.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace testsupport;

using namespace hubmeter::test;
using Sim::HubMeterMemory;

namespace {

const QString HubMeterName = QStringLiteral("CycleOps HubMeter");
const QString UsbCradle = QStringLiteral("USB Cradle");
const QString GapKey = QStringLiteral("device/hubmeter/GapSeconds");

Sim::HubMeterMemoryPlan plan(int rides)
{
    Sim::HubMeterMemoryPlan result;
    result.formatCode = 0x81;
    result.rides = rides;
    result.recordsPerRide = 600;
    return result;
}

} // namespace

class TestHubMeterWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadFillsTheQueue_data();
    void downloadFillsTheQueue();
    void settingsButtonSetsTheGap();
    void failedDownloadShowsTheError();

private:
    QString dataFolder() const { return m_fixture.dataFolder(); }
    ModalDriver &driver() { return m_fixture.driver(); }
    QStringList boxes() { return driver().titlesAndTexts(); }
    bool chooseHubMeter(CMainWindowImpl &window, const QString &port);

    MainWindowFixture m_fixture;
    QList<int> m_gapMinutes;
    QStringList m_gapLabels;
};

void TestHubMeterWindow::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.loadPlugins(
                 {QStringLiteral("hubmeter.so"), QStringLiteral(LOGBRIDGE_SIM_PROVIDER)}, &error),
             qPrintable(error));
}

void TestHubMeterWindow::init()
{
    QVERIFY(m_fixture.startTest());
    // A data folder set up as the first start leaves it, so the window opens without its wizard.
    QVERIFY(FirstRunSetup(m_fixture.context().database(), dataFolder(), nullptr).run());
    // The gap dialog gets the next of the test's values and is accepted.
    driver().otherDialog = [this](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        if (!input || m_gapMinutes.isEmpty())
            return false;
        m_gapLabels.append(input->labelText());
        input->setIntValue(m_gapMinutes.takeFirst());
        input->accept();
        return true;
    };
}

void TestHubMeterWindow::cleanup()
{
    m_fixture.endTest();
    m_gapMinutes.clear();
    m_gapLabels.clear();
    testsupport::clearSimulatedUnit();
}

bool TestHubMeterWindow::chooseHubMeter(CMainWindowImpl &window, const QString &port)
{
    return window.isInitialised() && choose(child<QComboBox>(window, "cbDevice"), HubMeterName) &&
           choose(child<QComboBox>(window, "cbDevicePort"), port);
}

void TestHubMeterWindow::downloadFillsTheQueue_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("cradle");
    QTest::newRow("USB cradle") << UsbCradle << QString();
    QTest::newRow("simulated RS232 cradle") << SimulatedPortName << QStringLiteral("echo=1");
    QTest::newRow("simulated serial port") << SimulatedPortName << QString();
}

void TestHubMeterWindow::downloadFillsTheQueue()
{
    QFETCH(QString, port);
    QFETCH(QString, cradle);
    const Sim::HubMeterMemoryPlan rideMemory = plan(3);
    configureUnit(QStringLiteral("rides=3;records=600;") + cradle);

    CMainWindowImpl window;
    QVERIFY(chooseHubMeter(window, port));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QCOMPARE(boxes(), QStringList());

    // One row a ride, newest first, each ten minutes long and recorded by the HubMeter.
    const QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    QCOMPARE(queue->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const auto cell = [queue, row](int column) {
            return queue->index(row, column).data().toString();
        };
        QCOMPARE(cell(CWorkoutTableModel::ColumnTime),
                 QLocale().toString(HubMeterMemory::rideStart(rideMemory, 2 - row),
                                    QLocale::ShortFormat));
        QCOMPARE(cell(CWorkoutTableModel::ColumnDuration), QStringLiteral("00:10:00"));
        QCOMPARE(cell(CWorkoutTableModel::ColumnDevice), QStringLiteral("CycleOps HubMeter"));
        QCOMPARE(cell(CWorkoutTableModel::ColumnSport), QStringLiteral("Bike"));
    }

    // The raw file in the data folder holds the download; the program imports it again.
    const QString rawFile = QDir(dataFolder()).filePath(QStringLiteral("logbridge.raw"));
    QCOMPARE(readFile(rawFile),
             QByteArray::fromHex("1201180300") + HubMeterMemory::generate(rideMemory).stream());
    WorkoutFileImporter::Result imported =
        WorkoutFileImporter(m_fixture.context().devices()).importFile(rawFile);
    QVERIFY(imported.imported);
    QCOMPARE(imported.deviceName, HubMeterName);
    QCOMPARE(imported.workouts.size(), 3);
    for (int ride = 0; ride < 3; ++ride)
        QCOMPARE(imported.workouts[ride]->time(), HubMeterMemory::rideStart(rideMemory, ride));
    qDeleteAll(imported.workouts);
}

void TestHubMeterWindow::settingsButtonSetsTheGap()
{
    CMainWindowImpl window;
    QVERIFY(chooseHubMeter(window, UsbCradle));
    auto *settings = child<QPushButton>(window, "btnDeviceConfig");
    QVERIFY(settings->isEnabled());
    // The erase button stays off: the HubMeter does not offer it.
    QVERIFY(!child<QPushButton>(window, "btnDeviceClear")->isEnabled());

    m_gapMinutes = {15};
    settings->click();
    QCOMPARE(m_gapLabels,
             QStringList{QStringLiteral("Combine workouts when time gap is less than: (minutes)")});
    QCOMPARE(QSettings().value(GapKey).toInt(), 900);

    m_gapMinutes = {60};
    settings->click();
    QCOMPARE(QSettings().value(GapKey).toInt(), 3600);
}

void TestHubMeterWindow::failedDownloadShowsTheError()
{
    configureUnit(QStringLiteral("format=65"));
    CMainWindowImpl window;
    QVERIFY(chooseHubMeter(window, UsbCradle));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    const QStringList shown = boxes();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].endsWith(QLatin1String("|Error: Unsupported Data Format: 0x65")),
             qPrintable(shown[0]));
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), 0);
}

QTEST_MAIN(TestHubMeterWindow)
#include "tst_hubmeterwindow.moc"
