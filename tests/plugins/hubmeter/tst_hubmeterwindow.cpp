// Tests the HubMeter plug-in from the main window's side: the real window with the real branding,
// HubMeter and simulated serial-port plug-ins loaded by the real loader, downloading from the
// simulated head unit into queue rows, the raw file in the data folder and its import through
// the program's file importer, the Settings button and a failed download's box.
#include "SimulatedUnit.h"
#include "hubmeter/HubMeterMemory.h"

#include "CMainWindowImpl.h"
#include "CWorkoutTableModel.h"
#include "FirstRunSetup.h"
#include "IBranding.h"
#include "PluginLoader.h"
#include "Startup.h"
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
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace hubmeter::test;
using Sim::HubMeterMemory;

namespace {

const QString HubMeterName = QStringLiteral("CycleOps HubMeter");
const QString UsbCradle = QStringLiteral("USB Cradle");
const QString GapKey = QStringLiteral("device/hubmeter/GapSeconds");

template <class T> T *child(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

bool choose(QComboBox *box, const QString &text)
{
    const int index = box ? box->findText(text) : -1;
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

// Answers the modal dialogs of the window while it lives: message boxes are noted and closed
// with their default button, an input dialog gets the next value of `inputs` and is accepted,
// anything else is rejected so that no test waits for a click.
class DialogAnswerer : public QObject
{
public:
    QStringList boxes;
    QList<int> inputs;
    QStringList inputLabels;

    DialogAnswerer()
    {
        connect(&m_poll, &QTimer::timeout, this, &DialogAnswerer::poll);
        m_poll.start(10);
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes.append(box->windowTitle() + QLatin1Char('|') + box->text());
            QAbstractButton *button = box->defaultButton();
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                button->click();
            else
                box->done(0);
        } else if (auto *input = qobject_cast<QInputDialog *>(modal); input && !inputs.isEmpty()) {
            inputLabels.append(input->labelText());
            input->setIntValue(inputs.takeFirst());
            input->accept();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        }
    }

    QTimer m_poll;
};

Sim::HubMeterMemoryPlan plan(int rides)
{
    Sim::HubMeterMemoryPlan result;
    result.formatCode = 0x81;
    result.rides = rides;
    result.recordsPerRide = 600;
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    QString dataFolder() const
    {
        return QDir(m_home->path()).filePath(QStringLiteral("Documents/Velantro/Logbridge"));
    }
    bool chooseHubMeter(CMainWindowImpl &window, const QString &port);

    IBranding *m_branding = nullptr;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<VLAppContext> m_context;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestHubMeterWindow::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Corvexa, LLC."));
    QCoreApplication::setApplicationName(QStringLiteral("Velantro Logbridge"));
    QSettings().remove(GapKey);
    const QString devices =
        QDir(qEnvironmentVariable("LOGBRIDGE_BIN_DIR")).filePath(QStringLiteral("devices"));
    QString error;
    m_branding = Startup::loadBranding(QString(), devices, &error);
    QVERIFY2(m_branding, qPrintable(error));
    PluginLoader *loader = PluginLoader::instance();
    QVERIFY(loader->loadPlugin(QDir(devices).filePath(QStringLiteral("hubmeter.so"))));
    QVERIFY(loader->loadPlugin(QStringLiteral(LOGBRIDGE_SIM_PROVIDER)));
}

void TestHubMeterWindow::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", m_home->path().toLocal8Bit());
    m_context = std::make_unique<VLAppContext>(false);
    m_context->setBranding(m_branding);
    // A data folder set up as the first start leaves it, so the window opens without its wizard.
    QVERIFY(FirstRunSetup(m_context->database(), dataFolder(), nullptr).run());
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestHubMeterWindow::cleanup()
{
    m_answerer.reset();
    m_context.reset();
    m_home.reset();
    clearUnit();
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
    QCOMPARE(m_answerer->boxes, QStringList());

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
        WorkoutFileImporter(m_context->devices()).importFile(rawFile);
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

    m_answerer->inputs = {15};
    settings->click();
    QCOMPARE(m_answerer->inputLabels,
             QStringList{QStringLiteral("Combine workouts when time gap is less than: (minutes)")});
    QCOMPARE(QSettings().value(GapKey).toInt(), 900);

    m_answerer->inputs = {60};
    settings->click();
    QCOMPARE(QSettings().value(GapKey).toInt(), 3600);
}

void TestHubMeterWindow::failedDownloadShowsTheError()
{
    configureUnit(QStringLiteral("format=65"));
    CMainWindowImpl window;
    QVERIFY(chooseHubMeter(window, UsbCradle));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QCOMPARE(m_answerer->boxes.size(), 1);
    QVERIFY2(m_answerer->boxes[0].endsWith(QLatin1String("|Error: Unsupported Data Format: 0x65")),
             qPrintable(m_answerer->boxes[0]));
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), 0);
}

QTEST_MAIN(TestHubMeterWindow)
#include "tst_hubmeterwindow.moc"
