// The real PowerControl VI/7 plug-in, loaded by the real plug-in loader, through the plug-in
// contract: downloads from the simulated head unit through the simulated D2XX library, the raw
// file (also after a failure or a cancel), its import and its conversion by logbridge-convert,
// the gap dialog and the erase.
#include "ModalDriver.h"
#include "ProgramIdentity.h"
#include "ProgressRecorder.h"
#include "SimulatedUnit.h"
#include "SrmFixtures.h"
#include "TestFiles.h"
#include "cranksix/SrmPc6Memory.h"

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
#include <QtEndian>
#include <QtTest>

#include <memory>

using namespace cranksix::test;
using testsupport::ProgressRecorder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Loads the cranksix plug-in through PluginLoader and drives it only through
// DevicePluginInterface, against a simulated head unit set up with configureUnit. Downloads hand
// out CLogbridgeWorkout objects, owned by the Workouts holder, and write a raw file into a
// per-test temporary folder. The tests read that file back, split it with framesOf, rebuild
// variants with rawFileOf and feed them to importFile or to the logbridge-convert program.
// initTestCase must run first: it clears the stored gap and fills m_plugin, which every test uses.
// cleanup drops the folder and resets the simulated unit after each test.
constexpr int PowerControl6 = 0;
// describesItsDevices expects exactly these two ids, in this order.
constexpr int PowerControl7 = 113;
const QString Usb = QStringLiteral("USB");
// The gap is stored in seconds: the dialog's 10 minutes is read back as 600.
const QString GapKey = QStringLiteral("device/CRANKSIX/GapSeconds");
const QString Unconfirmed =
    QStringLiteral("Error: The device did not confirm that its memory was erased.");

// Returns null for any workout that is not a CLogbridgeSdxWorkout.
const CSdxWorkout *document(const CLogbridgeWorkout *workout)
{
    const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(workout);
    return sdx ? sdx->workout() : nullptr;
}

// Workouts handed out by one call; deleted with it, as the queue would delete them.
struct Workouts
{
    QList<CLogbridgeWorkout *> list;
    // Deletes every pointer the plug-in appended when the holder leaves scope.
    ~Workouts() { qDeleteAll(list); }

    QList<int> sampleCounts() const
    {
        QList<int> counts;
        for (const CLogbridgeWorkout *workout : list)
            counts.append(document(workout)->SamplesCount());
        return counts;
    }
};

// The frames of a raw file, for building damaged copies of it.
QList<QByteArray> framesOf(const QByteArray &raw)
{
    QList<QByteArray> frames;
    // Each record is a 4-byte little-endian size word, 4 zero bytes and a packet, with size
    // counting the packet plus 4; for a 40-byte packet, size is 44, the frame is the 36 bytes
    // starting 12 past the record and the next record is 48 bytes on. The loop stops once fewer
    // than 8 bytes remain.
    for (int at = 5; at + 8 <= raw.size();) {
        const int size = int(qFromLittleEndian<quint32>(raw.constData() + at));
        frames.append(raw.mid(at + 12, size - 8));
        at += 4 + size;
    }
    return frames;
}

QByteArray rawFileOf(const std::vector<CPacket> &packets, quint8 version)
{
    // Three magic bytes, the version byte and a zero form the 5-byte header importFile checks; the
    // tests use version 18 for VI and 21 for 7.
    QByteArray bytes = QByteArray::fromHex("120118") + char(version) + char(0);
    for (const CPacket &packet : packets) {
        char word[4];
        // The size word counts the four zero bytes after it plus the packet, as framesOf expects.
        qToLittleEndian(quint32(packet.length() + 4), word);
        bytes += QByteArray(word, 4) + QByteArray(4, '\0') + packet.bytes();
    }
    return bytes;
}

} // namespace

class TestSrm6Plugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void describesItsDevices();
    void downloadsTrainingFilesAsWorkouts_data();
    void downloadsTrainingFilesAsWorkouts();
    void syncBytesInsideRecordsKeepTheirBlock();
    void failedDownloadKeepsWhatArrived_data();
    void failedDownloadKeepsWhatArrived();
    void emptyUnitHasNoRides();
    void importReadsOnlyWholeRecords_data();
    void importReadsOnlyWholeRecords();
    void converterWritesBothVersionsAsJson_data();
    void converterWritesBothVersionsAsJson();
    void gapDialogSetsTheGap();
    void erase_data();
    void erase();

private:
    bool download(int id, Workouts &workouts, ProgressRecorder &recorder);
    QString rawFile() const { return m_folder->filePath(QStringLiteral("logbridge.raw")); }

    DevicePluginInterface *m_plugin = nullptr;
    // Recreated by init and dropped by cleanup, so no test sees another's raw files.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSrm6Plugin::initTestCase()
{
    ProgramIdentity::apply();
    // With the key removed, the load is seen writing back the default of 3600 s.
    QSettings().remove(GapKey);
    QObject *root = PluginLoader::instance()->loadPlugin(QStringLiteral(LOGBRIDGE_CRANKSIX_PLUGIN));
    QVERIFY2(root, LOGBRIDGE_CRANKSIX_PLUGIN);
    m_plugin = qobject_cast<DevicePluginInterface *>(root);
    QVERIFY(m_plugin);
    // A missing gap is written back as the default.
    QCOMPARE(QSettings().value(GapKey).toInt(), 3600);
}

void TestSrm6Plugin::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestSrm6Plugin::cleanup()
{
    m_folder.reset();
    // Clears the unit so options set by configureUnit do not reach the next test.
    testsupport::clearSimulatedUnit();
}

bool TestSrm6Plugin::download(int id, Workouts &workouts, ProgressRecorder &recorder)
{
    QSqlDatabase db;
    QString message;
    // A non-empty message makes the helper report failure even when the call returns true.
    const bool ok =
        m_plugin->download(id, Usb, rawFile(), db, workouts.list, &recorder,
                           &ProgressRecorder::progress, &ProgressRecorder::isCancelled, message);
    return ok && message.isEmpty();
}

void TestSrm6Plugin::describesItsDevices()
{
    QCOMPARE(m_plugin->deviceIds(), (QList<int>{PowerControl6, PowerControl7}));
    QCOMPARE(m_plugin->displayName(PowerControl6), QStringLiteral("SRM Powercontrol VI"));
    QCOMPARE(m_plugin->displayName(PowerControl7), QStringLiteral("SRM Powercontrol 7"));
    // An id the plug-in does not serve gets an empty model.
    QCOMPARE(m_plugin->model(5), QString());
    for (int id : {PowerControl6, PowerControl7}) {
        QCOMPARE(m_plugin->ports(id), QStringList{Usb});
        QCOMPARE(m_plugin->fileExtensions(id), QStringList{QStringLiteral("raw")});
        QVERIFY(m_plugin->reservedFlag(id));
        QVERIFY(m_plugin->canConfigure(id));
        QVERIFY(m_plugin->canErase(id));
        QVERIFY(m_plugin->confirmErase(id));
        QVERIFY(!m_plugin->canUpdate(id));
    }
}

void TestSrm6Plugin::downloadsTrainingFilesAsWorkouts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("pauseMinutes");
    QTest::addColumn<QList<int>>("samples");
    QTest::addColumn<QString>("model");
    QTest::addColumn<char>("version");
    // Files 120 minutes apart exceed the 60-minute default gap and stay three workouts; the 7
    // row's 5-minute pauses merge three 40-record files into one of 120 samples.
    QTest::newRow("PowerControl VI, files far apart")
        << PowerControl6 << 120 << QList<int>{40, 40, 40} << QStringLiteral("Powercontrol VI")
        << char(18);
    QTest::newRow("PowerControl 7, files within the gap")
        << PowerControl7 << 5 << QList<int>{120} << QStringLiteral("Powercontrol 7") << char(21);
}

void TestSrm6Plugin::downloadsTrainingFilesAsWorkouts()
{
    QFETCH(int, id);
    QFETCH(int, pauseMinutes);
    QFETCH(QList<int>, samples);
    QFETCH(QString, model);
    QFETCH(char, version);
    configureUnit(QStringLiteral("files=3;records=40;pause=%1").arg(pauseMinutes));

    ProgressRecorder recorder;
    Workouts downloaded;
    QVERIFY(download(id, downloaded, recorder));
    QCOMPARE(recorder.errorText, QString());
    // contains() only asks that each step was reported at least once, in any order.
    for (const char *step : {"Beginning download...", "Download succeeded. Parsing workouts.",
                             "Parsing results...", "Saving parsed results..."})
        QVERIFY2(recorder.messages.contains(QLatin1String(step)), step);
    QCOMPARE(recorder.percents.last(), 100.0);

    QCOMPARE(downloaded.sampleCounts(), samples);
    // The unit's plan gives the expected start of each file; with merged files the single workout
    // starts at file 0.
    Sim::SrmPc6MemoryPlan plan;
    plan.pauseMinutes = pauseMinutes;
    plan.recordsPerFile = 40;
    for (int w = 0; w < downloaded.list.size(); ++w) {
        const CLogbridgeWorkout *workout = downloaded.list[w];
        QVERIFY(!workout->isReadOnly());
        QCOMPARE(workout->time(), Sim::SrmPc6Memory::fileStart(plan, w));
        const CSdxDevice *device = document(workout)->sdxDevice();
        QCOMPARE(device->model(), model);
        QCOMPARE(device->id(), QStringLiteral("sn:%1").arg(Sim::SrmPc6Memory::Serial));
        QCOMPARE(device->extensions().last().text(), QLatin1String(Sim::SrmPc6Memory::RiderText));
        // The generated records hold one lap each file.
        QCOMPARE(document(workout)->Segments().size(), samples[w] / 40);
    }

    const QByteArray raw = readFile(rawFile());
    QCOMPARE(raw.left(5), QByteArray::fromHex("120118") + version + char(0));
    Workouts imported;
    // Importing the stored raw file must rebuild documents equal to the downloaded ones, workout
    // by workout.
    QVERIFY(m_plugin->importFile(id, rawFile(), nullptr, imported.list));
    QCOMPARE(imported.list.size(), downloaded.list.size());
    for (int w = 0; w < imported.list.size(); ++w)
        QVERIFY(*document(imported.list[w]) == *document(downloaded.list[w]));
}

void TestSrm6Plugin::syncBytesInsideRecordsKeepTheirBlock()
{
    // 42.0 km/h and a heart rate of 176 put A4 B0 into every record.
    configureUnit(QStringLiteral("files=1;records=40;speed=420;heartrate=176"));
    ProgressRecorder recorder;
    Workouts downloaded;
    QVERIFY(download(PowerControl6, downloaded, recorder));
    QCOMPARE(downloaded.sampleCounts(), QList<int>{40});
    const CSdxWorkout &workout = *document(downloaded.list[0]);
    QCOMPARE(workout.duration(), 40.0);
    // Index 1 is the heart channel, so the last sample keeps the 176 that puts sync bytes into its
    // record.
    QCOMPARE(workout.SampleAt(39).Value(1), 176.0f);

    // One stored frame a reply: version, count, header and three blocks.
    QCOMPARE(framesOf(readFile(rawFile())).size(), 6);
    // The same frames stored the old way, cut wherever A4 B0 occurs, import the same.
    const QString oldCut = m_folder->filePath(QStringLiteral("old.raw"));
    QVERIFY(writeFile(oldCut, rawFileOf(cutAtSyncBytes(framesOf(readFile(rawFile()))), 18)));
    Workouts imported;
    QVERIFY(m_plugin->importFile(PowerControl6, oldCut, nullptr, imported.list));
    QCOMPARE(imported.sampleCounts(), QList<int>{40});
    QVERIFY(*document(imported.list[0]) == workout);
}

void TestSrm6Plugin::failedDownloadKeepsWhatArrived_data()
{
    QTest::addColumn<QString>("options");
    // Which report of the bar cancels: they come after blocks 2 (1 %), 4 (50 %) and 5 (51 %).
    QTest::addColumn<int>("cancelAtBar");
    QTest::addColumn<int>("framesKept");
    QTest::addColumn<QString>("error");
    // Replies: version, count, header, three blocks, header, three blocks.
    QTest::newRow("unit stops answering")
        << QStringLiteral("silent-from=5") << -1 << 5
        << QStringLiteral("Error: Failed to download SRM data: the unit did not answer.");
    QTest::newRow("block fails twice") << QStringLiteral("bad-checksum=4-5") << -1 << 6
                                       << QStringLiteral("Error: Invalid checksum.");
    // Cancelling at the second bar report, after block 4 at 50 %, leaves version, count, header,
    // three blocks, the second header and block 4: 8 frames.
    QTest::newRow("cancel in the last file") << QString() << 2 << 8 << QString();
}

void TestSrm6Plugin::failedDownloadKeepsWhatArrived()
{
    QFETCH(QString, options);
    QFETCH(int, cancelAtBar);
    QFETCH(int, framesKept);
    QFETCH(QString, error);
    configureUnit(QStringLiteral("files=2;records=40;") + options);

    ProgressRecorder recorder;
    // Counts only progress reports without a message, the bar updates; with cancelAtBar at −1 the
    // count never matches and nothing is cancelled.
    int bar = 0;
    recorder.cancelWhen = [&bar, cancelAtBar](const QString &message) {
        return message.isEmpty() && ++bar == cancelAtBar;
    };
    Workouts downloaded;
    // Every row fails: no workouts are handed out, yet the raw file keeps the frames that arrived.
    QVERIFY(!download(PowerControl6, downloaded, recorder));
    QCOMPARE(downloaded.list.size(), 0);
    QCOMPARE(recorder.errorText, error);
    // An error appears exactly once among the messages, and not at all after a cancel.
    QCOMPARE(recorder.messages.filter(QStringLiteral("Error:")).size(), error.isEmpty() ? 0 : 1);
    QCOMPARE(framesOf(readFile(rawFile())).size(), framesKept);
}

void TestSrm6Plugin::emptyUnitHasNoRides()
{
    configureUnit(QStringLiteral("files=0"));
    ProgressRecorder recorder;
    Workouts downloaded;
    // An empty unit counts as a failed download, yet it reports no error and the bar still reaches
    // 100 %.
    QVERIFY(!download(PowerControl7, downloaded, recorder));
    QVERIFY(recorder.messages.contains(QStringLiteral("There are no rides to download.")));
    QVERIFY(recorder.messages.contains(QStringLiteral("No rides reported.")));
    QCOMPARE(recorder.errorText, QString());
    QCOMPARE(recorder.percents.last(), 100.0);
}

void TestSrm6Plugin::importReadsOnlyWholeRecords_data()
{
    const QByteArray whole = rawFileOf(packets(trainingFile(0, 1000, records(20))), 18);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<int>>("samples");
    QTest::newRow("whole") << whole << true << QList<int>{20};
    QByteArray older = whole;
    older[2] = 0x17;
    QTest::newRow("older magic") << older << true << QList<int>{20};
    // Dropping the last byte spoils the final 4-record block, which is discarded whole; the first
    // block's 16 remain.
    QTest::newRow("last record cut short")
        << whole.left(whole.size() - 1) << true << QList<int>{16};
    // A trailing record whose size word reaches far past the end is ignored, and the earlier
    // records still import.
    QTest::newRow("size word claims more than the file")
        << whole + QByteArray::fromHex("ffffff7f00000000a4b0") << true << QList<int>{20};
    // Five bytes are a valid header with no records: accepted, yet no workouts.
    QTest::newRow("header only") << whole.left(5) << true << QList<int>();
    QByteArray version = whole;
    version[3] = 19;
    QTest::newRow("other version") << version << false << QList<int>();
    QByteArray magic = whole;
    magic[0] = 0x13;
    QTest::newRow("other magic") << magic << false << QList<int>();
    // Four bytes cannot hold the 5-byte header.
    QTest::newRow("shorter than a header") << whole.left(4) << false << QList<int>();
}

void TestSrm6Plugin::importReadsOnlyWholeRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, samples);
    const QString path = m_folder->filePath(QStringLiteral("import.raw"));
    QVERIFY(writeFile(path, bytes));
    Workouts imported;
    QCOMPARE(m_plugin->importFile(PowerControl6, path, nullptr, imported.list), accepted);
    QCOMPARE(imported.sampleCounts(), samples);
}

void TestSrm6Plugin::converterWritesBothVersionsAsJson_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("device");
    QTest::newRow("PowerControl VI") << PowerControl6 << QStringLiteral("SRM Powercontrol VI");
    QTest::newRow("PowerControl 7") << PowerControl7 << QStringLiteral("SRM Powercontrol 7");
}

void TestSrm6Plugin::converterWritesBothVersionsAsJson()
{
    QFETCH(int, id);
    QFETCH(QString, device);
    // The files start two hours apart, so they must come out as two workouts.
    const QByteArray raw = rawFileOf(
        packets(trainingFile(0, 1000, records(20)) + trainingFile(7200, 1000, records(30))),
        id == PowerControl7 ? 21 : 18);
    QVERIFY(writeFile(rawFile(), raw));

    // The converter is looked up in the folder named by LOGBRIDGE_BIN_DIR.
    const QString program = QDir(qEnvironmentVariable("LOGBRIDGE_BIN_DIR"))
                                .filePath(QStringLiteral("logbridge-convert"));
    QProcess convert;
    convert.start(program, {QStringLiteral("--device"), device, rawFile()});
    // Waits up to 60 s; a timeout prints QProcess's error string.
    QVERIFY2(convert.waitForFinished(60000), qPrintable(convert.errorString()));
    QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
    const QJsonDocument json = QJsonDocument::fromJson(convert.readAllStandardOutput());
    const QJsonObject file = json.object().value(QLatin1String("files")).toArray()[0].toObject();
    QCOMPARE(file.value(QLatin1String("device")).toString(), device);
    const QJsonArray workouts = file.value(QLatin1String("workouts")).toArray();
    QCOMPARE(workouts.size(), 2);
    const QJsonObject second = workouts[1].toObject();
    // The workout's model is the device name without its first four characters, "SRM ".
    QCOMPARE(
        second.value(QLatin1String("device")).toObject().value(QLatin1String("model")).toString(),
        device.mid(4));
    QCOMPARE(second.value(QLatin1String("samples")).toArray().size(), 30);
    QCOMPARE(
        QDateTime::fromString(second.value(QLatin1String("start")).toString(), Qt::ISODateWithMs),
        baseStart().addSecs(7200));
}

void TestSrm6Plugin::gapDialogSetsTheGap()
{
    ModalDriver driver;
    QStringList shown;
    QList<int> answers{10, -1};
    // Handles only QInputDialog windows: it records title, label, shown value and range, then
    // takes the next answer, entering and accepting a minute count or cancelling on −1.
    driver.otherDialog = [&shown, &answers](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        if (!input)
            return false;
        shown.append(QStringLiteral("%1|%2|%3|%4-%5")
                         .arg(input->windowTitle(), input->labelText())
                         .arg(input->intValue())
                         .arg(input->intMinimum())
                         .arg(input->intMaximum()));
        const int answer = answers.takeFirst();
        if (answer < 0) {
            input->reject();
        } else {
            input->setIntValue(answer);
            input->accept();
        }
        return true;
    };
    QSqlDatabase db;
    const QString label = QStringLiteral("SRM Powercontrol Download Settings|Combine workouts when "
                                         "time gap is less than: (minutes)");
    // The first dialog shows 60 minutes, the stored 3600 s; answering 10 saves 600 s.
    QVERIFY(m_plugin->configure(PowerControl6, Usb, QString(), db, nullptr));
    QCOMPARE(QSettings().value(GapKey).toInt(), 600);
    // Cancelling makes configure return false and leaves the stored gap unchanged.
    QVERIFY(!m_plugin->configure(PowerControl6, Usb, QString(), db, nullptr));
    QCOMPARE(QSettings().value(GapKey).toInt(), 600);
    QCOMPARE(shown, (QStringList{label + QStringLiteral("|60|1-1440"),
                                 label + QStringLiteral("|10|1-1440")}));

    // Files 15 minutes apart are two workouts now.
    const QByteArray raw = rawFileOf(
        packets(trainingFile(0, 1000, records(20)) + trainingFile(20 + 900, 1000, records(20))),
        18);
    QVERIFY(writeFile(rawFile(), raw));
    Workouts imported;
    QVERIFY(m_plugin->importFile(PowerControl6, rawFile(), nullptr, imported.list));
    // The second file starts 900 s after the first one's 20 records end, over the new 600 s gap,
    // so the files stay two workouts.
    QCOMPARE(imported.sampleCounts(), (QList<int>{20, 20}));

    // Answering 60 puts the gap back at 3600 s, the value it had before this test.
    answers = {60};
    QVERIFY(m_plugin->configure(PowerControl6, Usb, QString(), db, nullptr));
    QCOMPARE(QSettings().value(GapKey).toInt(), 3600);
}

void TestSrm6Plugin::erase_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<bool>("erased");
    QTest::addColumn<QString>("failure");
    QTest::newRow("confirmed after two busy polls")
        << QStringLiteral("erase-busy=2") << QString() << true << QString();
    QTest::newRow("never confirmed")
        << QStringLiteral("erase-busy=-1;erase-poll-ms=5") << QString() << false << Unconfirmed;
    QTest::newRow("no answer")
        << QString() << QStringLiteral("silent") << false
        << QStringLiteral("Error: Failed to erase memory on the device: the unit did not answer.");
    QTest::newRow("status damaged") << QStringLiteral("bad-checksum=0") << QString() << false
                                    << QStringLiteral("Error: Failed to erase memory on the "
                                                      "device: the answer was damaged.");
}

void TestSrm6Plugin::erase()
{
    QFETCH(QString, options);
    QFETCH(QString, faults);
    QFETCH(bool, erased);
    QFETCH(QString, failure);
    configureUnit(options, faults);
    ProgressRecorder recorder;
    // erase returns whether the unit confirmed; either way the connect message and a final 100 %
    // are expected.
    QCOMPARE(m_plugin->erase(PowerControl6, Usb, &recorder, &ProgressRecorder::progress,
                             &ProgressRecorder::isCancelled),
             erased);
    QVERIFY(recorder.messages.contains(QStringLiteral("Connecting to device...")));
    QCOMPARE(recorder.percents.last(), 100.0);
    // On failure the exact error must be among the messages; the failure text joins all of them
    // with "|".
    if (!erased)
        QVERIFY2(recorder.messages.contains(failure),
                 qPrintable(recorder.messages.join(QLatin1Char('|'))));
}

// QTEST_MAIN creates a QApplication here, which the gap dialog's QInputDialog needs.
QTEST_MAIN(TestSrm6Plugin)
#include "tst_srm6plugin.moc"
