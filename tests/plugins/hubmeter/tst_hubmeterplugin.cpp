// Tests the real HubMeter plug-in, loaded by the real plug-in loader, through the plug-in
// contract as the main program calls it: downloads from the simulated head unit through the
// simulated D2XX library and the simulated serial ports, the raw file, its import and its
// conversion by logbridge-convert, the gap dialog, erasing and the failures.
#include "HubMeterTestSupport.h"
#include "ProgramIdentity.h"
#include "ProgressRecorder.h"
#include "SimulatedUnit.h"
#include "TestFiles.h"
#include "hubmeter/HubMeterMemory.h"

#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "DevicePluginInterface.h"
#include "PluginLoader.h"

#include <QApplication>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using testsupport::readFile;
using testsupport::writeFile;

using namespace hubmeter::test;
using Sim::HubMeterMemory;
using testsupport::ProgressRecorder;

namespace {

// The first port the plug-in lists. download and erase take this name to mean the USB cradle.
const QString UsbCradle = QStringLiteral("USB Cradle");
// The plug-in keeps the gap here in seconds: the dialog's 15 minutes are stored as 900, and the
// 60-minute default as 3600.
const QString GapKey = QStringLiteral("device/hubmeter/GapSeconds");
// Every raw file the plug-in writes starts with these bytes; the tests compare files against them
// plus the stream.
const QByteArray RawHeader = QByteArray::fromHex("1201180300");
// The two ids the plug-in reports, in that order.
constexpr int HubMeterId = 3;
constexpr int PowerBeamId = 120;

// pauseMinutes defaults to one day, far beyond the 60-minute gap, so rides stay separate workouts
// unless a test asks for a shorter pause.
Sim::HubMeterMemoryPlan plan(quint8 format, int rides, int records, int pauseMinutes = 24 * 60)
{
    Sim::HubMeterMemoryPlan result;
    result.formatCode = format;
    result.rides = rides;
    result.recordsPerRide = records;
    result.pauseMinutes = pauseMinutes;
    return result;
}

// Turns a plan into the unit's options, so the simulated unit sends what generate(plan) builds.
// The format is written in hex: 0x81 becomes "format=81".
QString planOptions(const Sim::HubMeterMemoryPlan &plan)
{
    return QStringLiteral("format=%1;rides=%2;records=%3;pause=%4")
        .arg(plan.formatCode, 0, 16)
        .arg(plan.rides)
        .arg(plan.recordsPerRide)
        .arg(plan.pauseMinutes);
}

// Returns null for a workout that is no CLogbridgeSdxWorkout, so QVERIFY(document(w)) also checks
// the workout's kind.
const CSdxWorkout *document(const CLogbridgeWorkout *workout)
{
    const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(workout);
    return sdx ? sdx->workout() : nullptr;
}

// What an input dialog showed before it was answered.
struct ShownDialog
{
    QString title;
    QString label;
    // -1 in value, minimum and maximum shows that no dialog was seen.
    int value = -1;
    int minimum = -1;
    int maximum = -1;
};

// Notes what the next input dialog shows, then enters the value and accepts or rejects it.
void answerInputDialog(ShownDialog &shown, int value, bool accept)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &shown, value, accept] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        // Read before setIntValue, so value is what the dialog opened with, not the answer.
        shown = {dialog->windowTitle(), dialog->labelText(), dialog->intValue(),
                 dialog->intMinimum(), dialog->intMaximum()};
        dialog->setIntValue(value);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    poll->start(10);
}

// Workouts handed out by one call; deleted with it, as the queue would delete them.
struct Workouts
{
    // The plug-in appends to list. The destructor deletes every entry, so each scope frees what
    // its calls produced, even when a QVERIFY returns early.
    QList<CLogbridgeWorkout *> list;
    ~Workouts() { qDeleteAll(list); }
};

} // namespace

class TestHubMeterPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void describesItsDevices();
    void listsTheCradleAndTheSimulatedPorts();
    void downloadsRidesAsWorkouts_data();
    void downloadsRidesAsWorkouts();
    void gapDialogDecidesWhatIsOneWorkout();
    void brokenOffDownloadKeepsItsRidesAndWarns_data();
    void brokenOffDownloadKeepsItsRidesAndWarns();
    void failedDownloadsReportAnError_data();
    void failedDownloadsReportAnError();
    void unwritableRawFileFailsAndFreesThePort_data();
    void unwritableRawFileFailsAndFreesThePort();
    void importRefusesWhatIsNoRawFile_data();
    void importRefusesWhatIsNoRawFile();
    void importKeepsTheWholeRecordsOfACutFile();
    void converterWritesTheRawFileAsJson();
    void erasesThroughASerialPort();
    void failedEraseSaysWhy();

private:
    // True when the download succeeded without a message; a message goes to message when given.
    bool download(int id, const QString &port, Workouts &workouts, ProgressRecorder &recorder,
                  QString *message = nullptr);
    QString rawFile() const { return m_folder->filePath(QStringLiteral("logbridge.raw")); }

    DevicePluginInterface *m_plugin = nullptr;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<LogCapture> m_log;
};

void TestHubMeterPlugin::initTestCase()
{
    // Runs before any QSettings use, so the settings below go to the program's own store.
    ProgramIdentity::apply();
    // The plug-in reads the gap when it is created: the default, 60 minutes.
    QSettings().remove(GapKey);
    PluginLoader *loader = PluginLoader::instance();
    // The simulation provider is loaded before the HubMeter plug-in. On failure, each check shows
    // the path from its macro.
    QVERIFY2(loader->loadPlugin(QStringLiteral(LOGBRIDGE_SIM_PROVIDER)), LOGBRIDGE_SIM_PROVIDER);
    QObject *root = loader->loadPlugin(QStringLiteral(LOGBRIDGE_HUBMETER_PLUGIN));
    QVERIFY2(root, LOGBRIDGE_HUBMETER_PLUGIN);
    m_plugin = qobject_cast<DevicePluginInterface *>(root);
    QVERIFY(m_plugin);
}

// Each test gets a fresh folder for the raw file and a fresh log capture, so messages logged by
// earlier tests cannot match.
void TestHubMeterPlugin::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_log = std::make_unique<LogCapture>();
}

// Clears the simulated unit's configuration as well, so the next test's configureUnit starts from
// nothing.
void TestHubMeterPlugin::cleanup()
{
    m_log.reset();
    m_folder.reset();
    testsupport::clearSimulatedUnit();
}

// Calls ports first and then download with the recorder's static callbacks. When shown is given,
// the message goes there and download's own result is returned. Without it, any message counts as
// failure and is printed.
bool TestHubMeterPlugin::download(int id, const QString &port, Workouts &workouts,
                                  ProgressRecorder &recorder, QString *shown)
{
    // As the main window does: the port box was filled before the download.
    m_plugin->ports(id);
    QSqlDatabase db;
    QString message;
    const bool ok = m_plugin->download(id, port, QDir::toNativeSeparators(rawFile()), db,
                                       workouts.list, &recorder, &ProgressRecorder::progress,
                                       &ProgressRecorder::isCancelled, message);
    if (shown) {
        *shown = message;
        return ok;
    }
    if (!message.isEmpty())
        qWarning() << "unexpected message:" << message;
    return ok && message.isEmpty();
}

// Unknown id 7 gives an empty model name. The loop checks that both ids share every label and
// capability.
void TestHubMeterPlugin::describesItsDevices()
{
    QCOMPARE(m_plugin->deviceIds(), (QList<int>{HubMeterId, PowerBeamId}));
    QCOMPARE(m_plugin->displayName(HubMeterId), QStringLiteral("CycleOps HubMeter"));
    QCOMPARE(m_plugin->displayName(PowerBeamId), QStringLiteral("CycleOps Power Beam"));
    QCOMPARE(m_plugin->model(7), QString());
    for (int id : {HubMeterId, PowerBeamId}) {
        QCOMPARE(m_plugin->manufacturer(id), QStringLiteral("CycleOps"));
        QCOMPARE(m_plugin->fileExtensions(id), QStringList{QStringLiteral("raw")});
        QCOMPARE(m_plugin->portLabel(id), QStringLiteral("Port:"));
        QCOMPARE(m_plugin->downloadLabel(id), QStringLiteral("Download"));
        QVERIFY(!m_plugin->reservedFlag(id));
        QVERIFY(m_plugin->canConfigure(id));
        QVERIFY(!m_plugin->canErase(id));
        QVERIFY(m_plugin->confirmErase(id));
        QVERIFY(!m_plugin->canUpdate(id));
    }
}

void TestHubMeterPlugin::listsTheCradleAndTheSimulatedPorts()
{
    const QStringList ports = m_plugin->ports(HubMeterId);
    QCOMPARE(ports.value(0), UsbCradle);
    QVERIFY2(ports.contains(SimulatedPortName), qPrintable(ports.join(QLatin1Char('|'))));
    // The plug-in logs the loader's whole instance count as the number of plug-ins it searched.
    const int asked = PluginLoader::instance()->allInstances().size();
    QVERIFY(m_log->deviceMessages().contains(
        QStringLiteral("Searching through %1 plugins.").arg(asked)));
}

void TestHubMeterPlugin::downloadsRidesAsWorkouts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("cradle");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rides");
    QTest::newRow("USB cradle, 0x81") << HubMeterId << UsbCradle << QString() << 0x81 << 2;
    QTest::newRow("simulated RS232 cradle, 0x63")
        << HubMeterId << SimulatedPortName << QStringLiteral("echo=1") << 0x63 << 3;
    QTest::newRow("simulated serial port, 0x80")
        << HubMeterId << SimulatedPortName << QString() << 0x80 << 1;
    QTest::newRow("Power Beam, USB cradle, 0x70")
        << PowerBeamId << UsbCradle << QString() << 0x70 << 2;
}

void TestHubMeterPlugin::downloadsRidesAsWorkouts()
{
    QFETCH(int, id);
    QFETCH(QString, port);
    QFETCH(QString, cradle);
    QFETCH(int, format);
    QFETCH(int, rides);
    // 500 records a ride is enough for the "256 samples received" step checked below to appear.
    const Sim::HubMeterMemoryPlan rideMemory = plan(quint8(format), rides, 500);
    configureUnit(planOptions(rideMemory) + QLatin1Char(';') + cradle);

    ProgressRecorder recorder;
    Workouts downloaded;
    QVERIFY(download(id, port, downloaded, recorder));
    QCOMPARE(recorder.errorText, QString());
    for (const char *step : {"Connecting to Device", "256 samples received", "Download Complete",
                             "Unpacking Ride Data"})
        QVERIFY2(recorder.messages.contains(QLatin1String(step)), step);

    // One workout a ride, whole.
    QCOMPARE(downloaded.list.size(), rides);
    for (int ride = 0; ride < rides; ++ride) {
        const CLogbridgeWorkout *workout = downloaded.list[ride];
        QVERIFY(document(workout));
        QVERIFY(!workout->isReadOnly());
        QCOMPARE(workout->time(), HubMeterMemory::rideStart(rideMemory, ride));
        QCOMPARE(workout->sportType(), QStringLiteral("Bike"));
        QCOMPARE(document(workout)->SamplesCount(), 500);
        QCOMPARE(document(workout)->Segments().size(), 2);
        // Each ride lasts 500 × the format's recording interval, within a millisecond.
        QVERIFY(qAbs(workout->duration() -
                     500 * HubMeterMemory::recordingInterval(quint8(format))) < 1e-3);
        // The channel mask the workout reports matches its document's own.
        QCOMPARE(workout->channelMask(), document(workout)->GetChannelMaskString());
    }

    // The raw file is its header and the stream as the unit sent it, without checksums.
    QCOMPARE(readFile(rawFile()), RawHeader + HubMeterMemory::generate(rideMemory).stream());

    // Importing it again gives the same workouts.
    Workouts imported;
    QVERIFY(m_plugin->importFile(id, rawFile(), nullptr, imported.list));
    QCOMPARE(imported.list.size(), rides);
    for (int ride = 0; ride < rides; ++ride)
        QVERIFY(*document(imported.list[ride]) == *document(downloaded.list[ride]));
}

void TestHubMeterPlugin::gapDialogDecidesWhatIsOneWorkout()
{
    // Two rides 30 minutes apart: one workout under the 60-minute default.
    const Sim::HubMeterMemoryPlan rideMemory = plan(0x81, 2, 300, 30);
    configureUnit(planOptions(rideMemory));
    ProgressRecorder recorder;
    {
        Workouts workouts;
        QVERIFY(download(HubMeterId, UsbCradle, workouts, recorder));
        QCOMPARE(workouts.list.size(), 1);
        // The two 300-record rides are merged into one workout of 600 samples.
        QCOMPARE(document(workouts.list[0])->SamplesCount(), 600);
        // The merged workout runs from ride 0's start to the end of ride 1: the gap between the
        // starts plus 300 records at 1 s each, within 1 s.
        const double span = HubMeterMemory::rideStart(rideMemory, 0)
                                .secsTo(HubMeterMemory::rideStart(rideMemory, 1)) +
                            300;
        QVERIFY(qAbs(workouts.list[0]->duration() - span) <= 1);
    }

    // The dialog is read and answered; what it showed is checked once it closed.
    QSqlDatabase db;
    QWidget parent;
    ShownDialog shown;
    // Set up before configure, which shows the dialog modally, to answer 15 minutes.
    answerInputDialog(shown, 15, true);
    QVERIFY(m_plugin->configure(HubMeterId, UsbCradle, QString(), db, &parent));
    QCOMPARE(shown.title, QStringLiteral("HubMeter Download Settings"));
    QCOMPARE(shown.label, QStringLiteral("Combine workouts when time gap is less than: (minutes)"));
    // The dialog opens on the 60-minute default and allows 1 to 1440 minutes.
    QCOMPARE(shown.value, 60);
    QCOMPARE(shown.minimum, 1);
    QCOMPARE(shown.maximum, 1440);
    QCOMPARE(QSettings().value(GapKey).toInt(), 900);
    {
        Workouts workouts;
        QVERIFY(download(HubMeterId, UsbCradle, workouts, recorder));
        // A 15-minute gap is shorter than the 30-minute pause, so the rides come out as two
        // workouts.
        QCOMPARE(workouts.list.size(), 2);
    }

    // Cancelling the dialog changes nothing.
    answerInputDialog(shown, 120, false);
    // Rejecting makes configure return false. The dialog opened on the 15 minutes saved before,
    // and the stored 900 stays.
    QVERIFY(!m_plugin->configure(HubMeterId, UsbCradle, QString(), db, &parent));
    QCOMPARE(shown.value, 15);
    QCOMPARE(QSettings().value(GapKey).toInt(), 900);

    // Back to the default for the other tests.
    answerInputDialog(shown, 60, true);
    QVERIFY(m_plugin->configure(HubMeterId, UsbCradle, QString(), db, &parent));
    QCOMPARE(QSettings().value(GapKey).toInt(), 3600);
}

void TestHubMeterPlugin::brokenOffDownloadKeepsItsRidesAndWarns_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("unit falls silent") << QStringLiteral("silent-from=2");
    QTest::newRow("block damaged every time") << QStringLiteral("always-bad-checksum=2");
}

void TestHubMeterPlugin::brokenOffDownloadKeepsItsRidesAndWarns()
{
    QFETCH(QString, fault);
    // Three rides of 253 data records, each a block with its settings and time records: the
    // third never arrives.
    const Sim::HubMeterMemoryPlan rideMemory = plan(0x81, 3, 253);
    const HubMeterMemory memory = HubMeterMemory::generate(rideMemory);
    QCOMPARE(memory.blockCount(), 3);
    configureUnit(planOptions(rideMemory) + QLatin1Char(';') + fault);

    ProgressRecorder recorder;
    Workouts workouts;
    QString message;
    // The download still returns true, and the recorder's error stays empty. The message tells the
    // user that rides may be missing.
    QVERIFY(download(HubMeterId, UsbCradle, workouts, recorder, &message));
    QCOMPARE(recorder.errorText, QString());
    QVERIFY2(message.contains(QLatin1String("stopped answering")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("may be missing")), qPrintable(message));
    // Only the two rides whose blocks arrived become workouts, and the second keeps ride 1's
    // start.
    QCOMPARE(workouts.list.size(), 2);
    QCOMPARE(workouts.list[1]->time(), HubMeterMemory::rideStart(rideMemory, 1));
}

void TestHubMeterPlugin::failedDownloadsReportAnError_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("rawKept");

    // The unit streams a format that has no decoder: the download is kept, the decoding fails.
    QTest::newRow("unknown format")
        << UsbCradle << QStringLiteral("format=65") << QString() << false
        << QStringLiteral("Error: Unsupported Data Format: 0x65") << true;
    QTest::newRow("unknown format, serial")
        << SimulatedPortName << QStringLiteral("format=65;echo=1") << QString() << false
        << QStringLiteral("Error: Unsupported Data Format: 0x65") << true;
    // The first byte after the version line "VER 2.30" CR LF is the header's "W"; on the
    // echoing cradle the probe's echo and line, the download's and the echo of "D" come first.
    // Each kind of link failure reaches the user in words of its own.
    QTest::newRow("bad stream header")
        << UsbCradle << QString() << QStringLiteral("corrupt=10") << false
        << QStringLiteral("Error: The download from USB Cradle failed: the data was damaged.")
        << false;
    // The header starts at byte 10 on the USB cradle and at byte 23 on the echoing one (11 + 11 +
    // 1). unplug=12 and unplug=25 both cut it after its first 2 bytes.
    QTest::newRow("unplugged in the header")
        << UsbCradle << QString() << QStringLiteral("unplug=12") << false
        << QStringLiteral("Error: The download from USB Cradle failed: the port failed.") << false;
    QTest::newRow("unplugged in the header, serial")
        << SimulatedPortName << QStringLiteral("echo=1") << QStringLiteral("unplug=25") << false
        << QStringLiteral("Error: The download from %1 failed: the port failed.")
               .arg(SimulatedPortName)
        << false;
    // Nothing after the version line arrives: the header read waits out its attempts.
    QTest::newRow("no answer after the version line")
        << UsbCradle << QString() << QStringLiteral("drop=10-99999") << false
        << QStringLiteral("Error: The download from USB Cradle failed: the unit did not answer.")
        << false;
    QTest::newRow("cancelled") << UsbCradle << QStringLiteral("rides=3") << QString() << true
                               << QStringLiteral("Error: The download was cancelled.") << false;
}

void TestHubMeterPlugin::failedDownloadsReportAnError()
{
    QFETCH(QString, port);
    QFETCH(QString, options);
    QFETCH(QString, faults);
    QFETCH(bool, cancel);
    QFETCH(QString, error);
    QFETCH(bool, rawKept);
    configureUnit(options, faults);

    ProgressRecorder recorder;
    // The recorder cancels once this progress message is reported, which happens in the middle of
    // the transfer.
    if (cancel)
        recorder.cancelWhen = [](const QString &message) {
            return message == QLatin1String("256 samples received");
        };
    Workouts workouts;
    QVERIFY(!download(HubMeterId, port, workouts, recorder));
    QVERIFY(workouts.list.isEmpty());
    QCOMPARE(recorder.errorText, error);

    const QByteArray raw = readFile(rawFile());
    // Even a failed download leaves a raw file that starts with the raw header.
    QVERIFY(raw.startsWith(RawHeader));
    if (rawKept) {
        // What the unit sent stays on disk, and refuses to import just the same.
        QVERIFY(raw.size() > RawHeader.size() + 6);
        Workouts imported;
        QVERIFY(!m_plugin->importFile(HubMeterId, rawFile(), nullptr, imported.list));
        QVERIFY(imported.list.isEmpty());
    }
}

void TestHubMeterPlugin::unwritableRawFileFailsAndFreesThePort_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("rides");
    QTest::addColumn<int>("records");
    // A file in a folder that is not there cannot be opened at all.
    QTest::newRow("missing folder") << QStringLiteral("missing/logbridge.raw") << 1 << 20;
    // A full disk refuses the download once the file's write buffer is flushed, long after the
    // link began: that is no failure of the port.
    QTest::newRow("full disk") << QStringLiteral("/dev/full") << 2 << 2000;
}

void TestHubMeterPlugin::unwritableRawFileFailsAndFreesThePort()
{
    QFETCH(QString, path);
    QFETCH(int, rides);
    QFETCH(int, records);
    // QDir::filePath leaves an absolute path unchanged, so /dev/full is used as it stands.
    const QString rawFile = QDir(m_folder->path()).filePath(path);
    if (QFileInfo(path).isAbsolute() && !QFileInfo(rawFile).isWritable())
        QSKIP("this machine has no writable /dev/full");
    configureUnit(planOptions(plan(0x81, rides, records)));
    m_plugin->ports(HubMeterId);
    ProgressRecorder recorder;
    Workouts workouts;
    QSqlDatabase db;
    QString message;
    // Called directly instead of through download(), so this path is used in place of rawFile().
    QVERIFY(!m_plugin->download(HubMeterId, UsbCradle, rawFile, db, workouts.list, &recorder,
                                &ProgressRecorder::progress, &ProgressRecorder::isCancelled,
                                message));
    QCOMPARE(recorder.errorText, QStringLiteral("Error: Unable to write %1").arg(rawFile));
    QVERIFY(workouts.list.isEmpty());

    // The adapter was let go: the next download opens it again.
    ProgressRecorder next;
    // Goes through the helper to rawFile(). Its success shows the first call released the port
    // even though it failed.
    QVERIFY(download(HubMeterId, UsbCradle, workouts, next));
    QCOMPARE(workouts.list.size(), rides);
}

void TestHubMeterPlugin::importRefusesWhatIsNoRawFile_data()
{
    const QByteArray stream = HubMeterMemory::generate(plan(0x81, 1, 20)).stream();
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("logged");
    QTest::newRow("missing file") << QByteArray() << QStringLiteral("Unable to open raw file");
    QTest::newRow("other raw header")
        << QByteArray::fromHex("1201180301") + stream << QStringLiteral("Invalid file header");
    QTest::newRow("shorter than its header")
        << RawHeader.left(3) << QStringLiteral("Invalid file header");
    QTest::newRow("stream header missing") << RawHeader << QStringLiteral("Invalid Header");
    QTest::newRow("bad stream header")
        << RawHeader + "WVX" + stream.mid(3) << QStringLiteral("Invalid Header");
}

void TestHubMeterPlugin::importRefusesWhatIsNoRawFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, logged);
    const QString path = m_folder->filePath(QStringLiteral("ride.raw"));
    // An empty row writes no file at all, which is the missing-file case.
    if (!bytes.isEmpty())
        QVERIFY(writeFile(path, bytes));
    Workouts workouts;
    QVERIFY(!m_plugin->importFile(HubMeterId, path, nullptr, workouts.list));
    QVERIFY(workouts.list.isEmpty());
    const QString log = m_log->deviceMessages().join(QLatin1Char('\n'));
    // Every refusal must leave its reason in the device log.
    QVERIFY2(log.contains(logged), qPrintable(log));
}

void TestHubMeterPlugin::importKeepsTheWholeRecordsOfACutFile()
{
    // The file ends four bytes into the 11th data record of the ride.
    const QByteArray stream = HubMeterMemory::generate(plan(0x63, 1, 30)).stream();
    const QString path = m_folder->filePath(QStringLiteral("cut.raw"));
    // The 6-byte stream header, the 2 records ahead of the data, 10 data records, then 4 bytes.
    // Only the 10 whole records become samples.
    QVERIFY(writeFile(path, RawHeader + stream.left(6 + (2 + 10) * 6 + 4)));
    Workouts workouts;
    QVERIFY(m_plugin->importFile(HubMeterId, path, nullptr, workouts.list));
    QCOMPARE(workouts.list.size(), 1);
    QCOMPARE(document(workouts.list[0])->SamplesCount(), 10);
}

void TestHubMeterPlugin::converterWritesTheRawFileAsJson()
{
    const Sim::HubMeterMemoryPlan rideMemory = plan(0x80, 2, 120);
    configureUnit(planOptions(rideMemory));
    ProgressRecorder recorder;
    Workouts downloaded;
    QVERIFY(download(HubMeterId, UsbCradle, downloaded, recorder));
    QCOMPARE(downloaded.list.size(), 2);

    // The converter is looked up in the folder LOGBRIDGE_BIN_DIR names.
    const QString program = QDir(qEnvironmentVariable("LOGBRIDGE_BIN_DIR"))
                                .filePath(QStringLiteral("logbridge-convert"));
    QProcess convert;
    convert.start(program, {rawFile()});
    // Waits up to 60 s and shows the process error if the converter never finishes.
    QVERIFY2(convert.waitForFinished(60000), qPrintable(convert.errorString()));
    QCOMPARE(convert.exitStatus(), QProcess::NormalExit);
    // On a non-zero exit, the converter's stderr is shown.
    QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());

    QJsonParseError parseError;
    const QJsonDocument json =
        QJsonDocument::fromJson(convert.readAllStandardOutput(), &parseError);
    QVERIFY2(!json.isNull(), qPrintable(parseError.errorString()));
    // The output holds one entry per input file under "files"; each workout there must match the
    // one decoded by the download.
    const QJsonArray files = json.object().value(QLatin1String("files")).toArray();
    QCOMPARE(files.size(), 1);
    const QJsonObject file = files[0].toObject();
    QCOMPARE(file.value(QLatin1String("device")).toString(), QStringLiteral("CycleOps HubMeter"));
    const QJsonArray workouts = file.value(QLatin1String("workouts")).toArray();
    QCOMPARE(workouts.size(), 2);
    for (int ride = 0; ride < 2; ++ride) {
        const QJsonObject workout = workouts[ride].toObject();
        const CSdxWorkout &expected = *document(downloaded.list[ride]);
        // The start is written as ISO with milliseconds and must equal the downloaded workout's
        // time exactly.
        QCOMPARE(QDateTime::fromString(workout.value(QLatin1String("start")).toString(),
                                       Qt::ISODateWithMs),
                 expected.time());
        QCOMPARE(workout.value(QLatin1String("sport")).toString(), QStringLiteral("Bike"));
        QCOMPARE(workout.value(QLatin1String("duration")).toDouble(), expected.duration());
        QCOMPARE(workout.value(QLatin1String("channels")).toString(),
                 expected.GetChannelMaskString());
        const QJsonObject device = workout.value(QLatin1String("device")).toObject();
        QCOMPARE(device.value(QLatin1String("make")).toString(), QStringLiteral("CycleOps"));
        QCOMPARE(device.value(QLatin1String("model")).toString(), QStringLiteral("HubMeter"));
        QCOMPARE(workout.value(QLatin1String("segments")).toArray().size(), 2);
        const QJsonArray samples = workout.value(QLatin1String("samples")).toArray();
        QCOMPARE(samples.size(), 120);
        // Channel 0 is the power of the sample.
        QCOMPARE(samples[5].toObject().value(QLatin1String("0")).toDouble(),
                 double(expected.SampleAt(5).Value(0)));
    }
}

void TestHubMeterPlugin::erasesThroughASerialPort()
{
    // The erase lasts 300 ms on the simulated unit, which echoes as an RS232 cradle does.
    configureUnit(QStringLiteral("erase-ms=300;echo=1"));
    m_plugin->ports(HubMeterId);
    ProgressRecorder recorder;
    QVERIFY(m_plugin->erase(HubMeterId, SimulatedPortName, &recorder, &ProgressRecorder::progress,
                            &ProgressRecorder::isCancelled));
    QCOMPARE(recorder.errorText, QString());
    QVERIFY(recorder.messages.contains(QStringLiteral("Erasing Ride Data, please wait...")));
    // The log shows the plug-in took its RS232 path for the simulated port.
    QVERIFY(m_log->deviceMessages().contains(
        QStringLiteral("Creating new HubMeter object: isRS232Device=1")));
}

void TestHubMeterPlugin::failedEraseSaysWhy()
{
    // The link breaks once the unit answered the probe: its echo of "V" and the version line.
    configureUnit(QStringLiteral("erase-ms=300;echo=1"), QStringLiteral("unplug=11"));
    // unplug=11 falls right after the 1 echoed byte and the 10-byte version line.
    m_plugin->ports(HubMeterId);
    ProgressRecorder recorder;
    QVERIFY(!m_plugin->erase(HubMeterId, SimulatedPortName, &recorder, &ProgressRecorder::progress,
                             &ProgressRecorder::isCancelled));
    QCOMPARE(recorder.errorText,
             QStringLiteral("Error: Unable to erase the rides on %1: the port failed.")
                 .arg(SimulatedPortName));
    // The port's failure reaches the user as "the port failed", and the log names the exception
    // raised during clear.
    QVERIFY(m_log->deviceMessages().contains(QStringLiteral("IOException during clear")));
}

QTEST_MAIN(TestHubMeterPlugin)
#include "tst_hubmeterplugin.moc"
