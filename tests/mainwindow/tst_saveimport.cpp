// Saving, uploading, merging and drop import through the real main window, the real sdxbrowse
// plug-in, the test device plug-in, the local web service and a fake AXO application.
#include "AxoDelivery.h"
#include "CMainWindowImpl.h"
#include "CQueueUploadWorker.h"
#include "CSdxWorkout.h"
#include "CUploadProgressDialog.h"
#include "CWorkoutTableModel.h"
#include "FakeAxoReceiver.h"
#include "IBranding.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "PluginLoader.h"
#include "ProgramIdentity.h"
#include "ProgressDlg.h"
#include "SdxParser.h"
#include "SdxTestFiles.h"
#include "SdxWriter.h"
#include "SimWebService.h"
#include "Startup.h"
#include "TestDeviceScript.h"
#include "TestFiles.h"
#include "VLAppContext.h"
#include "WidgetLookup.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testsupport::readFile;
using testsupport::writeFile;

using namespace testsupport;

namespace {
// Drives the real main window end to end: files are dropped onto it, checked rows are saved to
// disk, to the local web service or to a fake AXO receiver, rows are merged, and saved rides are
// recognised again. initTestCase loads the sdxbrowse plug-in and the test device plug-in once, in
// that order. init and cleanup then give each test a fresh fixture and a fresh web service holding
// one account. The helpers write SDX fixtures, simulate drag and drop, and read saved files back
// by their comment. Each test then checks the queue model, the modal boxes the ModalDriver
// recorded and the folders under the data path.
const QString AccountName = QStringLiteral("ann");
const QString AccountPassword = QStringLiteral("pw-ann");
const QString UnitName = QStringLiteral("Testing Unit");
const QString UploadingTitle = QStringLiteral("Uploading");
// The trailing run of 55 spaces is part of the exact text the window shows, so comparisons must
// include it.
const QString ErrorsNote =
    QStringLiteral("\n\nThere were errors while uploading. See details for more information.") +
    QString(55, QLatin1Char(' '));
// Upper bound for any upload run to end; a run that takes longer fails the wait.
constexpr int RunTimeoutMs = 30000;

// Builds a UTC timestamp in a fixed month, so fixtures do not depend on the local time zone.
QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute), Qt::UTC);
}

// One workout of a fixture file: samples carry the given time offsets and a power value.
struct Ride
{
    // Start of the workout; different starts keep rides from counting as the same ride.
    QDateTime start;
    double seconds;
    // A non-empty make adds a device with model "Joule GPS"; the window then puts make and model
    // before the comment, as in "CycleOps Joule GPS Hill repeats".
    QString make; // no device when empty
    QString comment;
    // Each offset becomes one sample whose power is 100 + offset, so the default gives powers 100,
    // 110 and 120.
    QList<float> offsets = {0, 10, 20};
    // An empty sport lets the window fill in its "DefaultSport" setting instead.
    QString sport = QStringLiteral("Bike");
};

bool writeSdx(const QString &path, const QList<Ride> &rides)
{
    // The unique_ptrs keep every workout alive until the writer has run, and written holds the
    // same objects as const pointers in ride order.
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    QList<const CSdxWorkout *> written;
    for (const Ride &ride : rides) {
        auto workout = std::make_unique<CSdxWorkout>();
        workout->setTime(ride.start);
        workout->setDuration(ride.seconds);
        workout->setSportType(ride.sport);
        workout->setComment(ride.comment);
        if (!ride.make.isEmpty())
            workout->setDevice(
                new CSdxDevice(QStringLiteral("7"), ride.make, QStringLiteral("Joule GPS")));
        for (float offset : ride.offsets) {
            CSdxSample sample;
            sample.AddValue(SdxChannel::TimeOffset, offset);
            sample.AddValue(SdxChannel::Power, 100 + offset);
            workout->SamplesAppend(sample);
        }
        written.append(workout.get());
        workouts.push_back(std::move(workout));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           SdxWriter().write(&file, written, QStringLiteral("Logbridge 3.0.93.14"));
}

bool gzipFile(const QString &source, const QString &target)
{
    const QByteArray bytes = readFile(source);
    // An empty or unreadable source counts as a failure, so no empty .gz file is written.
    return !bytes.isEmpty() && writeFile(target, SdxTestFiles::gzip(bytes));
}

// The workout files of a folder by their workouts' comments (one workout a file).
QMap<QString, QString> filesByComment(const QString &folder)
{
    // Files that cannot be opened, cannot be parsed or hold other than one workout are skipped. A
    // second file with the same comment replaces the first in the map.
    QMap<QString, QString> files;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("*.sdx")}, QDir::Files);
    for (const QFileInfo &entry : entries) {
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        SdxParser parser(&file);
        if (parser.parse() && parser.document().WorkoutCount() == 1)
            files.insert(parser.document().WorkoutAt(0)->comment(), entry.absoluteFilePath());
    }
    return files;
}

// Drags files onto the window and drops them there when the window takes the drag.
bool dragAndDrop(CMainWindowImpl &window, const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    QMimeData data;
    data.setUrls(urls);
    // The drop is sent only after the window accepts the drag-enter, as in a real drag. A refused
    // enter returns false and no drop is attempted.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // The result is whether the window accepted the drop event itself, not whether any rows
    // arrived.
    return drop.isAccepted();
}
} // namespace

// Each slot is one scenario; the data slots feed row tables into their tests.
class TestSaveImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dropImport_data();
    void dropImport();
    void dropOfAFileTwoKindsAccept();
    void dropWithoutAnAccountIsRefused();

    void confirmation_data();
    void confirmation();
    void savesEachDestination();
    void uploadOutcomes_data();
    void uploadOutcomes();
    void uploadQueuedFilesFollowsTheCount();
    void uploadsWaitingFilesAtStartUp();
    void accountWithoutPasswordSavesToDiskAndIsNamedOnce();
    void rowsTheRunCannotFileComeBack();
    void saveWithoutAQueuedFolderChangesNothing();
    void finishDuringADownloadIsReportedAfterIt();

    void mergeTwoCheckedRows();
    void savedRidesAreKnownAgain();

private:
    QString dataPath(const QString &relative = QString()) const
    {
        return m_fixture.dataPath(relative);
    }
    QString homePath(const QString &name) const { return m_fixture.home().filePath(name); }
    ModalDriver &driver() { return m_fixture.driver(); }
    // Scripted behaviour of the test device plug-in; init resets it, and tests set workouts, hooks
    // and accept flags on it.
    TestDeviceScript &script() { return m_control->script(); }
    // The data folder with its database and one account, as an earlier start left them; the
    // account "unknown" is what a first start without credentials leaves.
    void prepareDataFolder(const QString &account = AccountName,
                           const QString &password = AccountPassword);
    // The table model of the queue view, where dropped and downloaded rows appear.
    QAbstractItemModel *queue(const CMainWindowImpl &window) const
    {
        return child<QTableView>(window, "tvQueued")->model();
    }
    // Drops an SDX file of the given rides; false when the rows did not arrive.
    bool dropRides(CMainWindowImpl &window, const QList<Ride> &rides, const QString &name);
    // Saves the checked rows and waits until the run has ended and been reported.
    bool saveAndWait(CMainWindowImpl &window);

    // Owns the plug-ins, the data folder, the application context and the ModalDriver that answers
    // and records modal boxes.
    MainWindowFixture m_fixture;
    // Recreated in each init, so recorded uploads, requests and faults start empty in every test.
    std::unique_ptr<SimWebService> m_service;
    // Becomes TMPDIR for the whole run.
    QTemporaryDir m_temp;
    // Becomes XDG_RUNTIME_DIR, the folder where copies handed to the AXO receiver are expected.
    QTemporaryDir m_runtime;
    // Control interface of the test device plug-in, the second in the load list; it is not owned
    // here.
    ITestDeviceControl *m_control = nullptr;
};

void TestSaveImport::initTestCase()
{
    ProgramIdentity::apply();
    // Copies handed to the AXO application and inflated drops go here, not to the real /tmp.
    QVERIFY(m_temp.isValid());
    // Both variables are set before any window exists, so every later path lookup sees them.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    QString error;
    QVERIFY2(
        m_fixture.loadPlugins({QStringLiteral("sdxbrowse.so"),
                               QStringLiteral(LOGBRIDGE_MAINWINDOW_PLUGIN_DIR "/testdevice.so")},
                              &error),
        qPrintable(error));
    // Index 1 matches the order of the list passed to loadPlugins.
    m_control = qobject_cast<ITestDeviceControl *>(m_fixture.plugin(1));
    QVERIFY(m_control);
}

void TestSaveImport::init()
{
    // startTest comes first, so the settings written below go into this test's settings rather
    // than a previous test's.
    QVERIFY(m_fixture.startTest());
    QSettings settings;
    m_service = std::make_unique<SimWebService>();
    m_service->addAccount(AccountName, AccountPassword);
    QVERIFY(m_service->start());
    // Points the window at the local service, over plain HTTP as "network/usessl" is false.
    settings.setValue(QStringLiteral("network/host"), m_service->hostAndPort());
    settings.setValue(QStringLiteral("network/usessl"), false);
    // Clears calls, workouts, hooks and flags left by the previous test.
    script() = TestDeviceScript();
}

void TestSaveImport::cleanup()
{
    // The fixture ends before the service is destroyed.
    m_fixture.endTest();
    m_service.reset();
}

void TestSaveImport::prepareDataFolder(const QString &account, const QString &password)
{
    // The account and password become the one stored account; an empty password is kept as empty.
    QVERIFY(m_fixture.prepareDataFolder({{account, password}}));
}

bool TestSaveImport::dropRides(CMainWindowImpl &window, const QList<Ride> &rides,
                               const QString &name)
{
    // Counted before the drop, so the result is true only when exactly rides.size() rows were
    // added. A drop whose rows are skipped as duplicates therefore returns false.
    const int before = queue(window)->rowCount();
    const QString path = homePath(name);
    return writeSdx(path, rides) && dragAndDrop(window, {path}) &&
           queue(window)->rowCount() == before + rides.size();
}

bool TestSaveImport::saveAndWait(CMainWindowImpl &window)
{
    auto *save = child<QPushButton>(window, "btnSave");
    // A disabled Save button means no run can start, so no wait is attempted.
    if (!save->isEnabled())
        return false;
    save->click();
    // Returns true at once when no run started, for example when only disk destinations were
    // chosen; otherwise it waits up to RunTimeoutMs.
    return QTest::qWaitFor([&window] { return !window.isUploading(); }, RunTimeoutMs);
}

// "boxes" holds the recorded modal boxes as "title|text". "comments" lists the queue rows in
// order, with the device ride's comment prefixed by make and model.
void TestSaveImport::dropImport_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("comments");
    QTest::addColumn<QStringList>("boxes");

    const QStringList both = {QStringLiteral("Easy spin"),
                              QStringLiteral("CycleOps Joule GPS Hill repeats")};
    const QString failed = QStringLiteral(
        "Import error|1 of 1 dropped files could not be imported. See details for more "
        "information.");
    // The source has the device-less ride first, so "Easy spin" is row 0.
    QTest::newRow("plain") << QStringList{QStringLiteral("rides.sdx")} << true << both
                           << QStringList();
    QTest::newRow("gzip") << QStringList{QStringLiteral("rides.sdx.gz")} << true << both
                          << QStringList();
    QTest::newRow("gzip, upper case")
        << QStringList{QStringLiteral("RIDES.SDX.GZ")} << true << both << QStringList();
    QTest::newRow("unclaimed suffix")
        << QStringList{QStringLiteral("notes.txt")} << false << QStringList() << QStringList();
    // One file that no plug-in claims refuses the whole drag, so the claimed file is not imported
    // either.
    QTest::newRow("one unclaimed file refuses the drag")
        << QStringList{QStringLiteral("rides.sdx"), QStringLiteral("notes.txt")} << false
        << QStringList() << QStringList();
    // A broken or empty file is still accepted at drag time; the failure is reported afterwards in
    // an "Import error" box.
    QTest::newRow("corrupt gzip") << QStringList{QStringLiteral("broken.sdx.gz")} << true
                                  << QStringList() << QStringList{failed};
    QTest::newRow("no sdx inside") << QStringList{QStringLiteral("garbage.sdx")} << true
                                   << QStringList() << QStringList{failed};
}

void TestSaveImport::dropImport()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, comments);
    // The sport-less ride takes "Swim" from DefaultSport, and "SaveTo" 0 sets each new row's
    // destination to 0.
    QSettings().setValue(QStringLiteral("DefaultSport"), QStringLiteral("Swim"));
    QSettings().setValue(QStringLiteral("SaveTo"), 0);

    // One ride with a device and one without; the second has no sport.
    const QString rides = homePath(QStringLiteral("source.sdx"));
    Ride named{utc(3, 7), 3600, QStringLiteral("CycleOps"), QStringLiteral("Hill repeats")};
    Ride unnamed{utc(2, 7), 1800, QString(), QStringLiteral("Easy spin")};
    unnamed.sport.clear();
    QVERIFY(writeSdx(rides, {unnamed, named}));
    QStringList paths;
    for (const QString &name : qAsConst(files)) {
        const QString path = homePath(name);
        if (name == QLatin1String("broken.sdx.gz"))
            QVERIFY(writeFile(path, QByteArray("\x1f\x8b\x08\x00 this is not deflate data", 30)));
        else if (name == QLatin1String("garbage.sdx"))
            QVERIFY(writeFile(path, "<?xml version=\"1.0\"?><nothing/>"));
        else if (name.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive))
            QVERIFY(gzipFile(rides, path));
        else if (name != QLatin1String("rides.sdx"))
            QVERIFY(writeFile(path, "some notes\n"));
        else
            QVERIFY(QFile::copy(rides, path));
        // Every row of the table writes its files into the home folder, so paths follow the order
        // of files.
        paths.append(path);
    }

    // The account "unknown" without a password is current, so every row is filed under it.
    prepareDataFolder(QStringLiteral("unknown"), QString());
    CMainWindowImpl window;
    // QTEST compares the result against the row's "accepted" column.
    QTEST(dragAndDrop(window, paths), "accepted");
    QTEST(driver().titlesAndTexts(), "boxes");
    QAbstractItemModel *rows = queue(window);
    QStringList seen;
    for (int row = 0; row < rows->rowCount(); ++row) {
        seen.append(rows->index(row, CWorkoutTableModel::ColumnComment).data().toString());
        QCOMPARE(rows->index(row, CWorkoutTableModel::ColumnUsername).data().toString(),
                 QStringLiteral("unknown"));
        QCOMPARE(rows->index(row, CWorkoutTableModel::ColumnSelected).data(Qt::CheckStateRole),
                 QVariant(int(Qt::Checked)));
        QCOMPARE(rows->index(row, CWorkoutTableModel::ColumnSaveTo)
                     .data(CWorkoutTableModel::SaveDestinationRole)
                     .toInt(),
                 0);
    }
    // A workout without a device keeps its comment as it was, with no leading space.
    QCOMPARE(seen, comments);
    // Row 0 is the device-less ride, so it took the default sport; row 1 kept its own "Bike".
    if (!comments.isEmpty()) {
        QCOMPARE(rows->index(0, CWorkoutTableModel::ColumnSport).data().toString(),
                 QStringLiteral("Swim"));
        QCOMPARE(rows->index(1, CWorkoutTableModel::ColumnSport).data().toString(),
                 QStringLiteral("Bike"));
        QVERIFY(child<QPushButton>(window, "btnSave")->isEnabled());
    }
    // The device combo stays usable after an import, and no progress dialog is left behind.
    QVERIFY(child<QComboBox>(window, "cbDevice")->isEnabled());
    QVERIFY(window.findChildren<ProgressDlg *>().isEmpty());
    // Any failure box carries non-empty details.
    if (!driver().boxes.isEmpty())
        QVERIFY(!driver().boxes.first().details.isEmpty());
}

void TestSaveImport::dropOfAFileTwoKindsAccept()
{
    // Both kinds of the test plug-in import ".tdx"; the first that accepts is the only one.
    const QString path = homePath(QStringLiteral("unit.tdx"));
    QVERIFY(writeFile(path, "from the unit\n"));
    prepareDataFolder(QStringLiteral("unknown"), QString());
    CMainWindowImpl window;
    QVERIFY(dragAndDrop(window, {path}));
    // Only the first claimant's import runs while it accepts.
    QCOMPARE(script().calls, QStringList{QStringLiteral("import 41")});
    QCOMPARE(queue(window)->rowCount(), 1);
    // The test workout has an empty device name: its comment gets nothing in front.
    QCOMPARE(queue(window)->index(0, CWorkoutTableModel::ColumnComment).data().toString(),
             QStringLiteral("from the unit"));

    // When the first refuses, the next claimant gets the file.
    script().calls.clear();
    // With importAccepts false, the first claimant refuses and the drop falls through to the
    // second claimant. A single row arrives, and only one workout stays alive, so the refused
    // attempt leaves none behind.
    script().importAccepts = false;
    QVERIFY(dragAndDrop(window, {path}));
    QCOMPARE(script().calls,
             (QStringList{QStringLiteral("import 41"), QStringLiteral("import 42")}));
    QCOMPARE(queue(window)->rowCount(), 1);
    QCOMPARE(script().liveWorkouts, 1);
}

void TestSaveImport::dropWithoutAnAccountIsRefused()
{
    // A stored user index past the last account leaves "Add/Edit..." current.
    prepareDataFolder();
    // Only one account exists, so the stored user index "3" lies past the last entry.
    m_fixture.context().database().saveSettings(QStringLiteral("MAIN"),
                                                {{QStringLiteral("user"), QStringLiteral("3")}});
    const QString path = homePath(QStringLiteral("unit.tdx"));
    QVERIFY(writeFile(path, "from the unit\n"));
    CMainWindowImpl window;
    QCOMPARE(child<QComboBox>(window, "cbUser")->currentText(), QStringLiteral("Add/Edit..."));
    // With no account chosen, the drop is refused before any plug-in is asked to import, and the
    // window explains why in a box.
    QVERIFY(!dragAndDrop(window, {path}));
    QCOMPARE(driver().titlesAndTexts(),
             QStringList{QStringLiteral(
                 "No account|Please choose an account from the dropdown on the toolbar, or add "
                 "one with \"Add/Edit...\".")});
    QVERIFY(script().calls.isEmpty());
    QCOMPARE(queue(window)->rowCount(), 0);

    // With an account chosen the same drop is taken.
    auto *user = child<QComboBox>(window, "cbUser");
    // Choosing the account makes the same file acceptable, and the row is filed under that
    // account.
    user->setCurrentIndex(user->findText(AccountName));
    QCOMPARE(user->currentText(), AccountName);
    QVERIFY(dragAndDrop(window, {path}));
    QCOMPARE(queue(window)->rowCount(), 1);
    QCOMPARE(queue(window)->index(0, CWorkoutTableModel::ColumnUsername).data().toString(),
             AccountName);
}

void TestSaveImport::confirmation_data()
{
    // "setting" is the stored ConfirmFileUpload value, with an invalid QVariant meaning unset.
    // "tick" answers the box's check box, and "settingAfter" is the value expected after the save.
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QVariant>("settingAfter");

    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    // Only a stored true asks. Answering Yes with the box ticked stores false, so later saves do
    // not ask; No leaves the row queued and nothing saved.
    QTest::newRow("unset asks nothing")
        << QVariant() << yes << false << false << true << QVariant();
    QTest::newRow("off asks nothing")
        << QVariant(false) << yes << false << false << true << QVariant(false);
    QTest::newRow("No keeps the rows")
        << QVariant(true) << no << true << true << false << QVariant(true);
    QTest::newRow("Yes, ask again")
        << QVariant(true) << yes << false << true << true << QVariant(true);
    QTest::newRow("Yes, don't ask again")
        << QVariant(true) << yes << true << true << true << QVariant(false);
}

void TestSaveImport::confirmation()
{
    QFETCH(QVariant, setting);
    QFETCH(int, answer);
    QFETCH(bool, tick);
    QFETCH(bool, saved);
    QFETCH(QVariant, settingAfter);
    const QString key = QStringLiteral("ConfirmFileUpload");
    if (setting.isValid())
        QSettings().setValue(key, setting);
    // Destination 0 saves to disk, so no upload is involved.
    QSettings().setValue(QStringLiteral("SaveTo"), 0);
    prepareDataFolder();

    CMainWindowImpl window;
    QVERIFY(dropRides(window, {{utc(4, 6), 600, QString(), QStringLiteral("Commute")}},
                      QStringLiteral("one.sdx")));
    // The answer and the tick are queued before the click, because the box is modal and the
    // ModalDriver answers it as it opens.
    driver().answerNext(QMessageBox::StandardButton(answer));
    if (tick)
        driver().tickNextCheckBox();
    QVERIFY(saveAndWait(window));

    QFETCH(bool, asked);
    QCOMPARE(driver().boxes.size(), asked ? 1 : 0);
    if (asked) {
        const ModalDriver::Box box = driver().boxes.first();
        QCOMPARE(box.title, QStringLiteral("Confirm"));
        QCOMPARE(box.text,
                 QStringLiteral("Save the selected files?\n\nWarning: Bulk uploading of workouts "
                                "will not overwrite\nexisting workouts and duplicates may be "
                                "created.\n"));
        QCOMPARE(box.checkBox, QStringLiteral("Don't show this dialog again"));
    }
    // A saved row leaves the queue, and its file lands under saved/ann.
    QCOMPARE(queue(window)->rowCount(), saved ? 0 : 1);
    QCOMPARE(filesByComment(dataPath(QStringLiteral("saved/ann"))).keys(),
             saved ? QStringList{QStringLiteral("Commute")} : QStringList());
    QCOMPARE(QSettings().value(key), settingAfter);
    // The download button is usable again once the save has ended.
    QVERIFY(child<QPushButton>(window, "btnDeviceDownload")->isEnabled());
}

void TestSaveImport::savesEachDestination()
{
    prepareDataFolder();
    // The path makes launching the AXO 4 application succeed at once, while FakeAxoReceiver stands
    // in for its receiving end.
    QSettings().setValue(QStringLiteral("AppPaths/AXO4.exe"), QStringLiteral("/bin/true"));
    FakeAxoReceiver axo(3);
    QVERIFY(axo.start());

    CMainWindowImpl window;
    QCOMPARE(child<QComboBox>(window, "cbUser")->currentText(), AccountName);
    QVERIFY(dropRides(window,
                      {{utc(1, 6), 600, QString(), QStringLiteral("to disk")},
                       {utc(1, 7), 700, QString(), QStringLiteral("to the web")},
                       {utc(1, 8), 800, QString(), QStringLiteral("to AXO 4")},
                       {utc(1, 9), 900, QString(), QStringLiteral("stays")}},
                      QStringLiteral("four.sdx")));
    QAbstractItemModel *rows = queue(window);
    // Rows 0, 1 and 2 get destinations 0, 1 and 3, which go to disk, the web and AXO 4 as their
    // comments name them. Row 3 is unchecked and so is not saved.
    const QList<int> destinations = {0, 1, 3};
    for (int row = 0; row < 3; ++row)
        rows->setData(rows->index(row, CWorkoutTableModel::ColumnSaveTo), destinations.at(row));
    rows->setData(rows->index(3, CWorkoutTableModel::ColumnSelected), Qt::Unchecked,
                  Qt::CheckStateRole);
    QVERIFY(saveAndWait(window));

    // The summary counts only files that went through the queued folder, here the single web
    // upload; disk and AXO rows are not counted.
    QCOMPARE(
        driver().titlesAndTexts(),
        QStringList{UploadingTitle + QStringLiteral("|Finished saving 1 of 1 queued workouts.")});
    QCOMPARE(driver().boxes.first().details, QString());
    // The unchecked row stays; the others left the queue.
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->index(0, CWorkoutTableModel::ColumnComment).data().toString(),
             QStringLiteral("stays"));

    // Disk and AXO files go to "saved" at once, the web file after its upload.
    const QMap<QString, QString> saved = filesByComment(dataPath(QStringLiteral("saved/ann")));
    QCOMPARE(saved.keys(), (QStringList{QStringLiteral("to AXO 4"), QStringLiteral("to disk"),
                                        QStringLiteral("to the web")}));
    QVERIFY(QDir(dataPath(QStringLiteral("queued/ann"))).isEmpty());
    // The service received one upload under the account, as valid gzip whose inflated bytes equal
    // the saved file.
    QCOMPARE(m_service->uploads().size(), 1);
    const SimWebService::Upload upload = m_service->uploads().first();
    QCOMPARE(upload.user, AccountName);
    QVERIFY(upload.validGzip);
    QCOMPARE(upload.inflated, readFile(saved.value(QStringLiteral("to the web"))));

    // The AXO 4 file reached the application as a copy in the user's runtime folder.
    QTRY_COMPARE(axo.texts().size(), 1);
    const QString copy = QString::fromLocal8Bit(axo.texts().first());
    QCOMPARE(QFileInfo(copy).absolutePath(), AxoDelivery::copyFolder());
    QVERIFY(copy.startsWith(m_runtime.path() + QLatin1Char('/')));
    QCOMPARE(readFile(copy), readFile(saved.value(QStringLiteral("to AXO 4"))));

    QVERIFY(child<QComboBox>(window, "cbDevice")->isEnabled());
    // With nothing left in the queued folder, the upload-queued action is disabled and the count
    // label is empty.
    QVERIFY(!child<QAction>(window, "actionUpload_Queued_Files")->isEnabled());
    // Save is disabled only because the remaining row is unchecked; ticking it enables Save again.
    QVERIFY(!child<QPushButton>(window, "btnSave")->isEnabled());
    rows->setData(rows->index(0, CWorkoutTableModel::ColumnSelected), Qt::Checked,
                  Qt::CheckStateRole);
    QVERIFY(child<QPushButton>(window, "btnSave")->isEnabled());
    QCOMPARE(child<QLabel>(window, "lblQueuedFiles")->text(), QString());
}

void TestSaveImport::uploadOutcomes_data()
{
    // Fault values select how the service answers log-in and import. "folder" is where the file
    // ends up, and "details" is the expected start of the box's details, with %1 standing for the
    // file's queued path.
    QTest::addColumn<int>("authenticateFault");
    QTest::addColumn<int>("importFault");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");

    const int none = int(SimWebService::Fault::None);
    const QString accepted = QStringLiteral("Finished saving 1 of 1 queued workouts.");
    const QString refused = QStringLiteral("Finished saving 0 of 1 queued workouts.") + ErrorsNote;
    QTest::newRow("accepted") << none << none << QStringLiteral("saved") << accepted << QString();
    // A rejected import still moves the file to "saved", and the details name its queued path.
    // Faults, dropped connections and a refused log-in keep the file in "queued" and count 0 of 1.
    QTest::newRow("answered false")
        << none << int(SimWebService::Fault::Reject) << QStringLiteral("saved") << refused
        << QStringLiteral("Error uploading workout: the web service rejected %1; it was not "
                          "uploaded and is kept in ");
    QTest::newRow("fault") << none << int(SimWebService::Fault::SoapFault)
                           << QStringLiteral("queued") << refused
                           << QStringLiteral("Error uploading workout: ");
    QTest::newRow("connection closed")
        << none << int(SimWebService::Fault::CloseConnection) << QStringLiteral("queued") << refused
        << QStringLiteral("Error uploading workout: ");
    QTest::newRow("log-in refused")
        << int(SimWebService::Fault::Reject) << none << QStringLiteral("queued") << refused
        << QStringLiteral("Error: ");
}

void TestSaveImport::uploadOutcomes()
{
    QFETCH(int, authenticateFault);
    QFETCH(int, importFault);
    QFETCH(QString, folder);
    QFETCH(QString, text);
    QFETCH(QString, details);
    m_service->setAuthenticateFault(SimWebService::Fault(authenticateFault));
    m_service->setImportFault(SimWebService::Fault(importFault));
    prepareDataFolder();

    CMainWindowImpl window;
    QVERIFY(dropRides(window, {{utc(5, 6), 1200, QString(), QStringLiteral("tempo")}},
                      QStringLiteral("tempo.sdx")));
    QVERIFY(saveAndWait(window));

    // The file is where the service's answer put it: "saved" once answered, else still queued.
    const QMap<QString, QString> files = filesByComment(dataPath(folder + QStringLiteral("/ann")));
    QCOMPARE(files.keys(), QStringList{QStringLiteral("tempo")});
    QCOMPARE(driver().boxes.size(), 1);
    QCOMPARE(driver().boxes.first().title, UploadingTitle);
    QCOMPARE(driver().boxes.first().text, text);
    // Runs without details end with an information box; runs with errors show a warning.
    QCOMPARE(driver().boxes.first().icon,
             details.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
    const QString queuedPath = QDir::toNativeSeparators(dataPath(QStringLiteral("queued/ann/")) +
                                                        QFileInfo(files.first()).fileName());
    // Only the rejection text holds %1, filled with the native-separator path the file had in the
    // queued folder.
    const QString expected =
        details.contains(QLatin1String("%1")) ? details.arg(queuedPath) : details;
    QVERIFY2(driver().boxes.first().details.startsWith(expected),
             qPrintable(driver().boxes.first().details));
    QCOMPARE(driver().boxes.first().details.isEmpty(), details.isEmpty());

    // A file left in "queued" enables the upload-queued action and shows its count in the label.
    const bool waits = folder == QLatin1String("queued");
    QCOMPARE(child<QAction>(window, "actionUpload_Queued_Files")->isEnabled(), waits);
    QCOMPARE(child<QLabel>(window, "lblQueuedFiles")->text(),
             waits ? QStringLiteral("Queued files: 1") : QString());
    QCOMPARE(queue(window)->rowCount(), 0);
}

void TestSaveImport::uploadQueuedFilesFollowsTheCount()
{
    prepareDataFolder();
    // Every import fails, so both files stay queued and the count label shows 2.
    m_service->setImportFault(SimWebService::Fault::SoapFault);
    CMainWindowImpl window;
    auto *upload = child<QAction>(window, "actionUpload_Queued_Files");
    QVERIFY(!upload->isEnabled());
    QVERIFY(dropRides(window,
                      {{utc(6, 6), 600, QString(), QStringLiteral("a")},
                       {utc(6, 7), 600, QString(), QStringLiteral("b")}},
                      QStringLiteral("two.sdx")));
    QVERIFY(saveAndWait(window));
    QVERIFY(upload->isEnabled());
    QCOMPARE(child<QLabel>(window, "lblQueuedFiles")->text(), QStringLiteral("Queued files: 2"));

    // The service is back: the menu entry sends what waits, and nothing is left.
    m_service->setImportFault(SimWebService::Fault::None);
    driver().boxes.clear();
    // The action starts a run at once, without a confirmation box.
    upload->trigger();
    QVERIFY(window.isUploading());
    // A second request while the run goes on is ignored.
    upload->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), RunTimeoutMs);
    QCOMPARE(
        driver().titlesAndTexts(),
        QStringList{UploadingTitle + QStringLiteral("|Finished saving 2 of 2 queued workouts.")});
    QCOMPARE(filesByComment(dataPath(QStringLiteral("saved/ann"))).size(), 2);
    QVERIFY(!upload->isEnabled());
    QCOMPARE(child<QLabel>(window, "lblQueuedFiles")->text(), QString());
}

void TestSaveImport::uploadsWaitingFilesAtStartUp()
{
    // Without waiting files, a new window starts no upload run.
    prepareDataFolder();
    {
        // Nothing waits: no run starts.
        CMainWindowImpl window;
        QVERIFY(!window.isUploading());
    }
    // The folder is "ANN" while the account is "ann". The upload still goes under the account, and
    // the file moves to saved/ANN with its bytes unchanged.
    const QString waiting = dataPath(QStringLiteral("queued/ANN/left.sdx"));
    QVERIFY(QDir().mkpath(QFileInfo(waiting).path()));
    QVERIFY(writeSdx(waiting, {{utc(7, 6), 600, QString(), QStringLiteral("left over")}}));
    const QByteArray bytes = readFile(waiting);

    CMainWindowImpl window;
    // A waiting file makes the constructor start an upload run before the window is used.
    QVERIFY(window.isUploading());
    QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), RunTimeoutMs);
    QCOMPARE(
        driver().titlesAndTexts(),
        QStringList{UploadingTitle + QStringLiteral("|Finished saving 1 of 1 queued workouts.")});
    QCOMPARE(m_service->uploads().size(), 1);
    QCOMPARE(m_service->uploads().first().user, AccountName);
    QCOMPARE(m_service->uploads().first().inflated, bytes);
    QCOMPARE(readFile(dataPath(QStringLiteral("saved/ANN/left.sdx"))), bytes);
    QVERIFY(!QFile::exists(waiting));
}

void TestSaveImport::accountWithoutPasswordSavesToDiskAndIsNamedOnce()
{
    // What a first start without credentials leaves: the account "unknown" without a password,
    // "SaveTo" unset (the web), and a ride queued for the web before.
    prepareDataFolder(QStringLiteral("unknown"), QString());
    const QString waiting = dataPath(QStringLiteral("queued/unknown/left.sdx"));
    QVERIFY(QDir().mkpath(QFileInfo(waiting).path()));
    QVERIFY(writeSdx(waiting, {{utc(9, 6), 600, QString(), QStringLiteral("left over")}}));

    CMainWindowImpl window;
    QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), RunTimeoutMs);
    // Told by name, with what to do, as no failure.
    QCOMPARE(driver().titlesAndTexts(),
             QStringList{UploadingTitle +
                         QStringLiteral("|Finished saving 0 of 0 queued workouts.\n\nThe workouts "
                                        "of unknown wait in the queue because the account has no "
                                        "password. To upload them, add its password under Edit "
                                        "Login Accounts.")});
    // The information icon marks this as no failure, although nothing was uploaded.
    QCOMPARE(driver().boxes.first().icon, QMessageBox::Information);
    QVERIFY(m_service->requests().isEmpty());

    // New rides of this account go to Disk; saving them says nothing more about the account.
    driver().boxes.clear();
    QVERIFY(dropRides(window, {{utc(9, 7), 600, QString(), QStringLiteral("new ride")}},
                      QStringLiteral("new.sdx")));
    // New rows of an account without a password default to destination 0, which saves to disk.
    QCOMPARE(queue(window)
                 ->index(0, CWorkoutTableModel::ColumnSaveTo)
                 .data(CWorkoutTableModel::SaveDestinationRole),
             QVariant(0));
    QVERIFY(saveAndWait(window));
    // A disk-only save shows no box and does not mention the account again.
    QCOMPARE(driver().titlesAndTexts(), QStringList());
    QCOMPARE(filesByComment(dataPath(QStringLiteral("saved/unknown"))).keys(),
             QStringList{QStringLiteral("new ride")});
    // The earlier queued file stays untouched in place.
    QCOMPARE(readFile(waiting).isEmpty(), false);
}

void TestSaveImport::rowsTheRunCannotFileComeBack()
{
    // The test device's workouts cannot be written; one row has no known destination.
    QSettings().setValue(QStringLiteral("SaveTo"), 0);
    ScriptedWorkoutSpec first;
    first.comment = QStringLiteral("first");
    ScriptedWorkoutSpec second;
    second.comment = QStringLiteral("second");
    script().workouts = {first, second};
    prepareDataFolder(QStringLiteral("unknown"), QString());
    CMainWindowImpl window;
    auto *device = child<QComboBox>(window, "cbDevice");
    device->setCurrentIndex(device->findText(UnitName));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QAbstractItemModel *rows = queue(window);
    QCOMPARE(rows->rowCount(), 2);
    // Destination 7 is not one of the destinations used above, so this row has no known place to
    // go.
    rows->setData(rows->index(1, CWorkoutTableModel::ColumnSaveTo), 7);

    QVERIFY(saveAndWait(window));
    // The unwritable row is reported even though no file reached the queue.
    QCOMPARE(driver().boxes.size(), 1);
    QCOMPARE(driver().boxes.first().text,
             QStringLiteral("Finished saving 0 of 0 queued workouts.") + ErrorsNote);
    QVERIFY2(driver().boxes.first().details.startsWith(
                 QStringLiteral("Error saving workout of unknown: cannot write into ")),
             qPrintable(driver().boxes.first().details));
    QCOMPARE(driver().boxes.first().details.count(QLatin1Char('\n')), 0);

    // Both rows are back, checked, under their account, and nothing was freed.
    QCOMPARE(rows->rowCount(), 2);
    QStringList comments;
    for (int row = 0; row < 2; ++row) {
        comments.append(rows->index(row, CWorkoutTableModel::ColumnComment).data().toString());
        QCOMPARE(rows->index(row, CWorkoutTableModel::ColumnSelected).data(Qt::CheckStateRole),
                 QVariant(int(Qt::Checked)));
        QCOMPARE(rows->index(row, CWorkoutTableModel::ColumnUsername).data().toString(),
                 QStringLiteral("unknown"));
    }
    comments.sort();
    QCOMPARE(comments, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // Both device workouts are still alive, so returning rows to the queue freed nothing.
    QCOMPARE(script().liveWorkouts, 2);
    QVERIFY(child<QPushButton>(window, "btnSave")->isEnabled());
}

void TestSaveImport::saveWithoutAQueuedFolderChangesNothing()
{
    prepareDataFolder(QStringLiteral("unknown"), QString());
    CMainWindowImpl window;
    // Replacing the queued folder with a plain file makes the queued path unusable. Save then
    // fails up front with a "Save error" box, starts no run, and leaves the row queued and "saved"
    // empty.
    QVERIFY(QDir(dataPath(QStringLiteral("queued"))).removeRecursively());
    QVERIFY(writeFile(dataPath(QStringLiteral("queued")), "a file where the folder belongs"));
    QVERIFY(dropRides(window, {{utc(8, 6), 600, QString(), QStringLiteral("kept")}},
                      QStringLiteral("kept.sdx")));
    child<QPushButton>(window, "btnSave")->click();
    QVERIFY(!window.isUploading());
    QCOMPARE(driver().boxes.size(), 1);
    QCOMPARE(driver().boxes.first().title, QStringLiteral("Save error"));
    QCOMPARE(queue(window)->rowCount(), 1);
    QVERIFY(child<QPushButton>(window, "btnSave")->isEnabled());
    QVERIFY(child<QComboBox>(window, "cbDevice")->isEnabled());
    QVERIFY(QDir(dataPath(QStringLiteral("saved"))).isEmpty());
}

void TestSaveImport::finishDuringADownloadIsReportedAfterIt()
{
    // A start-up run whose dialog the user cancels during a slow log-in: the call still ends
    // before the run does, and by then a download is going on.
    prepareDataFolder();
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("queued/ann"))));
    QVERIFY(writeSdx(dataPath(QStringLiteral("queued/ann/slow.sdx")),
                     {{utc(9, 6), 600, QString(), QStringLiteral("slow")}}));
    // The log-in answer is delayed by 1500 ms, so the run is still waiting on it when the user
    // cancels.
    m_service->setSlowDelay(1500);
    m_service->setAuthenticateFault(SimWebService::Fault::SlowAnswer);
    // Cancelled only once the service holds the log-in: a cancel that comes first stops the run
    // before it logs in, which is another case.
    driver().otherDialog = [this](QWidget *dialog) {
        auto *progress = qobject_cast<CUploadProgressDialog *>(dialog);
        if (!progress || m_service->requests().isEmpty())
            return false;
        progress->findChild<QPushButton *>()->click();
        return true;
    };
    // One scripted workout, so the later download adds exactly one row.
    script().workouts = {ScriptedWorkoutSpec()};
    int boxesDuringDownload = -1;
    CMainWindowImpl window;
    script().during = [&] {
        // QPointer reads null if the worker has been deleted, so the wait also ends then.
        // boxesDuringDownload records how many boxes were shown while the download was running.
        const QPointer<CQueueUploadWorker> worker = window.findChild<CQueueUploadWorker *>();
        QTRY_VERIFY_WITH_TIMEOUT(!worker || !worker->isRunning(), RunTimeoutMs);
        QTest::qWait(100);
        boxesDuringDownload = driver().boxes.size();
    };
    // Waits until the cancelled run has released the UI, its dialog is hidden and exactly the one
    // log-in request has arrived, before starting the download.
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(window, "btnDeviceDownload")->isEnabled() &&
                                 !window.findChild<CUploadProgressDialog *>()->isVisible() &&
                                 m_service->requests().size() == 1,
                             RunTimeoutMs);
    auto *device = child<QComboBox>(window, "cbDevice");
    device->setCurrentIndex(device->findText(UnitName));
    child<QPushButton>(window, "btnDeviceDownload")->click();

    // The summary box was held back during the download and shown after it: 0 of 1, with the file
    // still queued.
    QCOMPARE(boxesDuringDownload, 0);
    QCOMPARE(
        driver().titlesAndTexts(),
        QStringList{UploadingTitle + QStringLiteral("|Finished saving 0 of 1 queued workouts.")});
    QVERIFY(QFile::exists(dataPath(QStringLiteral("queued/ann/slow.sdx"))));
    QVERIFY(!window.isUploading());
    QCOMPARE(queue(window)->rowCount(), 1);
    QVERIFY(child<QPushButton>(window, "btnSave")->isEnabled());
}

void TestSaveImport::mergeTwoCheckedRows()
{
    QSettings().setValue(QStringLiteral("SaveTo"), 0);
    prepareDataFolder();
    CMainWindowImpl window;
    // The merge action is enabled only while two rows are checked.
    auto *merge = child<QAction>(window, "actionMerge");
    QVERIFY(dropRides(window,
                      {{utc(10, 6), 40, QStringLiteral("CycleOps"), QStringLiteral("part one")},
                       {utc(10, 6, 1), 30, QString(), QStringLiteral("part two"), {0, 15}},
                       {utc(10, 9), 600, QString(), QStringLiteral("other ride")}},
                      QStringLiteral("parts.sdx")));
    QAbstractItemModel *rows = queue(window);
    const auto check = [rows](int row, bool on) {
        rows->setData(rows->index(row, CWorkoutTableModel::ColumnSelected),
                      on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    };
    check(1, false);
    check(2, false);
    QVERIFY(!merge->isEnabled());
    // Called directly with only row 0 checked, the merge does nothing and adds no row.
    window.onActionMerge();
    QCOMPARE(rows->rowCount(), 3);

    check(1, true);
    QVERIFY(merge->isEnabled());
    merge->trigger();
    // The merged ride is appended as row 3; the parts stay in the queue.
    QCOMPARE(rows->rowCount(), 4);
    const auto cell = [rows](int column) {
        return rows->index(3, column).data();
    };
    QCOMPARE(cell(CWorkoutTableModel::ColumnComment).toString(),
             QStringLiteral("Merged Workout - CycleOps Joule GPS part one"));
    QCOMPARE(cell(CWorkoutTableModel::ColumnTime).toString(),
             rows->index(0, CWorkoutTableModel::ColumnTime).data().toString());
    // Part one starts at 06:00:00, and part two starts 60 s later and lasts 30 s, so the merge
    // spans 90 s, shown as 00:01:30.
    QCOMPARE(cell(CWorkoutTableModel::ColumnDuration).toString(), QStringLiteral("00:01:30"));
    // Only the merged ride stays ticked: the parts would save the same ride again.
    for (int row = 0; row < 4; ++row)
        QCOMPARE(rows->index(row, CWorkoutTableModel::ColumnSelected).data(Qt::CheckStateRole),
                 QVariant(int(row == 3 ? Qt::Checked : Qt::Unchecked)));
    QCOMPARE(cell(CWorkoutTableModel::ColumnUsername).toString(), AccountName);

    // Saved at once, the merged workout holds both parts' samples on one time line.
    QVERIFY(saveAndWait(window));
    // Saving removes only the merged row, leaving three rows, and writes a single file whose name
    // ends in "_merged.sdx".
    const QStringList files = QDir(dataPath(QStringLiteral("saved/ann")))
                                  .entryList({QStringLiteral("*.sdx")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().endsWith(QLatin1String("_merged.sdx")), qPrintable(files.first()));
    QFile file(dataPath(QStringLiteral("saved/ann/")) + files.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    SdxParser parser(&file);
    QVERIFY2(parser.parse(), qPrintable(parser.errorString()));
    const CSdxWorkout *merged = parser.document().WorkoutAt(0);
    QCOMPARE(merged->time(), utc(10, 6));
    QList<float> offsets;
    QList<float> power;
    for (const CSdxSample &sample : merged->Samples()) {
        offsets.append(sample.Value(SdxChannel::TimeOffset));
        power.append(sample.Value(SdxChannel::Power));
    }
    // Part two's offsets 0 and 15 are shifted by its 60 s later start to 60 and 75. Its power
    // values stay 100 + original offset, which gives 100 and 115.
    QCOMPARE(offsets, (QList<float>{0, 10, 20, 60, 75}));
    QCOMPARE(power, (QList<float>{100, 110, 120, 100, 115}));
    QCOMPARE(rows->rowCount(), 3);

    // The merged ride was remembered as saved: its file comes back marked.
    QVERIFY(dragAndDrop(window, {file.fileName()}));
    QCOMPARE(rows->rowCount(), 4);
    QCOMPARE(rows->index(3, CWorkoutTableModel::ColumnSelected).data().toString(),
             QStringLiteral("already saved"));
}

void TestSaveImport::savedRidesAreKnownAgain()
{
    prepareDataFolder();
    QSettings().setValue(QStringLiteral("SaveTo"), 0);
    const QString unit = QStringLiteral("CycleOps");
    const QList<Ride> rides = {{utc(4, 6), 600, unit, QStringLiteral("first")},
                               {utc(4, 8), 600, unit, QStringLiteral("second")}};
    const QString file = homePath(QStringLiteral("two.sdx"));
    const QStringList comments = {QStringLiteral("CycleOps Joule GPS first"),
                                  QStringLiteral("CycleOps Joule GPS second")};
    // Each row becomes "comment|check text|check state", where the state is the Qt::CheckState
    // number. Checked is 2, so "||2" is a ticked row and "|already saved|0" a row recognised as
    // saved.
    const auto rowTexts = [this](const CMainWindowImpl &window) {
        QStringList texts;
        QAbstractItemModel *rows = queue(window);
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex check = rows->index(row, CWorkoutTableModel::ColumnSelected);
            texts.append(rows->index(row, CWorkoutTableModel::ColumnComment).data().toString() +
                         QLatin1Char('|') + check.data().toString() + QLatin1Char('|') +
                         check.data(Qt::CheckStateRole).toString());
        }
        return texts;
    };
    const QString ticked = QStringLiteral("||2");
    const QString marked = QStringLiteral("|already saved|0");
    {
        CMainWindowImpl window;
        QVERIFY(dropRides(window, rides, QStringLiteral("two.sdx")));
        // Dropping the same file again adds nothing; both rides are reported as skipped
        // duplicates.
        QVERIFY(dragAndDrop(window, {file}));
        QCOMPARE(driver().titlesAndTexts(),
                 QStringList{QStringLiteral("Already in the queue|2 rides were already in the "
                                            "queue and were skipped.")});
        QCOMPARE(rowTexts(window), QStringList({comments.at(0) + ticked, comments.at(1) + ticked}));

        // The first ride is saved; its file comes back as the same ride.
        queue(window)->setData(queue(window)->index(1, CWorkoutTableModel::ColumnSelected),
                               Qt::Unchecked, Qt::CheckStateRole);
        QVERIFY(saveAndWait(window));
        const QString saved =
            filesByComment(dataPath(QStringLiteral("saved/ann"))).value(comments.at(0));
        QVERIFY(!saved.isEmpty());
        driver().boxes.clear();
        QVERIFY(dragAndDrop(window, {saved}));
        // The unchecked ride stays with state 0. The saved file returns as the first ride, marked,
        // at the end of the queue.
        QCOMPARE(rowTexts(window),
                 QStringList({comments.at(1) + QStringLiteral("||0"), comments.at(0) + marked}));
        // Rides already queued are still skipped, whether marked or not.
        QVERIFY(dragAndDrop(window, {file}));
        QCOMPARE(driver().titlesAndTexts(),
                 QStringList{QStringLiteral("Already in the queue|2 rides were already in the "
                                            "queue and were skipped.")});
    }
    // A later start still knows the saved ride, under its account only.
    m_fixture.restartContext(false);
    CMainWindowImpl window;
    QVERIFY(dropRides(window, rides, QStringLiteral("two.sdx")));
    QCOMPARE(rowTexts(window), QStringList({comments.at(0) + marked, comments.at(1) + ticked}));
}

QTEST_MAIN(TestSaveImport)
#include "tst_saveimport.moc"
