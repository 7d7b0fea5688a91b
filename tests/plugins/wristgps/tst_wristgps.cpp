// Tests the watch plug-in through the real plug-in loader against the simulated watch (the
// stand-in hidapi library), and logbridge-convert on FIT files.
#include "CLogbridgeWorkout.h"
#include "DevicePluginInterface.h"
#include "FileDialogAnswer.h"
#include "ModalDriver.h"
#include "ProgramRun.h"
#include "ProgressRecorder.h"
#include "SdxTestFiles.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The display name used to select the watch and expected in the plug-in's answers and in the
// converter's output.
const QString RunTrainer = QStringLiteral("Timex Run Trainer 2.0");
// The watch's device id. The plug-in must report exactly this one id, and the --list-devices line
// must contain it.
constexpr int RunTrainerId = 124;

// LOGBRIDGE_FIT_FIXTURES is a string literal joined at compile time. For example, fixture("a.fit")
// gives "<fixture dir>/a.fit".
QString fixture(const QString &name)
{
    return QStringLiteral(LOGBRIDGE_FIT_FIXTURES "/") + name;
}

using testsupport::ProgressRecorder;
using testsupport::readFile;
using testsupport::writeFile;

using Run = testsupport::ProgramRun;
} // namespace

// Qt Test runs the slots in their declaration order on a single instance. Files on the watch drive
// and lines in the trace file carry over from one test to the next.
class TestWristGps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void describesTheWatch();
    void importsFitFiles();
    void opensPickedActivities();
    void erasesTheWatch();
    void updatesTheFirmware();
    void savesTheSettings();
    void listsTheWatch();
    void convertsFitAndGzippedFit_data();
    void convertsFitAndGzippedFit();
    void convertReportsRefusals();

private:
    Run convert(const QStringList &arguments) const;
    QString gzip(const QString &source) const;
    QString drive(const QString &relative = QString()) const;
    QString store(const QString &relative) const;
    QStringList commands() const;
    // Mounts the watch drive again by renaming it back from its unmounted name.
    void plugIn();

    // Path of the logbridge-convert program, set in initTestCase from LOGBRIDGE_BIN_DIR.
    QString m_program;
    // Scratch files that must stay off the watch: renamed or damaged FIT files, gzip copies and
    // the firmware image.
    QTemporaryDir m_dir;
    // Holds the watch's drive (mounted or under its unmounted name) and the trace file.
    QTemporaryDir m_watch;
    // Comes from the loader's instance. Destroying a QPluginLoader does not unload the library, so
    // the pointer stays usable after initTestCase returns.
    DevicePluginInterface *m_plugin = nullptr;
};

void TestWristGps::initTestCase()
{
    // Only m_dir is checked here; m_watch's paths are used without a check.
    QVERIFY(m_dir.isValid());
    // The stand-in hidapi library leads to a simulated watch whose drive is a configured root.
    qputenv("LOGBRIDGE_SIM_WATCH_DRIVE", drive().toLocal8Bit());
    // The watch commands are logged to this trace file, one per line; commands() reads them back.
    qputenv("LOGBRIDGE_SIM_TRACE", m_watch.filePath(QStringLiteral("trace")).toLocal8Bit());
    qputenv("LOGBRIDGE_WATCH_DRIVE_ROOTS", drive().toLocal8Bit());
    const QString bin = qEnvironmentVariable("LOGBRIDGE_BIN_DIR");
    QVERIFY2(!bin.isEmpty(), "LOGBRIDGE_BIN_DIR is not set");
    m_program = QDir(bin).filePath(QStringLiteral("logbridge-convert"));
    QPluginLoader loader(QDir(bin).filePath(QStringLiteral("devices/wristgps.so")));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    // A null result means the loaded object does not implement DevicePluginInterface.
    m_plugin = qobject_cast<DevicePluginInterface *>(loader.instance());
    QVERIFY(m_plugin);
}

void TestWristGps::describesTheWatch()
{
    QCOMPARE(m_plugin->deviceIds(), QList<int>{RunTrainerId});
    QCOMPARE(m_plugin->displayName(RunTrainerId), RunTrainer);
    QCOMPARE(m_plugin->fileExtensions(RunTrainerId), QStringList{QStringLiteral("fit")});
    QCOMPARE(m_plugin->portLabel(RunTrainerId), QStringLiteral("Browse:"));
    QCOMPARE(m_plugin->downloadLabel(RunTrainerId), QStringLiteral("Open Files"));
    QVERIFY(m_plugin->canConfigure(RunTrainerId));
    QVERIFY(m_plugin->canErase(RunTrainerId));
    QVERIFY(m_plugin->canUpdate(RunTrainerId));
    // The single port is the drive path, the only root configured in initTestCase.
    QCOMPARE(m_plugin->ports(RunTrainerId), QStringList{drive()});
}

void TestWristGps::importsFitFiles()
{
    QList<CLogbridgeWorkout *> workouts;
    QVERIFY(m_plugin->importFile(
        RunTrainerId, fixture(QStringLiteral("sample_mulitple_header.fit")), nullptr, workouts));
    // The list owns the workouts. The guard deletes them even when a later QCOMPARE returns early.
    const auto cleanup = qScopeGuard([&] { qDeleteAll(workouts); });
    // The fixture holds five workouts: a swim first and a run last.
    QCOMPARE(workouts.size(), 5);
    QCOMPARE(workouts.front()->sportType(), QStringLiteral("Swim"));
    QCOMPARE(workouts.back()->sportType(), QStringLiteral("Run"));
    QVERIFY(workouts.front()->channelMask().contains(QLatin1String("GPS")));

    QList<CLogbridgeWorkout *> none;
    const QString notFit = m_dir.filePath(QStringLiteral("notes.fit"));
    QFile file(notFit);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("just some notes, no activity");
    file.close();
    // The expected warning has to be registered before the import. Qt Test fails the test if a
    // registered message is never emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("notes.fit: refused")));
    // A refused import must also leave the output list untouched.
    QVERIFY(!m_plugin->importFile(RunTrainerId, notFit, nullptr, none));
    QVERIFY(none.isEmpty());
}

QString TestWristGps::drive(const QString &relative) const
{
    return m_watch.filePath(QStringLiteral("drive")) +
           (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
}

QString TestWristGps::store(const QString &relative) const
{
    // For example, store("SETTINGS/M255-1.SET") gives "<watch
    // dir>/drive.unmounted/SETTINGS/M255-1.SET". The operation tests read their results from this
    // location.
    return drive() + QStringLiteral(".unmounted/") + relative;
}

QStringList TestWristGps::commands() const
{
    // SkipEmptyParts drops the empty piece left by a trailing newline, so last() is the last real
    // command.
    return QString::fromLatin1(readFile(m_watch.filePath(QStringLiteral("trace"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A QVERIFY failure here returns from plugIn only. The failure is recorded, but the calling test
// keeps running.
void TestWristGps::plugIn()
{
    // As after plugging the watch in again: its drive is mounted.
    if (!QFileInfo::exists(drive()))
        QVERIFY(QDir().rename(m_watch.filePath(QStringLiteral("drive.unmounted")), drive()));
}

void TestWristGps::opensPickedActivities()
{
    plugIn();
    // An activity file that cannot be read. The list shows its time as 2012-03-06 07:00, taken
    // from the folder and file name.
    QVERIFY(writeFile(drive(QStringLiteral("ACTIVITY/20120306/07000000.fit")), "not an activity"));
    QFile real(fixture(QStringLiteral("activity-small-fenix2-run.fit")));
    QVERIFY(real.open(QIODevice::ReadOnly));
    QVERIFY(writeFile(drive(QStringLiteral("ACTIVITY/20120307/09000000.fit")), real.readAll()));
    QDomDocument document;
    // The offered version is assembled from major, minor and build: 1, 0 and 31 become "1.0.31" in
    // the box details checked below.
    QVERIFY(document.setContent(QStringLiteral(
        "<v><Product name=\"Logbridge3_TIMEX_255_Firmware_MR2\" major=\"1\" minor=\"0\" "
        "build=\"31\" url=\"https://example.org/firmware\"/></v>")));
    // A public hook the plug-in reads during download. It is cleared before the local document
    // goes out of scope.
    m_plugin->versionDocument = &document;

    ModalDriver driver;
    QStringList shown;
    // Records the first column of every row, selects two rows, then accepts the dialog.
    driver.otherDialog = [&](QWidget *dialog) {
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        if (!table)
            return false;
        for (int row = 0; row < table->rowCount(); ++row)
            shown.append(table->item(row, 0)->text());
        // The real run (newest) and the damaged file (the second of the day before).
        for (const int row : {0, 2})
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    };
    // Replies are given in the order the boxes appear: Ok for the box about the damaged file, then
    // Cancel for the firmware offer.
    driver.answerNext(QMessageBox::Ok);
    driver.answerNext(QMessageBox::Cancel);
    // A default-constructed database handle, with no connection opened.
    QSqlDatabase db;
    QList<CLogbridgeWorkout *> workouts;
    QString message;
    ProgressRecorder recorder;
    // The recorder is the context object; the two member-function pointers report progress and
    // answer cancellation queries.
    QVERIFY(m_plugin->download(RunTrainerId, drive(), QString(), db, workouts, &recorder,
                               &ProgressRecorder::progress, &ProgressRecorder::isCancelled,
                               message));
    const auto cleanup = qScopeGuard([&] { qDeleteAll(workouts); });
    m_plugin->versionDocument = nullptr;
    // Six rows are listed, two of them the files written above. The newest file comes first, and
    // the damaged one is third.
    QCOMPARE(shown.size(), 6);
    // The expected text uses the system locale's long format, so the check holds under any locale.
    QCOMPARE(shown.first(), QLocale::system().toString(QDateTime(QDate(2012, 3, 7), QTime(9, 0)),
                                                       QLocale::LongFormat));
    QCOMPARE(shown.at(2), QLocale::system().toString(QDateTime(QDate(2012, 3, 6), QTime(7, 0)),
                                                     QLocale::LongFormat));
    // Only the real run produces a workout. The damaged file produces no workout and is the
    // subject of the first box.
    QCOMPARE(workouts.size(), 1);
    QCOMPARE(workouts.first()->sportType(), QStringLiteral("Run"));
    QVERIFY(recorder.errorText.isEmpty());
    QCOMPARE(driver.boxes.size(), 2);
    QVERIFY(driver.boxes.at(0).text.contains(QLatin1String("07000000.fit")));
    QCOMPARE(driver.boxes.at(1).text,
             QStringLiteral("A new version of firmware is available for download"));
    QVERIFY(driver.boxes.at(1).details.contains(QLatin1String("New Version: 1.0.31")));
}

void TestWristGps::erasesTheWatch()
{
    plugIn();
    ModalDriver driver;
    driver.answerNext(QMessageBox::Yes);
    ProgressRecorder recorder;
    QVERIFY(m_plugin->erase(RunTrainerId, drive(), &recorder, &ProgressRecorder::progress,
                            &ProgressRecorder::isCancelled));
    // The first box is the erase confirmation answered with Yes above.
    QVERIFY(driver.boxes.first().text.startsWith(QLatin1String("The watch holds ")));
    QVERIFY(!QFileInfo::exists(store(QStringLiteral("ACTIVITY"))));
    // The erase removes ACTIVITY but keeps the settings file.
    QVERIFY(QFileInfo::exists(store(QStringLiteral("SETTINGS/M255-1.SET"))));
    QVERIFY(recorder.messages.contains(QStringLiteral("Erasing Workouts...")));
    // The last two lines of the trace must be these two commands, in this order.
    QCOMPARE(commands().mid(commands().size() - 2),
             (QStringList{QStringLiteral("30 aa"), QStringLiteral("30 55")}));
}

void TestWristGps::updatesTheFirmware()
{
    plugIn();
    const QString file = m_dir.filePath(QStringLiteral("firmware.bin"));
    QVERIFY(writeFile(file, QByteArray("255x31") + QByteArray::fromHex("000000000004") + "MAIN" +
                                QByteArray::fromHex("010000000002") + "CC"));
    ModalDriver driver;
    // chooseFile answers the file dialog with this path.
    driver.otherDialog = testsupport::chooseFile(file);
    driver.answerNext(QMessageBox::Ok);
    driver.answerNext(QMessageBox::Ok);
    ProgressRecorder recorder;
    QVERIFY2(m_plugin->update(RunTrainerId, drive(), &recorder, &ProgressRecorder::progress,
                              &ProgressRecorder::isCancelled),
             qPrintable(recorder.errorText));
    QCOMPARE(readFile(store(QStringLiteral("FIRMWARE/M255F000.bin"))), QByteArray("MAIN"));
    QCOMPARE(readFile(store(QStringLiteral("FIRMWARE/M255C000.bin"))), QByteArray("CC"));
    // The update must end with this command as the last line of the trace.
    QCOMPARE(commands().last(), QStringLiteral("80"));
    // Three boxes are expected, although only two answers are queued; the last one is the
    // completion notice.
    QCOMPARE(driver.boxes.size(), 3);
    QVERIFY(driver.boxes.last().text.startsWith(QLatin1String("Firmware download complete.")));
}

void TestWristGps::savesTheSettings()
{
    plugIn();
    ModalDriver driver;
    driver.otherDialog = [&](QWidget *dialog) {
        auto *language = dialog->findChild<QComboBox *>(QStringLiteral("cmbLanguage"));
        if (!language)
            return false;
        // Index 3, unlike the window test's 1; the check on byte 1266 below expects the same
        // value.
        language->setCurrentIndex(3);
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    };
    QSqlDatabase db;
    // The database and the last argument carry no data here.
    QVERIFY(m_plugin->configure(RunTrainerId, drive(), QString(), db, nullptr));
    QCOMPARE(int(readFile(store(QStringLiteral("SETTINGS/M255-1.SET"))).at(1266)), 3);
    // Saving the settings must end with this command as the last line of the trace.
    QCOMPARE(commands().last(), QStringLiteral("30 55"));
}

Run TestWristGps::convert(const QStringList &arguments) const
{
    return testsupport::runProgram(m_program, arguments);
}

QString TestWristGps::gzip(const QString &source) const
{
    // The copy is written to m_dir as the source name plus ".gz". An empty source or a failed
    // write returns an empty string, which the caller's QVERIFY catches.
    const QString target = m_dir.filePath(QFileInfo(source).fileName() + QStringLiteral(".gz"));
    const QByteArray bytes = testsupport::readFile(source);
    return !bytes.isEmpty() && testsupport::writeFile(target, SdxTestFiles::gzip(bytes))
               ? target
               : QString();
}

void TestWristGps::listsTheWatch()
{
    const Run run = convert({QStringLiteral("--list-devices")});
    QCOMPARE(run.exitCode, 0);
    // The line must hold the name, the id and the extension, separated by tabs.
    QVERIFY2(run.out.split('\n').contains(RunTrainer.toUtf8() + "\t124\tfit"), run.out.constData());
}

void TestWristGps::convertsFitAndGzippedFit_data()
{
    // The same conversion check runs once on the plain fixture and once on a gzip copy of it.
    QTest::addColumn<bool>("gzipped");
    QTest::newRow(".fit") << false;
    QTest::newRow(".fit.gz") << true;
}

void TestWristGps::convertsFitAndGzippedFit()
{
    QFETCH(bool, gzipped);
    QString file = fixture(QStringLiteral("activity-small-fenix2-run.fit"));
    if (gzipped)
        file = gzip(file);
    QVERIFY(!file.isEmpty());

    // With a single file argument, stdout is one JSON object holding a "files" array.
    const Run run = convert({file});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject document = QJsonDocument::fromJson(run.out).object();
    const QJsonArray files = document.value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 1);
    const QJsonObject converted = files.first().toObject();
    QCOMPARE(converted.value(QStringLiteral("device")).toString(), RunTrainer);
    const QJsonArray workouts = converted.value(QStringLiteral("workouts")).toArray();
    QCOMPARE(workouts.size(), 1);
    const QJsonObject workout = workouts.first().toObject();
    QCOMPARE(workout.value(QStringLiteral("sport")).toString(), QStringLiteral("Run"));
    // Duration, sample count and segment count are fixed values of this fixture.
    QCOMPARE(workout.value(QStringLiteral("duration")).toDouble(), 2832.0);
    QCOMPARE(workout.value(QStringLiteral("samples")).toArray().size(), 2809);
    QCOMPARE(workout.value(QStringLiteral("segments")).toArray().size(), 4);
    QCOMPARE(
        workout.value(QStringLiteral("device")).toObject().value(QStringLiteral("make")).toString(),
        QStringLiteral("Garmin"));
    // Local time: the test runs 3:30 west of UTC, and the run started at 14:45:08 UTC.
    QCOMPARE(workout.value(QStringLiteral("start")).toString(),
             QStringLiteral("2015-08-15T11:15:08.000"));
    // The first sample's value stored under the key "1".
    QCOMPARE(workout.value(QStringLiteral("samples"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("1"))
                 .toDouble(),
             69.0);
}

void TestWristGps::convertReportsRefusals()
{
    // A file with the .fit extension whose content is refused because its signature does not
    // match.
    const QString notFit = m_dir.filePath(QStringLiteral("renamed.fit"));
    QFile file(notFit);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("0e10000000000000464954210000"));
    file.close();
    QFile original(fixture(QStringLiteral("garmin-fenix-5-run.fit")));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray damaged = original.readAll();
    // The XOR with 0x11 always changes the byte, so the file no longer matches its stored
    // checksum.
    damaged[damaged.size() - 2] = char(damaged.at(damaged.size() - 2) ^ 0x11);
    const QString crcError = m_dir.filePath(QStringLiteral("crc.fit"));
    QFile damagedFile(crcError);
    QVERIFY(damagedFile.open(QIODevice::WriteOnly));
    damagedFile.write(damaged);
    damagedFile.close();

    const Run run = convert({notFit, crcError});
    // The exit code is 1 here: one file is refused and the other has a checksum error.
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.contains(notFit + QStringLiteral(": refused: no \".FIT\" signature")),
             qPrintable(err));
    // "file 1" is the damaged file, the second argument.
    QVERIFY2(err.contains(QStringLiteral("the checksum of file 1 is wrong")), qPrintable(err));
    const QJsonArray files =
        QJsonDocument::fromJson(run.out).object().value(QStringLiteral("files")).toArray();
    // Both inputs get an entry in "files", and the damaged file at index 1 still yields its
    // workout.
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(1).toObject().value(QStringLiteral("workouts")).toArray().size(), 1);
}

QTEST_MAIN(TestWristGps)
#include "tst_wristgps.moc"
