// Downloads from the main window through FTDI adapters that the kernel's serial driver serves:
// no D2XX library on the path, the settings name a pseudo-terminal as the adapter's port, and
// the simulated unit answers on its master side at the line's speed.
#include "FTD2XXIODevice.h"
#include "FtdiAdapter.h"
#include "MainWindowFixture.h"
#include "PtyHost.h"
#include "RideChooser.h"
#include "WidgetLookup.h"

#include "CMainWindowImpl.h"
#include "CWorkoutTableModel.h"
#include "FirstRunSetup.h"
#include "ProgramIdentity.h"
#include "VLAppContext.h"
#include "WorkoutFileImporter.h"

#include "CLogbridgeWorkout.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QtTest>

using namespace testsupport;

namespace {
// The test writes the backend and port keys here before building a window, and removes them here
// in cleanup.
QSettings programSettings()
{
    return QSettings(QLatin1String(ProgramIdentity::OrganizationName),
                     QLatin1String(ProgramIdentity::ApplicationName));
}

// The texts of all entries, in combo box order.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}
} // namespace

class TestFtdiSerialWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutAdapterNoPortIsOffered_data();
    void withoutAdapterNoPortIsOffered();
    void downloadOverTheSerialDriver_data();
    void downloadOverTheSerialDriver();

private:
    QStringList boxes();

    // Supplies the app context, the data folder and the modal driver. startTest and endTest
    // bracket each test function row.
    MainWindowFixture m_fixture;
    // Replaced and reinstalled on the fixture's driver in every init, so no state carries over
    // between rows.
    joule::test::RideChooser m_chooser;
};

// The whole run fails if D2XX loads. Otherwise the three device plug-ins are loaded once for all
// tests, and the loader's error text is shown on failure.
void TestFtdiSerialWindow::initTestCase()
{
    QVERIFY2(!FTD2XXIODevice::isAvailable(), "a D2XX library is on the library path");
    QString error;
    QVERIFY2(m_fixture.loadPlugins({QStringLiteral("hubmeter.so"), QStringLiteral("joule.so"),
                                    QStringLiteral("cranksix.so")},
                                   &error),
             qPrintable(error));
}

// Each row starts with fresh fixture state and runs first-run setup on its database and data
// folder before the chooser is installed.
void TestFtdiSerialWindow::init()
{
    QVERIFY(m_fixture.startTest());
    QVERIFY(FirstRunSetup(m_fixture.context().database(), m_fixture.dataFolder(), nullptr).run());
    m_chooser = joule::test::RideChooser();
    m_chooser.install(m_fixture.driver());
}

// Removes both keys so that settings written by one download row cannot steer the next row or the
// port check.
void TestFtdiSerialWindow::cleanup()
{
    m_fixture.endTest();
    QSettings settings = programSettings();
    settings.remove(FtdiAdapter::BackendKey);
    settings.remove(FtdiAdapter::PortKey);
}

// Each recorded message box as "title|text", so an empty list means no box was shown.
QStringList TestFtdiSerialWindow::boxes()
{
    QStringList result;
    for (const ModalDriver::Box &box : m_fixture.driver().boxes)
        result.append(box.title + QLatin1Char('|') + box.text);
    return result;
}

void TestFtdiSerialWindow::withoutAdapterNoPortIsOffered_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("port");
    QTest::newRow("HubMeter") << QStringLiteral("CycleOps HubMeter")
                              << QStringLiteral("USB Cradle");
    QTest::newRow("Joule GPS") << QStringLiteral("CycleOps Joule GPS") << QStringLiteral("USB");
    QTest::newRow("SRM VI") << QStringLiteral("SRM Powercontrol VI") << QStringLiteral("USB");
}

// The row is skipped when a real FTDI adapter is listed, because its port could then legitimately
// be offered. Otherwise the device's USB port entry must be absent.
void TestFtdiSerialWindow::withoutAdapterNoPortIsOffered()
{
    QFETCH(QString, device);
    QFETCH(QString, port);
    if (!ftdiPorts(FtdiAdapter::systemSerialPorts()).isEmpty())
        QSKIP("an FTDI adapter is connected to this machine");

    CMainWindowImpl window;
    QVERIFY(window.isInitialised());
    QVERIFY(choose(child<QComboBox>(window, "cbDevice"), device));
    QVERIFY(!itemsOf(child<QComboBox>(window, "cbDevicePort")).contains(port));
}

void TestFtdiSerialWindow::downloadOverTheSerialDriver_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("rides");
    QTest::addColumn<QString>("duration");

    QTest::newRow("HubMeter USB cradle") << "hubmeter"
                                         << "rides=2;records=120"
                                         << "CycleOps HubMeter"
                                         << "USB Cradle" << 2 << "00:02:00";
    QTest::newRow("Joule GPS") << "joulegps"
                               << "rides=2;samples=120;pause=0;lap=0"
                               << "CycleOps Joule GPS"
                               << "USB" << 2 << "00:02:00";
    QTest::newRow("Joule 1.0") << "joule10"
                               << "rides=1;samples=120;pause=0;lap=0"
                               << "CycleOps Joule 1.0"
                               << "USB" << 1 << "00:02:00";
    QTest::newRow("SRM PowerControl VI") << "cranksix"
                                         << "files=2;records=120"
                                         << "SRM Powercontrol VI"
                                         << "USB" << 2 << "00:02:00";
    QTest::newRow("SRM PowerControl 7") << "cranksix"
                                        << "files=1;records=120"
                                        << "SRM Powercontrol 7"
                                        << "USB" << 1 << "00:02:00";
}

void TestFtdiSerialWindow::downloadOverTheSerialDriver()
{
    QFETCH(QString, model);
    QFETCH(QString, options);
    QFETCH(QString, device);
    QFETCH(QString, port);
    QFETCH(int, rides);
    QFETCH(QString, duration);

    Sim::SimConfig config;
    config.model = model;
    QString error;
    QVERIFY2(Sim::SimConfig::parseOptions(options, &config.options, &error), qPrintable(error));
    QVERIFY2(Sim::FaultPlan::parse(QStringLiteral("pace"), &config.faults, &error),
             qPrintable(error));
    // Returns null and fills error when the pseudo-terminal unit cannot be started.
    const std::unique_ptr<Sim::PtyHost> unit = Sim::PtyHost::start(config, &error);
    QVERIFY2(unit, qPrintable(error));
    {
        QSettings settings = programSettings();
        settings.setValue(FtdiAdapter::BackendKey, QStringLiteral("serial"));
        settings.setValue(FtdiAdapter::PortKey, unit->slavePath());
    }

    CMainWindowImpl window;
    QVERIFY(window.isInitialised());
    QVERIFY(choose(child<QComboBox>(window, "cbDevice"), device));
    QVERIFY(choose(child<QComboBox>(window, "cbDevicePort"), port));
    // After the click, no message box may have been recorded; any box would point to a failed or
    // interrupted download.
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QCOMPARE(boxes(), QStringList());

    // Expects one queued row per ride, each showing the chosen device and a duration of
    // "00:02:00". For example, the HubMeter row expects 2 rows.
    const QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    QCOMPARE(queue->rowCount(), rides);
    for (int row = 0; row < rides; ++row) {
        QCOMPARE(queue->index(row, CWorkoutTableModel::ColumnDevice).data().toString(), device);
        QCOMPARE(queue->index(row, CWorkoutTableModel::ColumnDuration).data().toString(), duration);
    }
    // What arrived over the port was kept as the raw file, and it imports again.
    WorkoutFileImporter::Result imported =
        WorkoutFileImporter(m_fixture.context().devices())
            .importFile(m_fixture.dataPath(QStringLiteral("logbridge.raw")));
    QVERIFY(imported.imported);
    QCOMPARE(imported.workouts.size(), rides);
    qDeleteAll(imported.workouts);
}

QTEST_MAIN(TestFtdiSerialWindow)
#include "tst_ftdiserialwindow.moc"
