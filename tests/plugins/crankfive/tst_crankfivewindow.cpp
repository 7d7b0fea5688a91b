// Tests the PowerControl V plug-in from the main window's side: the real window with the real
// branding and PowerControl V plug-ins loaded by the real loader, and the simulated head unit
// reached one of two ways: through the simulated serial-port provider, or (built with
// CRANKFIVE_OVER_PTY) behind a pseudo-terminal that the real serial-port provider opens.
#include "MainWindowFixture.h"
#include "SimulatedUnit.h"
#include "WidgetLookup.h"

#include "CMainWindowImpl.h"
#include "CWorkoutTableModel.h"
#include "FirstRunSetup.h"
#include "PtyHost.h"
#include "VLAppContext.h"
#include "WorkoutFileImporter.h"

#include "CLogbridgeWorkout.h"

#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace testsupport;
using namespace crankfive::test;

namespace {

const QString DeviceName = QStringLiteral("SRM Powercontrol V");
const QString GapKey = QStringLiteral("device/CRANKFIVE/GapSeconds");

} // namespace

class TestCrankfiveWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadFillsTheQueue();
    void settingsButtonSetsTheGap();
    void eraseAsksFirst();
    void silentUnitShowsTheError();

private:
    ModalDriver &driver() { return m_fixture.driver(); }
    // Puts a simulated unit with these options and faults on the far end of the port; the port
    // box's name for it.
    QString startUnit(const QString &options, const QString &faults = QString());
    QStringList boxes();
    bool chooseDevice(CMainWindowImpl &window, const QString &port);

    MainWindowFixture m_fixture;
    std::unique_ptr<Sim::PtyHost> m_pty;
    QList<int> m_gapMinutes;
    QStringList m_gapTitles;
};

void TestCrankfiveWindow::initTestCase()
{
#ifdef CRANKFIVE_OVER_PTY
    const QString provider = QStringLiteral("serialports.so");
#else
    const QString provider = QStringLiteral(LOGBRIDGE_SIM_PROVIDER);
#endif
    QString error;
    QVERIFY2(m_fixture.loadPlugins({QStringLiteral("crankfive.so"), provider}, &error),
             qPrintable(error));
}

void TestCrankfiveWindow::init()
{
    QVERIFY(m_fixture.startTest());
    // A data folder set up as the first start leaves it, so the window opens without its wizard.
    QVERIFY(FirstRunSetup(m_fixture.context().database(), m_fixture.dataFolder(), nullptr).run());
    driver().otherDialog = [this](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        if (!input || m_gapMinutes.isEmpty())
            return false;
        m_gapTitles.append(input->windowTitle() + QLatin1Char('|') + input->labelText());
        input->setIntValue(m_gapMinutes.takeFirst());
        input->accept();
        return true;
    };
}

void TestCrankfiveWindow::cleanup()
{
    m_fixture.endTest();
    m_pty.reset();
    m_gapMinutes.clear();
    m_gapTitles.clear();
    testsupport::clearSimulatedUnit();
}

QString TestCrankfiveWindow::startUnit(const QString &options, const QString &faults)
{
#ifdef CRANKFIVE_OVER_PTY
    Sim::SimConfig config;
    config.model = QStringLiteral("crankfive");
    QString error;
    if (!Sim::SimConfig::parseOptions(options, &config.options, &error) ||
        !Sim::FaultPlan::parse(faults, &config.faults, &error)) {
        qWarning() << error;
        return QString();
    }
    m_pty = Sim::PtyHost::start(config, &error);
    if (!m_pty) {
        qWarning() << error;
        return QString();
    }
    QSettings().setValue(QStringLiteral("serial/extraPorts"), QStringList{m_pty->slavePath()});
    return m_pty->slavePath();
#else
    configureUnit(options, faults);
    return SimulatedPortName;
#endif
}

QStringList TestCrankfiveWindow::boxes()
{
    QStringList result;
    for (const ModalDriver::Box &box : driver().boxes)
        result.append(box.title + QLatin1Char('|') + box.text);
    return result;
}

bool TestCrankfiveWindow::chooseDevice(CMainWindowImpl &window, const QString &port)
{
    return !port.isEmpty() && window.isInitialised() &&
           choose(child<QComboBox>(window, "cbDevice"), DeviceName) &&
           choose(child<QComboBox>(window, "cbDevicePort"), port);
}

void TestCrankfiveWindow::downloadFillsTheQueue()
{
    // The unit talks at 19200 baud only: it is found after the tries at 9600.
    const QString port = startUnit(QStringLiteral("rides=2;blocks=3;pause=120;baud=19200"));
    CMainWindowImpl window;
    QVERIFY(chooseDevice(window, port));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QCOMPARE(boxes(), QStringList());

    // One row a ride, each 33 s long and recorded by the PowerControl V.
    const QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    QCOMPARE(queue->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const auto cell = [queue, row](int column) {
            return queue->index(row, column).data().toString();
        };
        QCOMPARE(cell(CWorkoutTableModel::ColumnDuration), QStringLiteral("00:00:33"));
        QCOMPARE(cell(CWorkoutTableModel::ColumnDevice), DeviceName);
        QCOMPARE(cell(CWorkoutTableModel::ColumnSport), QStringLiteral("Bike"));
    }

    // The raw file in the data folder imports again through the program's importer.
    const QString rawFile = QDir(m_fixture.dataFolder()).filePath(QStringLiteral("logbridge.raw"));
    WorkoutFileImporter::Result imported =
        WorkoutFileImporter(m_fixture.context().devices()).importFile(rawFile);
    QVERIFY(imported.imported);
    QCOMPARE(imported.deviceName, DeviceName);
    QCOMPARE(imported.workouts.size(), 2);
    qDeleteAll(imported.workouts);
}

void TestCrankfiveWindow::settingsButtonSetsTheGap()
{
    const QString port = startUnit(QString());
    CMainWindowImpl window;
    QVERIFY(chooseDevice(window, port));
    auto *settings = child<QPushButton>(window, "btnDeviceConfig");
    QVERIFY(settings->isEnabled());
    m_gapMinutes = {30};
    settings->click();
    QCOMPARE(m_gapTitles, QStringList{QStringLiteral(
                              "SRM Powercontrol V Download Settings|Combine workouts when time "
                              "gap is less than: (minutes)")});
    QCOMPARE(QSettings().value(GapKey).toInt(), 1800);
}

void TestCrankfiveWindow::eraseAsksFirst()
{
    const QString port = startUnit(QStringLiteral("rides=1;blocks=2"));
    CMainWindowImpl window;
    QVERIFY(chooseDevice(window, port));
    auto *erase = child<QPushButton>(window, "btnDeviceClear");
    QVERIFY(erase->isEnabled());
    driver().answerNext(QMessageBox::Yes);
    erase->click();
    QCOMPARE(boxes(), QStringList{QStringLiteral("Confirm|Erase %1 ?").arg(DeviceName)});
#ifdef CRANKFIVE_OVER_PTY
    // The unit behind the terminal keeps its memory between opens: it is empty now.
    driver().boxes.clear();
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QCOMPARE(boxes(),
             QStringList{DeviceName +
                         QStringLiteral("|      No workouts found.                      ")});
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), 0);
#endif
}

void TestCrankfiveWindow::silentUnitShowsTheError()
{
    const QString port = startUnit(QString(), QStringLiteral("silent"));
    CMainWindowImpl window;
    QVERIFY(chooseDevice(window, port));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    const QStringList shown = boxes();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].endsWith(QLatin1String(
                 "|Error: Failed to wake PCV.\nPress [mode] button on device and try again.")),
             qPrintable(shown[0]));
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), 0);
}

QTEST_MAIN(TestCrankfiveWindow)
#include "tst_crankfivewindow.moc"
