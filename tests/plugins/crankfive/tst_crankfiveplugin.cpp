// The PowerControl V plug-in through the plug-in contract, loaded by the real loader beside the
// simulated serial-port provider: downloads from the simulated unit, the raw file and its
// import, a download that ends early, erase, and the converter on raw files of both formats.
#include "CrankfiveFixtures.h"
#include "SimulatedUnit.h"

#include "CSdxSample.h"
#include "CSdxWorkout.h"
#include "DevicePluginInterface.h"
#include "PluginLoader.h"
#include "ProgramIdentity.h"
#include "ProgressRecorder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace crankfive;
using namespace crankfive::test;
using testsupport::ProgressRecorder;

namespace {

// The only device id the plug-in reports (checked in describesItsDevice); every call in these
// tests passes it.
constexpr int DeviceId = 1;
// Settings key for the ride gap, in seconds: 3600 in describesItsDevice is the 60-minute default,
// and the window test's 30 minutes is stored as 1800.
const QString GapKey = QStringLiteral("device/CRANKFIVE/GapSeconds");
const QString DisplayName = QStringLiteral("SRM Powercontrol V");

// Owns the workouts a plug-in call appends, so they are deleted even when a failing QVERIFY
// returns from the test early.
struct Workouts
{
    QList<CLogbridgeWorkout *> list;
    ~Workouts() { qDeleteAll(list); }
};

// Returns nullptr for any workout that is not a CLogbridgeSdxWorkout.
const CSdxWorkout *document(CLogbridgeWorkout *workout)
{
    auto *sdx = dynamic_cast<CLogbridgeSdxWorkout *>(workout);
    return sdx ? sdx->workout() : nullptr;
}

// Flattens the device extensions into "name=value" strings in stored order, e.g. "slope=27.7".
// Gives an empty list when there is no document or no device, so comparing against an expected
// list fails instead of crashing.
QStringList extensionsOf(CLogbridgeWorkout *workout)
{
    QStringList result;
    const CSdxWorkout *sdx = document(workout);
    if (!sdx || !sdx->sdxDevice())
        return result;
    for (const CSdxExtension &extension : sdx->sdxDevice()->extensions())
        result.append(extension.name() + QLatin1Char('=') + extension.valueText());
    return result;
}

// A raw file of format 23: each packet's length, then its bytes.
QByteArray untypedRawFile(const QList<QByteArray> &packets)
{
    // Fixed header that starts the file; after it come the framed packets.
    QByteArray file = QByteArray::fromHex("1201170600");
    for (const QByteArray &packet : packets) {
        // The length goes out as four bytes, lowest first: a 300-byte packet gives 2C 01 00 00.
        const quint32 length = quint32(packet.size());
        for (int shift = 0; shift < 32; shift += 8)
            file.append(char((length >> shift) & 0xFF));
        file.append(packet);
    }
    return file;
}

QByteArray typedRawFile(const std::vector<CPacket> &packets)
{
    // Same little-endian framing as untypedRawFile, but with its own header and a four-byte type
    // word in front of each packet's bytes.
    QByteArray file = QByteArray::fromHex("1201180600");
    for (const CPacket &packet : packets) {
        // The length covers the type word as well: a 3-byte packet is written with length 7.
        const quint32 length = quint32(packet.length() + 4);
        for (int shift = 0; shift < 32; shift += 8)
            file.append(char((length >> shift) & 0xFF));
        for (int shift = 0; shift < 32; shift += 8)
            file.append(char((packet.type() >> shift) & 0xFF));
        file.append(packet.bytes());
    }
    return file;
}

} // namespace

class TestCrankfivePlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void describesItsDevice();
    void downloadsRidesAsWorkouts_data();
    void downloadsRidesAsWorkouts();
    void downloadCutShortSaysSo();
    void firstBlockCutShortFails_data();
    void firstBlockCutShortFails();
    void emptyUnitDownloadsNothing();
    void failedDownloadKeepsWhatArrived();
    void unknownPortFails();
    void importReadsFramedSettingsOfAnyUnit();
    void importDatesBlocksFromTheFileTime();
    void importRefusesWhatIsNoRawFile_data();
    void importRefusesWhatIsNoRawFile();
    void converterWritesRawFilesAsJson_data();
    void converterWritesRawFilesAsJson();
    void erasesTheUnit();

private:
    // Runs one download from the simulated port into rawFile() and returns the plug-in's result;
    // any non-fatal note the plug-in hands back is copied to message when the caller asks for it.
    bool download(Workouts &workouts, ProgressRecorder &recorder, QString *message = nullptr);
    // Lives in the per-test folder, so every test starts without a raw file; unknownPortFails
    // relies on that.
    QString rawFile() const { return m_folder->filePath(QStringLiteral("logbridge.raw")); }

    // Loaded once in initTestCase and shared by every test; the loader, not this class, holds the
    // object.
    DevicePluginInterface *m_plugin = nullptr;
    // Recreated in init and deleted in cleanup, which removes the files a test wrote.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestCrankfivePlugin::initTestCase()
{
    ProgramIdentity::apply();
    // The plug-in reads the gap when it is created: absent means 60 minutes, written back.
    QSettings().remove(GapKey);
    PluginLoader *loader = PluginLoader::instance();
    // QVERIFY2 uses each plug-in path macro as its own failure message, so a failed load names the
    // file that could not be loaded.
    QVERIFY2(loader->loadPlugin(QStringLiteral(LOGBRIDGE_SIM_PROVIDER)), LOGBRIDGE_SIM_PROVIDER);
    QObject *root = loader->loadPlugin(QStringLiteral(LOGBRIDGE_CRANKFIVE_PLUGIN));
    QVERIFY2(root, LOGBRIDGE_CRANKFIVE_PLUGIN);
    // Null when the loaded root object does not implement the device-plug-in interface.
    m_plugin = qobject_cast<DevicePluginInterface *>(root);
    QVERIFY(m_plugin);
}

void TestCrankfivePlugin::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestCrankfivePlugin::cleanup()
{
    // Drops the unit that configureUnit set up, so one test's rides and faults do not carry into
    // the next.
    testsupport::clearSimulatedUnit();
    m_folder.reset();
}

bool TestCrankfivePlugin::download(Workouts &workouts, ProgressRecorder &recorder, QString *message)
{
    // Lists the ports before naming SimulatedPortName, the same step erasesTheUnit takes before
    // erasing.
    m_plugin->ports(DeviceId);
    // Default-constructed, so the plug-in is handed no open database.
    QSqlDatabase db;
    QString text;
    // Progress and cancel requests go through member-function pointers on the recorder; text
    // receives a note that does not make the download fail, such as the cut-short message.
    const bool ok =
        m_plugin->download(DeviceId, SimulatedPortName, rawFile(), db, workouts.list, &recorder,
                           &ProgressRecorder::progress, &ProgressRecorder::isCancelled, text);
    if (message)
        *message = text;
    return ok;
}

void TestCrankfivePlugin::describesItsDevice()
{
    QCOMPARE(m_plugin->deviceIds(), QList<int>{DeviceId});
    QCOMPARE(m_plugin->displayName(DeviceId), DisplayName);
    QCOMPARE(m_plugin->fileExtensions(DeviceId), QStringList{QStringLiteral("raw")});
    QVERIFY(m_plugin->reservedFlag(DeviceId));
    QVERIFY(m_plugin->canConfigure(DeviceId));
    QVERIFY(m_plugin->canErase(DeviceId));
    QVERIFY(m_plugin->confirmErase(DeviceId));
    QVERIFY(!m_plugin->canUpdate(DeviceId));
    // Reading 3600 here confirms the plug-in wrote the default back after initTestCase removed the
    // key.
    QCOMPARE(QSettings().value(GapKey).toInt(), 3600);
    QVERIFY(m_plugin->ports(DeviceId).contains(SimulatedPortName));
}

// Two rows: a plain unit and a framed unit (generation=6). Both must produce the same workout
// layout while reporting different firmware ids and first-sample speeds.
void TestCrankfivePlugin::downloadsRidesAsWorkouts_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<double>("firstSpeed");
    // The rider initials come back padded to eight characters. A unit given no initials reports
    // "ABC", as in the framed row and the converter's download row.
    QTest::newRow("plain") << QStringLiteral("rides=2;blocks=3;pause=120;initials=AB")
                           << QStringList{QStringLiteral("id=rev.11300"),
                                          QStringLiteral("slope=27.7"),
                                          QStringLiteral("offset=336"),
                                          QStringLiteral("wheelmm=2096"),
                                          QStringLiteral("riderinitials=AB      ")}
                           << 300 / 36.0;
    QTest::newRow("framed") << QStringLiteral("generation=6;rides=2;blocks=3;pause=120")
                            << QStringList{QStringLiteral("id=rev.13316"),
                                           QStringLiteral("slope=27.7"),
                                           QStringLiteral("offset=336"),
                                           QStringLiteral("wheelmm=2096"),
                                           QStringLiteral("riderinitials=ABC     ")}
                            << 600 / 36.0;
}

void TestCrankfivePlugin::downloadsRidesAsWorkouts()
{
    QFETCH(QString, unit);
    QFETCH(QStringList, extensions);
    QFETCH(double, firstSpeed);
    configureUnit(unit);
    ProgressRecorder recorder;
    Workouts downloaded;
    QString message;
    QVERIFY(download(downloaded, recorder, &message));
    QCOMPARE(recorder.errorText, QString());
    QCOMPARE(message, QString());
    // The first progress message is the connect step, and the last one is an empty string that
    // clears the display.
    QCOMPARE(recorder.messages.first(), QStringLiteral("Connecting to device..."));
    QVERIFY(recorder.messages.contains(QStringLiteral("Parsing results...")));
    QCOMPARE(recorder.messages.last(), QString());

    // Two rides two hours apart: two workouts of three blocks, each with one interval.
    QCOMPARE(downloaded.list.size(), 2);
    for (CLogbridgeWorkout *workout : downloaded.list) {
        QVERIFY(!workout->isReadOnly());
        QCOMPARE(workout->sportType(), QStringLiteral("Bike"));
        QCOMPARE(workout->device(), QStringLiteral("SRM Powercontrol V"));
        QCOMPARE(extensionsOf(workout), extensions);
        const CSdxWorkout *sdx = document(workout);
        // Three blocks of 11 samples give 33 samples, and 33 s at one sample a second.
        QCOMPARE(sdx->SamplesCount(), 33);
        QCOMPARE(sdx->duration(), 33.0);
        QCOMPARE(sdx->Segments().size(), 1);
        // Segment names count across the whole download, so the second workout's only interval is
        // "Interval 2".
        QCOMPARE(sdx->Segments()[0].name(),
                 QStringLiteral("Interval %1").arg(downloaded.list.indexOf(workout) + 1));
        // The sample holds a float, so the expected speed is rounded to float before widening;
        // otherwise 300/36.0 would not compare equal.
        QCOMPARE(double(sdx->SampleAt(0).Value(SdxChannel::Speed)), double(float(firstSpeed)));
    }
    const QDateTime first = downloaded.list[0]->time();
    // The second ride starts after the first ride's 33 s plus its 120-minute pause: 33 + 7200 =
    // 7233 s later.
    QCOMPARE(downloaded.list[1]->time(), first.addSecs(33 + 120 * 60));

    // The raw file imports again into the same workouts.
    Workouts imported;
    QVERIFY(m_plugin->importFile(DeviceId, rawFile(), nullptr, imported.list));
    QCOMPARE(imported.list.size(), 2);
    for (int index = 0; index < 2; ++index) {
        // Compares whole documents by value, so an import must reproduce every sample, segment and
        // extension of the download.
        QCOMPARE(*document(imported.list[index]), *document(downloaded.list[index]));
    }
}

void TestCrankfivePlugin::downloadCutShortSaysSo()
{
    // The unit falls silent after 100 of its 500 blocks: 4 requests of 3 reads of 2 s each.
    configureUnit(QStringLiteral("rides=1;blocks=500;silent-from=100"));
    ProgressRecorder recorder;
    Workouts downloaded;
    QString message;
    // The download still counts as a success; the shortfall is reported only through the message.
    QVERIFY(download(downloaded, recorder, &message));
    QCOMPARE(message, QStringLiteral("The download ended after 100 of 500 blocks; the unit may "
                                     "still hold rides."));
    QCOMPARE(downloaded.list.size(), 1);
    // 100 blocks of 11 samples give 1100, and the import of the raw file agrees.
    QCOMPARE(document(downloaded.list[0])->SamplesCount(), 1100);
    Workouts imported;
    QVERIFY(m_plugin->importFile(DeviceId, rawFile(), nullptr, imported.list));
    QCOMPARE(document(imported.list[0])->SamplesCount(), 1100);
}

void TestCrankfivePlugin::firstBlockCutShortFails_data()
{
    QTest::addColumn<QString>("unit");
    QTest::newRow("plain") << QStringLiteral("rides=1;blocks=3;short-block=0");
    QTest::newRow("framed") << QStringLiteral("generation=6;rides=1;blocks=4;short-block=0");
}

void TestCrankfivePlugin::firstBlockCutShortFails()
{
    QFETCH(QString, unit);
    configureUnit(unit);
    ProgressRecorder recorder;
    Workouts downloaded;
    QString message;
    // With no ride data at all the download fails; the reason goes to the recorder's error text,
    // not to the message.
    QVERIFY(!download(downloaded, recorder, &message));
    QCOMPARE(recorder.errorText,
             QStringLiteral("Error: The download broke off before any ride data arrived."));
    QCOMPARE(message, QString());
    QVERIFY(downloaded.list.isEmpty());
    // The settings that arrived are kept.
    QVERIFY(QFile::exists(rawFile()));
}

void TestCrankfivePlugin::emptyUnitDownloadsNothing()
{
    // An empty unit is a successful download with no workouts.
    configureUnit(QStringLiteral("rides=0"));
    ProgressRecorder recorder;
    Workouts downloaded;
    QString message;
    QVERIFY(download(downloaded, recorder, &message));
    QCOMPARE(message, QString());
    QVERIFY(downloaded.list.isEmpty());
    // The settings answers are kept all the same.
    QVERIFY(QFile::exists(rawFile()));
}

void TestCrankfivePlugin::failedDownloadKeepsWhatArrived()
{
    // The unit answers the wake-up and nothing after it.
    configureUnit(QString(), QStringLiteral("drop=3-99999"));
    ProgressRecorder recorder;
    Workouts downloaded;
    // The error is written as a progress message and then cleared by a final empty one.
    QVERIFY(!download(downloaded, recorder));
    QVERIFY(recorder.messages.contains(
        QStringLiteral("Error: Failed to read slope: the unit did not answer.")));
    QCOMPARE(recorder.messages.last(), QString());
    // Only the wake-up answer reaches the file: length 7 (3 bytes plus the 4-byte type), type 1,
    // then the unit's three answer bytes.
    QCOMPARE(testsupport::readFile(rawFile()), QByteArray::fromHex("1201180600"
                                                                   "07000000"
                                                                   "01000000") +
                                                   QByteArray("O\x2c\x24"));
}

void TestCrankfivePlugin::unknownPortFails()
{
    ProgressRecorder recorder;
    Workouts downloaded;
    QSqlDatabase db;
    QString message;
    // Both download and erase must refuse a port name that no provider lists, and neither may
    // leave a raw file behind.
    QVERIFY(!m_plugin->download(DeviceId, QStringLiteral("No such port"), rawFile(), db,
                                downloaded.list, &recorder, &ProgressRecorder::progress,
                                &ProgressRecorder::isCancelled, message));
    QVERIFY(!m_plugin->erase(DeviceId, QStringLiteral("No such port"), &recorder,
                             &ProgressRecorder::progress, &ProgressRecorder::isCancelled));
    QVERIFY(!QFile::exists(rawFile()));
    const QString gone = QStringLiteral("Error: The port No such port is not available.");
    // Each call reports the missing port once, so the same error appears twice.
    QCOMPARE(recorder.messages.filter(QStringLiteral("Error:")), (QStringList{gone, gone}));
}

void TestCrankfivePlugin::importReadsFramedSettingsOfAnyUnit()
{
    // A framed unit's download, read by whichever plug-in object: "5204" is firmware 13316.
    const QDateTime start = at(QDate::currentDate().year(), 1, 2, 9, 0);
    // The file holds only a wake and a slope packet, so only the id and slope extensions come out.
    // Two blocks of 11 give the 22 samples checked below.
    const QByteArray file = typedRawFile({CPacket(WakePacket, framed('O', "5204")),
                                          CPacket(SlopePacket, framed('D', "0121")),
                                          CPacket(BlockPacket, framedFirstBlock(block(start), 2)),
                                          CPacket(BlockPacket, block(start.addSecs(11)))});
    const QString path = m_folder->filePath(QStringLiteral("framed.raw"));
    QVERIFY(testsupport::writeFile(path, file));
    Workouts imported;
    QVERIFY(m_plugin->importFile(DeviceId, path, nullptr, imported.list));
    QCOMPARE(imported.list.size(), 1);
    QCOMPARE(extensionsOf(imported.list[0]),
             (QStringList{QStringLiteral("id=rev.13316"), QStringLiteral("slope=27.7")}));
    QCOMPARE(document(imported.list[0])->SamplesCount(), 22);
    QCOMPARE(document(imported.list[0])->SampleAt(0).Value(SdxChannel::Speed), float(600 / 36.0));
}

void TestCrankfivePlugin::importDatesBlocksFromTheFileTime()
{
    // Downloaded on the 10th of January 2025: a December ride is from 2024, a January one
    // from 2025, whatever today is.
    const QString path = m_folder->filePath(QStringLiteral("old.raw"));
    QVERIFY(testsupport::writeFile(
        path, typedRawFile(
                  blockPackets({block(at(2000, 12, 30, 18, 0)), block(at(2000, 1, 9, 18, 0))}))));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Set after the content is written, since writing would update the modification time again.
    QVERIFY(file.setFileTime(at(2025, 1, 10, 12, 0), QFileDevice::FileModificationTime));
    file.close();
    Workouts imported;
    QVERIFY(m_plugin->importFile(DeviceId, path, nullptr, imported.list));
    QCOMPARE(imported.list.size(), 2);
    QCOMPARE(imported.list[0]->time(), at(2024, 12, 30, 18, 0));
    QCOMPARE(imported.list[1]->time(), at(2025, 1, 9, 18, 0));
}

void TestCrankfivePlugin::importRefusesWhatIsNoRawFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each row is content that import must refuse without adding workouts; a path that does not
    // exist must be refused too.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("HubMeter raw file") << QByteArray::fromHex("1201180300") + "WVU";
    QTest::newRow("format 22") << QByteArray::fromHex("1201160600");
    QTest::newRow("text") << QByteArray("not a raw file at all");
}

void TestCrankfivePlugin::importRefusesWhatIsNoRawFile()
{
    QFETCH(QByteArray, content);
    const QString path = m_folder->filePath(QStringLiteral("other.raw"));
    QVERIFY(testsupport::writeFile(path, content));
    Workouts imported;
    QVERIFY(!m_plugin->importFile(DeviceId, path, nullptr, imported.list));
    QVERIFY(imported.list.isEmpty());
    QVERIFY(!m_plugin->importFile(DeviceId, m_folder->filePath(QStringLiteral("missing.raw")),
                                  nullptr, imported.list));
}

void TestCrankfivePlugin::converterWritesRawFilesAsJson_data()
{
    QTest::addColumn<bool>("downloaded");
    QTest::addColumn<int>("workouts");
    QTest::addColumn<QList<int>>("samples");
    QTest::addColumn<QStringList>("extensions");
    // This row converts the file the download wrote: two rides of 33 samples with the full
    // extension set.
    QTest::newRow("format 24, from a download")
        << true << 2 << QList<int>{33, 33}
        << QStringList{QStringLiteral("id=rev.11300"), QStringLiteral("slope=27.7"),
                       QStringLiteral("offset=336"), QStringLiteral("wheelmm=2096"),
                       QStringLiteral("riderinitials=ABC     ")};
    // The hand-built file has one block and only the firmware and wheel values, so it gives 11
    // samples and two extensions.
    QTest::newRow("format 23") << false << 1 << QList<int>{11}
                               << QStringList{QStringLiteral("id=rev.11300"),
                                              QStringLiteral("wheelmm=2096")};
}

void TestCrankfivePlugin::converterWritesRawFilesAsJson()
{
    QFETCH(bool, downloaded);
    QFETCH(int, workouts);
    QFETCH(QList<int>, samples);
    QFETCH(QStringList, extensions);
    QString path = rawFile();
    if (downloaded) {
        configureUnit(QStringLiteral("rides=2;blocks=3;pause=120"));
        ProgressRecorder recorder;
        Workouts list;
        QVERIFY(download(list, recorder));
    } else {
        // Format 23 types a packet by its first byte: a block's is the first block's 0x00.
        path = m_folder->filePath(QStringLiteral("old-format.raw"));
        QVERIFY(testsupport::writeFile(
            path, untypedRawFile({plainValue('O', 11300), plainValue('F', 2096),
                                  firstBlock(block(at(2026, 1, 2, 9, 0)), 1)})));
    }

    // The converter is found in the folder named by LOGBRIDGE_BIN_DIR; if the variable is unset,
    // the path is relative to the current directory.
    const QString program = QDir(qEnvironmentVariable("LOGBRIDGE_BIN_DIR"))
                                .filePath(QStringLiteral("logbridge-convert"));
    QProcess convert;
    // --device selects the plug-in by the same display name the plug-in reports.
    convert.start(program, {QStringLiteral("--device"), DisplayName, path});
    // Waits up to 60 s; on a timeout or start failure the process error text becomes the failure
    // message.
    QVERIFY2(convert.waitForFinished(60000), qPrintable(convert.errorString()));
    QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
    // The output is a JSON object whose "files" array holds, for each input file, the device name
    // and its workouts.
    const QJsonDocument json = QJsonDocument::fromJson(convert.readAllStandardOutput());
    const QJsonArray files = json.object().value(QLatin1String("files")).toArray();
    QCOMPARE(files.size(), 1);
    QCOMPARE(files[0].toObject().value(QLatin1String("device")).toString(), DisplayName);
    const QJsonArray list = files[0].toObject().value(QLatin1String("workouts")).toArray();
    QCOMPARE(list.size(), workouts);
    for (int index = 0; index < workouts; ++index) {
        const QJsonObject workout = list[index].toObject();
        QCOMPARE(workout.value(QLatin1String("sport")).toString(), QStringLiteral("Bike"));
        QCOMPARE(workout.value(QLatin1String("samples")).toArray().size(), samples[index]);
        const QJsonObject device = workout.value(QLatin1String("device")).toObject();
        // The display name comes back split into make and model.
        QCOMPARE(device.value(QLatin1String("make")).toString(), QStringLiteral("SRM"));
        QCOMPARE(device.value(QLatin1String("model")).toString(), QStringLiteral("Powercontrol V"));
        // One sample a second, matching 33 samples over 33 s in the download tests.
        QCOMPARE(device.value(QLatin1String("interval")).toDouble(), 1.0);
        QStringList names;
        for (const QJsonValue &extension : device.value(QLatin1String("extensions")).toArray())
            names.append(extension.toObject().value(QLatin1String("name")).toString() +
                         QLatin1Char('=') +
                         extension.toObject().value(QLatin1String("value")).toString());
        QCOMPARE(names, extensions);
    }
}

void TestCrankfivePlugin::erasesTheUnit()
{
    // An empty options string configures the simulated unit with its default options.
    configureUnit(QString());
    m_plugin->ports(DeviceId);
    ProgressRecorder recorder;
    QVERIFY(m_plugin->erase(DeviceId, SimulatedPortName, &recorder, &ProgressRecorder::progress,
                            &ProgressRecorder::isCancelled));
    // Erase reports progress like a download, and success leaves the recorder's error text empty.
    QVERIFY(recorder.messages.contains(QStringLiteral("Erasing intervals...")));
    QCOMPARE(recorder.errorText, QString());
}

QTEST_MAIN(TestCrankfivePlugin)
#include "tst_crankfiveplugin.moc"
