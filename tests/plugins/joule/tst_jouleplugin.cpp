// Tests the real Joule plug-in, loaded by the real plug-in loader, through the plug-in contract:
// downloads of picked rides from the simulated units through the simulated D2XX library, the
// raw file and its import, the raw file kept after a failure or a cancel, erasing, bad raw files
// and logbridge-convert on raw files of both models.
#include "AdapterWrites.h"
#include "LogCapture.h"
#include "ModalDriver.h"
#include "ProgramIdentity.h"
#include "ProgressRecorder.h"
#include "RideChooser.h"
#include "SimulatedJoule.h"
#include "TestFiles.h"
#include "joule/JouleMemory.h"

#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "DevicePluginInterface.h"
#include "PluginLoader.h"
#include "SimD2xxControl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace joule::test;
using testsupport::ProgressRecorder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Device ids passed to every plug-in call. Any id other than GpsId is treated as the 1.0 unit by
// the helpers below.
constexpr int GpsId = 133;
constexpr int Joule10Id = 139;
// Samples per ride in every plan here. SamplesCount, the duration and the converter's sample array
// are all checked against it.
constexpr int Samples = 300;

// Returns the SDX document inside a workout, or null when the workout is of another type. Callers
// QVERIFY it or dereference it directly.
const CSdxWorkout *document(const CLogbridgeWorkout *workout)
{
    const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(workout);
    return sdx ? sdx->workout() : nullptr;
}

// Owns the workouts the plug-in hands out and deletes them when the test function returns, whether
// it passed or failed.
struct Workouts
{
    QList<CLogbridgeWorkout *> list;
    ~Workouts() { qDeleteAll(list); }
};

QByteArray modelOf(int id)
{
    // Model name for configureUnit.
    return id == GpsId ? "joulegps" : "joule10";
}

Sim::JouleKind kindOf(int id)
{
    return id == GpsId ? Sim::JouleKind::Gps : Sim::JouleKind::Joule10;
}

// Builds the same plan that options(rides) describes, so generated memory and expected start times
// match the configured unit.
Sim::JouleMemoryPlan plan(int rides)
{
    Sim::JouleMemoryPlan result;
    result.rides = rides;
    result.samplesPerRide = Samples;
    return result;
}

QString options(int rides)
{
    return QStringLiteral("rides=%1;samples=%2").arg(rides).arg(Samples);
}

// Pages one ride of Samples samples takes, from the generator the simulated unit uses.
// failureKeepsTheRidesThatArrived uses it to find where the third ride starts.
int pagesPerRide(int id)
{
    return Sim::JouleMemory::generate(kindOf(id), plan(1)).ride(0).pages.size();
}

QByteArray rawHeader(int id)
{
    // The first five bytes a raw file of each model begins with. Only the fourth byte differs
    // between the two models.
    return QByteArray::fromHex("120118") + char(id == GpsId ? 27 : 28) + char(0);
}

} // namespace

class TestJoulePlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void describesItsDevices();
    void downloadsPickedRides_data();
    void downloadsPickedRides();
    void rejectedSelectionDownloadsNothing();
    void failureKeepsTheRidesThatArrived_data();
    void failureKeepsTheRidesThatArrived();
    void cancelKeepsTheRidesThatArrived();
    void silentUnitFails();
    void erasesTheTickedRides_data();
    void erasesTheTickedRides();
    void importsDamagedRawFilesAsFarAsTheyGo();
    void refusesOtherFiles_data();
    void refusesOtherFiles();
    void summaryDataSettingReachesTheWorkouts();
    void simulatedUnitReplaysARawFile();
    void converterWritesRawFilesAsJson_data();
    void converterWritesRawFilesAsJson();

private:
    // Returns the plug-in's success flag. A message the plug-in shows goes to the caller if the
    // caller asked for it; otherwise it is printed as a warning, which does not fail the test.
    bool download(int id, Workouts &workouts, ProgressRecorder &recorder,
                  QString *message = nullptr, const QString &rawPath = QString());
    // The default raw file name. It lives in the per-test folder, so each test starts without one.
    QString rawFile() const { return m_folder->filePath(QStringLiteral("logbridge.raw")); }
    // The clear requests the host wrote to the simulated adapter, as ride indices.
    QList<int> clearRequests() const;

    DevicePluginInterface *m_plugin = nullptr;
    SimD2xx::CallLogFn m_callLog = nullptr;
    SimD2xx::ClearCallLogFn m_clearCallLog = nullptr;
    // A fresh folder for each test. Raw files written here go away with it in cleanup.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<ModalDriver> m_driver;
    RideChooser m_chooser;
};

void TestJoulePlugin::initTestCase()
{
    ProgramIdentity::apply();
    // A null root means the plug-in did not load; the message then names the plug-in path.
    QObject *root = PluginLoader::instance()->loadPlugin(QStringLiteral(LOGBRIDGE_JOULE_PLUGIN));
    QVERIFY2(root, LOGBRIDGE_JOULE_PLUGIN);
    m_plugin = qobject_cast<DevicePluginInterface *>(root);
    QVERIFY(m_plugin);
    QVERIFY(resolveCallLog(&m_callLog, &m_clearCallLog));
}

void TestJoulePlugin::init()
{
    // Cleared before every test, so the summary-data flag set in
    // summaryDataSettingReachesTheWorkouts never reaches another test.
    QSettings().clear();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_log = std::make_unique<LogCapture>();
    m_driver = std::make_unique<ModalDriver>();
    m_chooser = RideChooser();
    m_chooser.install(*m_driver);
    // Empties the adapter log, so clearRequests sees only what the current test wrote.
    m_clearCallLog();
}

void TestJoulePlugin::cleanup()
{
    m_driver.reset();
    m_log.reset();
    m_folder.reset();
    testsupport::clearSimulatedUnit();
}

bool TestJoulePlugin::download(int id, Workouts &workouts, ProgressRecorder &recorder,
                               QString *message, const QString &rawPath)
{
    // A default-constructed database handle is passed. The raw file goes to rawFile() unless
    // another path is given.
    QSqlDatabase db;
    QString shown;
    const bool ok = m_plugin->download(
        id, QStringLiteral("USB"), rawPath.isEmpty() ? rawFile() : rawPath, db, workouts.list,
        &recorder, &ProgressRecorder::progress, &ProgressRecorder::isCancelled, shown);
    if (message)
        *message = shown;
    else if (!shown.isEmpty())
        qWarning() << "unexpected message:" << shown;
    return ok;
}

QList<int> TestJoulePlugin::clearRequests() const
{
    QList<int> indices;
    for (const QByteArray &bytes : adapterWrites(m_callLog)) {
        // Writes starting with this prefix are clear requests. The ride index is the little-endian
        // 16-bit value at offsets 6 and 7, so "64 00" gives 100.
        if (bytes.startsWith(QByteArray::fromHex("1002242004")))
            indices.append(quint8(bytes[6]) | (quint8(bytes[7]) << 8));
    }
    return indices;
}

void TestJoulePlugin::describesItsDevices()
{
    QCOMPARE(m_plugin->deviceIds(), (QList<int>{GpsId, Joule10Id}));
    QCOMPARE(m_plugin->displayName(GpsId), QStringLiteral("CycleOps Joule GPS"));
    QCOMPARE(m_plugin->displayName(Joule10Id), QStringLiteral("CycleOps Joule 1.0"));
    for (int id : {GpsId, Joule10Id}) {
        QCOMPARE(m_plugin->ports(id), QStringList{QStringLiteral("USB")});
        QCOMPARE(m_plugin->fileExtensions(id), QStringList{QStringLiteral("raw")});
        QCOMPARE(m_plugin->portLabel(id), QStringLiteral("Port:"));
        QCOMPARE(m_plugin->downloadLabel(id), QStringLiteral("Download"));
        // The same flags hold for both models. In particular, canErase is true while confirmErase
        // is false.
        QVERIFY(!m_plugin->reservedFlag(id));
        QVERIFY(!m_plugin->canConfigure(id));
        QVERIFY(m_plugin->canErase(id));
        QVERIFY(!m_plugin->confirmErase(id));
        QVERIFY(!m_plugin->canUpdate(id));
    }
}

void TestJoulePlugin::downloadsPickedRides_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("channels");
    QTest::newRow("Joule GPS")
        << GpsId
        << QStringLiteral(
               "Power, HR, Cadence, Speed, Elevation, Distance, GPS, Temperature, Balance");
    QTest::newRow("Joule 1.0")
        << Joule10Id
        << QStringLiteral("Power, HR, Cadence, Speed, Elevation, Distance, Temperature");
}

void TestJoulePlugin::downloadsPickedRides()
{
    QFETCH(int, id);
    QFETCH(QString, channels);
    configureUnit(modelOf(id), options(3));
    // Ticks dialog rows 0 and 2 of three.
    m_chooser.rows = QList<int>{0, 2};
    ProgressRecorder recorder;
    Workouts workouts;
    QVERIFY(download(id, workouts, recorder));
    QCOMPARE(recorder.errorText, QString());
    QCOMPARE(m_chooser.titles, QStringList{QStringLiteral("Select rides to download...")});
    // The newest ride first in the dialog: 600 s of samples and the 60 s pause.
    QCOMPARE(m_chooser.rowTexts[0].size(), 3);
    QVERIFY2(m_chooser.rowTexts[0][0].endsWith(QLatin1String("|00:06:00|1.49")),
             qPrintable(m_chooser.rowTexts[0][0]));

    const Sim::JouleMemoryPlan rides = plan(3);
    QCOMPARE(workouts.list.size(), 2);
    // Rows 0 and 2 of three lie symmetric about the middle, so the workouts come back as rides 0
    // and 2 of the plan, in that order.
    const int expectedRide[] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        const CSdxWorkout *workout = document(workouts.list[i]);
        QVERIFY(workout);
        QCOMPARE(workout->time(), Sim::JouleMemory::rideStart(rides, expectedRide[i]));
        QCOMPARE(workout->SamplesCount(), Samples);
        // The duration includes the pause: Samples plus pauseSeconds.
        QCOMPARE(workout->duration(), double(Samples + rides.pauseSeconds));
        QCOMPARE(workout->GetChannelMaskString(), channels);
        // One lap of 240 samples, the rest closed at the end; the pause half-way through.
        QCOMPARE(workout->Segments().size(), 2);
        QCOMPARE(workout->Events().size(), 3);
        // Value 6 of the last sample equals its index plus the pause, for example 299 +
        // pauseSeconds.
        QCOMPARE(workout->SampleAt(Samples - 1).Value(6), float(Samples - 1 + rides.pauseSeconds));
    }

    // The raw file holds the whole exchange and imports again to the same workouts.
    const QByteArray raw = readFile(rawFile());
    // The file starts with the model's header, so the import below accepts it for this id.
    QCOMPARE(raw.left(5), rawHeader(id));
    Workouts imported;
    QVERIFY(m_plugin->importFile(id, rawFile(), nullptr, imported.list));
    QCOMPARE(imported.list.size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY(*document(imported.list[i]) == *document(workouts.list[i]));
}

void TestJoulePlugin::rejectedSelectionDownloadsNothing()
{
    configureUnit("joulegps", options(2));
    // Cancelling the dialog is not a failure: download returns true, hands out no workouts and
    // writes no raw file.
    m_chooser.accept = false;
    ProgressRecorder recorder;
    Workouts workouts;
    QVERIFY(download(GpsId, workouts, recorder));
    QVERIFY(workouts.list.isEmpty());
    QVERIFY(!QFile::exists(rawFile()));
}

void TestJoulePlugin::failureKeepsTheRidesThatArrived_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    // Faults in the third of three rides: the first two arrived whole.
    QTest::newRow("GPS, silent") << GpsId << QStringLiteral("silent-from=%1")
                                 << QStringLiteral("the unit did not answer");
    QTest::newRow("GPS, bad checksum")
        << GpsId << QStringLiteral("bad-checksum=%1") << QStringLiteral("the data was damaged");
    QTest::newRow("1.0, missing escape") << Joule10Id << QStringLiteral("missing-escape=%1")
                                         << QStringLiteral("the data was damaged");
}

void TestJoulePlugin::failureKeepsTheRidesThatArrived()
{
    QFETCH(int, id);
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    // First page of the third ride, counting from 1. For example, if a ride takes 5 pages, the
    // fault hits page 11.
    const int thirdRidePage = 2 * pagesPerRide(id) + 1;
    configureUnit(modelOf(id), options(3) + QLatin1Char(';') + fault.arg(thirdRidePage));
    ProgressRecorder recorder;
    Workouts workouts;
    // The download returns false and hands out nothing, yet the raw file keeps the two whole
    // rides.
    QVERIFY(!download(id, workouts, recorder));
    QVERIFY(workouts.list.isEmpty());
    QCOMPARE(recorder.errorText,
             QStringLiteral("Error: The download from the %1 failed: %2. The raw file %3 keeps "
                            "the rides that arrived.")
                 .arg(m_plugin->displayName(id), reason, rawFile()));

    Workouts imported;
    QVERIFY(m_plugin->importFile(id, rawFile(), nullptr, imported.list));
    QCOMPARE(imported.list.size(), 2);
    // The second imported ride is whole, so the fault cost only the third.
    QCOMPARE(document(imported.list[1])->SamplesCount(), Samples);
}

void TestJoulePlugin::cancelKeepsTheRidesThatArrived()
{
    configureUnit("joule10", options(3));
    ProgressRecorder recorder;
    // Cancelled as the third ride starts.
    recorder.cancelWhen = [](const QString &message) {
        return message == QLatin1String("Downloading workout 3 of 3.");
    };
    // Any file name works for the raw file, whatever its characters.
    const QString raw = m_folder->filePath(QStringLiteral("Fahrten \u00fc \u20ac.raw"));
    Workouts workouts;
    QString message;
    // A cancel returns true. It hands out no workouts but shows a message naming the raw file.
    QVERIFY(download(Joule10Id, workouts, recorder, &message, raw));
    QVERIFY(workouts.list.isEmpty());
    QVERIFY2(message.contains(raw), qPrintable(message));

    Workouts imported;
    QVERIFY(m_plugin->importFile(Joule10Id, raw, nullptr, imported.list));
    QCOMPARE(imported.list.size(), 2);
}

void TestJoulePlugin::silentUnitFails()
{
    // Written first, so the check below can tell whether a failed download with nothing received
    // overwrote it.
    writeFile(rawFile(), "earlier download");
    configureUnit("joulegps", options(1), QStringLiteral("silent"));
    ProgressRecorder recorder;
    Workouts workouts;
    QVERIFY(!download(GpsId, workouts, recorder));
    QCOMPARE(recorder.errorText,
             QStringLiteral("Error: The download from the CycleOps Joule GPS failed: the unit did "
                            "not answer."));
    // Nothing arrived: the raw file of the last download stays.
    QCOMPARE(readFile(rawFile()), QByteArray("earlier download"));
    // The IOException behind the error is logged with the 0-of-6-bytes read.
    QVERIFY(m_log->messages().contains(QStringLiteral(
        "IOException: Data size mismatch reading response data. Actual: 0000  ExpectedLength: "
        "0006")));
}

void TestJoulePlugin::erasesTheTickedRides_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<int>>("cleared");
    // Rows 0 and 2 of four rides clear indices 3 and 1. The dialog lists the newest first, and the
    // higher index is sent first.
    QTest::newRow("Yes") << int(QMessageBox::Yes) << QList<int>{3, 1};
    // No: no clear request is written, yet erase still returns true.
    QTest::newRow("No") << int(QMessageBox::No) << QList<int>();
}

void TestJoulePlugin::erasesTheTickedRides()
{
    QFETCH(int, answer);
    QFETCH(QList<int>, cleared);
    configureUnit("joulegps", options(4));
    m_chooser.rows = QList<int>{0, 2};
    m_driver->answerNext(QMessageBox::StandardButton(answer));
    ProgressRecorder recorder;
    QVERIFY(m_plugin->erase(GpsId, QStringLiteral("USB"), &recorder, &ProgressRecorder::progress,
                            &ProgressRecorder::isCancelled));
    QCOMPARE(m_chooser.titles, QStringList{QStringLiteral("Select rides to erase...")});
    // Exactly one message box appears: the erase confirmation.
    QCOMPARE(m_driver->boxes.size(), 1);
    QCOMPARE(m_driver->boxes[0].title, QStringLiteral("Confirm"));
    QCOMPARE(m_driver->boxes[0].text, QStringLiteral("Erase CycleOps Joule GPS ?"));
    QCOMPARE(clearRequests(), cleared);
}

void TestJoulePlugin::importsDamagedRawFilesAsFarAsTheyGo()
{
    configureUnit("joulegps", options(2));
    ProgressRecorder recorder;
    Workouts workouts;
    QVERIFY(download(GpsId, workouts, recorder));
    const QByteArray raw = readFile(rawFile());

    // Cut inside the last ride's last page (only the host's acknowledgement follows it): the
    // ride downloaded first stays whole, the unfinished one is left out.
    const QString cut = m_folder->filePath(QStringLiteral("cut.raw"));
    writeFile(cut, raw.left(raw.size() - 20));
    Workouts fromCut;
    QVERIFY(m_plugin->importFile(GpsId, cut, nullptr, fromCut.list));
    QCOMPARE(fromCut.list.size(), 1);
    // The whole ride matches the second workout handed out. The download's list puts the ride
    // fetched first last.
    QVERIFY(*document(fromCut.list[0]) == *document(workouts.list[1]));

    // A damaged byte in a page: that page is skipped with its log line, the rest decodes.
    QByteArray damaged = raw;
    // Finds the first packet with this prefix from offset 200 onward.
    const int page = damaged.indexOf(QByteArray::fromHex("1002222002"), 200);
    QVERIFY(page > 0);
    // XOR with 0x5A changes the byte whatever its value.
    damaged[page + 40] = char(damaged[page + 40] ^ 0x5A);
    const QString spoilt = m_folder->filePath(QStringLiteral("damaged rides é.raw"));
    writeFile(spoilt, damaged);
    Workouts fromDamaged;
    QVERIFY(m_plugin->importFile(GpsId, spoilt, nullptr, fromDamaged.list));
    // Both rides still import, although that page is lost.
    QCOMPARE(fromDamaged.list.size(), 2);
    QVERIFY(m_log->messages().contains(
        QStringLiteral("Invalid JouleCommand found while parsing the raw packets.")));
}

void TestJoulePlugin::refusesOtherFiles_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not a raw file") << GpsId << QByteArray("<sdx/>");
    QTest::newRow("empty") << Joule10Id << QByteArray();
    // A GPS header offered as a 1.0 file is refused, so the header ties a file to one model.
    QTest::newRow("GPS file as a Joule 1.0") << Joule10Id << rawHeader(GpsId);
    QTest::newRow("HubMeter raw file") << GpsId
                                       << QByteArray::fromHex("1201180300"
                                                              "575655");
}

void TestJoulePlugin::refusesOtherFiles()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    const QString path = m_folder->filePath(QStringLiteral("other.raw"));
    writeFile(path, bytes);
    Workouts workouts;
    // Every refusal returns false, hands out nothing and logs the path.
    QVERIFY(!m_plugin->importFile(id, path, nullptr, workouts.list));
    QVERIFY(workouts.list.isEmpty());
    QVERIFY(m_log->messages().contains(
        QStringLiteral("Error reading raw file: filename=%1").arg(path)));
}

void TestJoulePlugin::summaryDataSettingReachesTheWorkouts()
{
    configureUnit("joulegps", options(1));
    ProgressRecorder recorder;
    Workouts plain;
    QVERIFY(download(GpsId, plain, recorder));
    // Without the setting, the workout carries no figures.
    QVERIFY(document(plain.list[0])->figures().isEmpty());

    // The setting is read at import time, so the raw file written before it now yields figures.
    QSettings().setValue(QStringLiteral("device/joulegps/UseDeviceSummaryData"), true);
    Workouts withFigures;
    QVERIFY(m_plugin->importFile(GpsId, rawFile(), nullptr, withFigures.list));
    const CSdxWorkout &workout = *document(withFigures.list[0]);
    QCOMPARE(workout.figures().value(QStringLiteral("normalizedPower")), 201.0);
    QCOMPARE(workout.figures().value(QStringLiteral("work")), 110.0);
    // Distance grows by 8 per sample: 300 samples give 2400.
    QCOMPARE(workout.distance(), std::optional<double>(Samples * 8.0));
    QVERIFY(workout.summary().find(QStringLiteral("pwr")));
    // The Joule 1.0 reads no such setting.
    configureUnit("joule10", options(1));
    Workouts joule10;
    QVERIFY(download(Joule10Id, joule10, recorder));
    QVERIFY(document(joule10.list[0])->figures().isEmpty());
}

void TestJoulePlugin::simulatedUnitReplaysARawFile()
{
    configureUnit("joule10", options(2));
    ProgressRecorder recorder;
    Workouts first;
    QVERIFY(download(Joule10Id, first, recorder));
    const QString replay = m_folder->filePath(QStringLiteral("replay.raw"));
    // Moved away first, so the second download's raw file cannot overwrite the file being
    // replayed.
    QVERIFY(QFile::rename(rawFile(), replay));

    // A unit whose memory is that raw file gives the same rides again.
    qputenv("LOGBRIDGE_SIM_SCENARIO", replay.toUtf8());
    Workouts again;
    QVERIFY(download(Joule10Id, again, recorder));
    QCOMPARE(again.list.size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY(*document(again.list[i]) == *document(first.list[i]));
}

void TestJoulePlugin::converterWritesRawFilesAsJson_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("Joule GPS") << GpsId;
    QTest::newRow("Joule 1.0") << Joule10Id;
}

void TestJoulePlugin::converterWritesRawFilesAsJson()
{
    QFETCH(int, id);
    configureUnit(modelOf(id), options(2));
    ProgressRecorder recorder;
    Workouts downloaded;
    QVERIFY(download(id, downloaded, recorder));
    QCOMPARE(downloaded.list.size(), 2);

    // logbridge-convert is looked up in the LOGBRIDGE_BIN_DIR folder.
    const QString program = QDir(qEnvironmentVariable("LOGBRIDGE_BIN_DIR"))
                                .filePath(QStringLiteral("logbridge-convert"));
    QProcess convert;
    // --device takes the display name, not the id.
    convert.start(program, {QStringLiteral("--device"), m_plugin->displayName(id), rawFile()});
    // Waits up to 60 s. On a time-out, the process error text is shown.
    QVERIFY2(convert.waitForFinished(60000), qPrintable(convert.errorString()));
    QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
    const QJsonDocument json = QJsonDocument::fromJson(convert.readAllStandardOutput());
    // Only the first entry of the files array is read.
    const QJsonObject file = json.object().value(QLatin1String("files")).toArray()[0].toObject();
    QCOMPARE(file.value(QLatin1String("device")).toString(), m_plugin->displayName(id));
    const QJsonArray workouts = file.value(QLatin1String("workouts")).toArray();
    QCOMPARE(workouts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject workout = workouts[i].toObject();
        const CSdxWorkout &expected = *document(downloaded.list[i]);
        // Start times are written as ISO dates with milliseconds.
        QCOMPARE(QDateTime::fromString(workout.value(QLatin1String("start")).toString(),
                                       Qt::ISODateWithMs),
                 expected.time());
        QCOMPARE(workout.value(QLatin1String("channels")).toString(),
                 expected.GetChannelMaskString());
        QCOMPARE(workout.value(QLatin1String("device"))
                     .toObject()
                     .value(QLatin1String("model"))
                     .toString(),
                 m_plugin->model(id));
        QCOMPARE(workout.value(QLatin1String("segments")).toArray().size(), 2);
        QCOMPARE(workout.value(QLatin1String("events")).toArray().size(), 3);
        const QJsonArray samples = workout.value(QLatin1String("samples")).toArray();
        QCOMPARE(samples.size(), Samples);
        // Value "0" of sample 7 must equal channel 0 of the same sample in the downloaded
        // document.
        QCOMPARE(samples[7].toObject().value(QLatin1String("0")).toDouble(),
                 double(expected.SampleAt(7).Value(0)));
    }
}

QTEST_MAIN(TestJoulePlugin)
#include "tst_jouleplugin.moc"
