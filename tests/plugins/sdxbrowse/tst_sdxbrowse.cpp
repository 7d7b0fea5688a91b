// Tests the sdxbrowse plug-in as the program sees it: loaded from the devices folder by the
// plug-in loader, with its real file dialog driven by a timer.
#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "DevicePluginInterface.h"
#include "PluginLoader.h"
#include "ProgramIdentity.h"
#include "SdxTestFiles.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPluginLoader>
#include <QSettings>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// Settings key under which the plug-in keeps the folder of the last chosen files; clearing it
// makes the next dialog start in the documents folder.
const QString LastPathKey = QStringLiteral("device/sdxbrowse/sdx/path");
// The one device id the plug-in serves; the tests use id 7 as an id it does not serve.
constexpr int SdxId = 106;

// One call of the download's progress callback, kept whole so tests can check the context, text
// and percentage of each call in order.
struct ProgressReport
{
    QObject *context;
    QString message;
    double percent;
};
// Global because the callback is a plain function with nowhere else to put its calls; cleanup()
// empties it after each test.
QList<ProgressReport> g_reports;

void recordProgress(QObject *context, const QString &message, const double &percent)
{
    // Calls are appended in the order the plug-in makes them, so an index into this list is the
    // call's position.
    g_reports.append({context, message, percent});
}

// Cancellation callback that never asks to stop, so each download runs over all chosen files.
bool neverCancelled(QObject *)
{
    return false;
}

// Waits for the plug-in's modal file dialog, notes how it was opened, then picks the given
// files, or cancels when there are none.
class DialogDriver : public QObject
{
public:
    // What the driver noted about the dialog; with no dialog seen, every field keeps its default
    // and shown stays false.
    struct Seen
    {
        bool shown = false;
        QString caption;
        QString folder;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QWidget *parent = nullptr;
    };

    // The timer fires only while an event loop runs, which here is the dialog's modal loop inside
    // download(). The driver must therefore exist before that call blocks.
    explicit DialogDriver(const QStringList &choose)
        : m_choose(choose)
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogDriver::poll);
        m_timer.start(10);
    }

    Seen seen() const { return m_seen; }

private:
    // Stops the timer at the first file dialog it finds, so that dialog is handled once and later
    // polls cannot touch another dialog.
    void poll()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        m_timer.stop();
        m_seen.shown = true;
        m_seen.caption = dialog->windowTitle();
        m_seen.folder = dialog->directory().absolutePath();
        m_seen.filters = dialog->nameFilters();
        m_seen.mode = dialog->fileMode();
        m_seen.parent = dialog->parentWidget();
        // An empty choice list stands for the user pressing Cancel.
        if (m_choose.isEmpty()) {
            dialog->reject();
            return;
        }
        // The name field takes several files as a list of quoted names.
        auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // A failed check here records the failure and leaves poll, not the test function.
        QVERIFY(nameEdit);
        QStringList quoted;
        // For the choices {"a", "b"} the field gets "a" and "b", each in double quotes, joined by
        // one space.
        for (const QString &file : qAsConst(m_choose))
            quoted.append(QLatin1Char('"') + file + QLatin1Char('"'));
        nameEdit->setText(quoted.join(QLatin1Char(' ')));
        // QFileDialog narrows accept() to protected; the dialog's public slot reaches it.
        static_cast<QDialog *>(dialog)->accept();
    }

    QStringList m_choose;
    QTimer m_timer;
    Seen m_seen;
};

// Gives null for any workout that is not a CLogbridgeSdxWorkout, so callers can tell a wrong kind
// of workout from a mismatch.
const CSdxWorkout *documentOf(const CLogbridgeWorkout *workout)
{
    const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(workout);
    return sdx ? sdx->workout() : nullptr;
}
} // namespace

class TestSdxBrowse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void identity();
    void importFileReadsEveryWorkout_data();
    void importFileReadsEveryWorkout();
    void importFileRefusesBadFiles_data();
    void importFileRefusesBadFiles();
    void downloadOpensTheFileDialog();
    void downloadReadsChosenFilesInOrder();
    void downloadRemembersTheFolder();
    void cancelledDownloadSucceedsEmpty();

private:
    QString writeSdx(const QString &name, int workouts);
    bool download(const QStringList &choose, QObject *context, DialogDriver::Seen *seen);

    // The plug-in's root object as the loader handed it out; m_plugin is the same object seen
    // through its interface.
    QObject *m_root = nullptr;
    DevicePluginInterface *m_plugin = nullptr;
    // Holds every file the tests write, each test in its own subfolder or under its own name.
    QTemporaryDir m_dir;
    // Receives the workouts the plug-in creates; the test owns them and cleanup() deletes them.
    QList<CLogbridgeWorkout *> m_workouts;
};

// A QSettings built without arguments takes the application's organisation and name, so the
// identity is applied before the first QSettings() below.
void TestSdxBrowse::initTestCase()
{
    ProgramIdentity::apply();
    QSettings().remove(LastPathKey);
    QVERIFY(m_dir.isValid());

    const QString binDir = qEnvironmentVariable("LOGBRIDGE_BIN_DIR");
    QVERIFY2(!binDir.isEmpty(), "LOGBRIDGE_BIN_DIR is not set");
    PluginLoader *loader = PluginLoader::instance();
    loader->setPluginFolder(QDir(binDir).filePath(QStringLiteral("devices")));
    // Loads the whole devices folder, as the program does, rather than the one library.
    loader->loadAllPlugins();
    const QList<QObject *> roots = loader->plugins();
    for (QObject *root : roots) {
        // The check goes by class name, so the test needs no header for the plug-in's class.
        if (root->inherits("CSdxBrowse"))
            m_root = root;
    }
    QVERIFY2(m_root, "sdxbrowse is not among the loaded plug-ins");
    m_plugin = qobject_cast<DevicePluginInterface *>(m_root);
    QVERIFY(m_plugin);
}

// Runs after each test function and after each data row, so no workouts or reports carry over.
void TestSdxBrowse::cleanup()
{
    qDeleteAll(m_workouts);
    m_workouts.clear();
    g_reports.clear();
}

// A name may hold subfolders, which are made first. The result is empty when writing fails, and
// callers check for that.
QString TestSdxBrowse::writeSdx(const QString &name, int workouts)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!testsupport::writeFile(path, SdxTestFiles::sdxBytes(SdxTestFiles::richWorkouts(workouts))))
        return QString();
    return path;
}

// The driver is built before the call because download() blocks in the dialog until the driver's
// timer answers it. The default QSqlDatabase is not open, and the returned message is dropped.
bool TestSdxBrowse::download(const QStringList &choose, QObject *context, DialogDriver::Seen *seen)
{
    DialogDriver driver(choose);
    QSqlDatabase db;
    QString message;
    const bool result =
        m_plugin->download(SdxId, QStringLiteral("Workouts"), QStringLiteral("unused.raw"), db,
                           m_workouts, context, recordProgress, neverCancelled, message);
    if (seen)
        *seen = driver.seen();
    return result;
}

void TestSdxBrowse::identity()
{
    QCOMPARE(m_plugin->deviceIds(), QList<int>{SdxId});
    QCOMPARE(m_plugin->manufacturer(SdxId), QStringLiteral("Velantro"));
    QCOMPARE(m_plugin->model(SdxId), QStringLiteral("SDX"));
    QCOMPARE(m_plugin->displayName(SdxId), QStringLiteral("Velantro SDX"));
    QCOMPARE(m_plugin->ports(SdxId), QStringList{QStringLiteral("Workouts")});
    QCOMPARE(m_plugin->portLabel(SdxId), QStringLiteral("Browse:"));
    QCOMPARE(m_plugin->downloadLabel(SdxId), QStringLiteral("Open Files"));
    QCOMPARE(m_plugin->fileExtensions(SdxId), QStringList{QStringLiteral("sdx")});

    // Ids besides SdxId are checked below.
    QVERIFY(m_plugin->reservedFlag(SdxId));
    QVERIFY(!m_plugin->canConfigure(SdxId));
    QVERIFY(!m_plugin->canErase(SdxId));
    QVERIFY(m_plugin->confirmErase(SdxId));
    QVERIFY(!m_plugin->canUpdate(SdxId));
    QSqlDatabase db;
    // Configuring succeeds with no parent widget, even though canConfigure says the device has
    // nothing to configure.
    QVERIFY(m_plugin->configure(SdxId, QStringLiteral("Workouts"), QString(), db, nullptr));

    // An id the plug-in does not serve answers empty and refuses everything.
    QCOMPARE(m_plugin->manufacturer(7), QStringLiteral(""));
    QCOMPARE(m_plugin->model(7), QStringLiteral(""));
    QVERIFY(m_plugin->ports(7).isEmpty());
    QVERIFY(m_plugin->fileExtensions(7).isEmpty());
    // The file is valid, so any refusal below comes from the unserved id alone.
    const QString file = writeSdx(QStringLiteral("identity.sdx"), 1);
    QVERIFY(!m_plugin->importFile(7, file, nullptr, m_workouts));
    QString message;
    QVERIFY(!m_plugin->download(7, QString(), QString(), db, m_workouts, nullptr, recordProgress,
                                neverCancelled, message));
    QVERIFY(m_workouts.isEmpty());

    // The meta-cast answers the class, the interface and its id; the instance function hands
    // out the one root object.
    QVERIFY(m_root->qt_metacast("CSdxBrowse"));
    QCOMPARE(m_root->qt_metacast("DevicePluginInterface"), static_cast<void *>(m_plugin));
    QCOMPARE(m_root->qt_metacast(DevicePluginInterface_iid), static_cast<void *>(m_plugin));
    const QString library =
        QDir(PluginLoader::instance()->pluginFolder()).filePath(QStringLiteral("sdxbrowse.so"));
    // A QPluginLoader for a library that is already loaded hands back that library's existing root
    // object, so this must equal the root the plug-in loader found.
    QCOMPARE(QPluginLoader(library).instance(), m_root);
}

void TestSdxBrowse::importFileReadsEveryWorkout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    // The rows check that the suffix matches in any case ("SDX", "Sdx") and that a file with zero
    // workouts still imports successfully.
    QTest::newRow("one workout") << "ride.sdx" << 1;
    QTest::newRow("upper-case suffix") << "WORKOUT.SDX" << 1;
    QTest::newRow("three workouts") << "season.sdx" << 3;
    QTest::newRow("no workouts") << "empty.Sdx" << 0;
}

void TestSdxBrowse::importFileReadsEveryWorkout()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    // A subfolder keeps these files apart from those written by other tests.
    const QString path = writeSdx(QStringLiteral("import/") + name, count);
    QVERIFY(!path.isEmpty());

    QVERIFY(m_plugin->importFile(SdxId, path, nullptr, m_workouts));
    QCOMPARE(m_workouts.size(), count);
    const auto expected = SdxTestFiles::richWorkouts(count);
    for (int i = 0; i < count; ++i) {
        const CSdxWorkout *document = documentOf(m_workouts.at(i));
        QVERIFY2(document, "not a document-backed workout");
        QVERIFY(!m_workouts.at(i)->isReadOnly());
        // Each workout is compared with a freshly built one at the same index, so the check covers
        // both order and content.
        QVERIFY2(*document == *expected[i], qPrintable(QStringLiteral("workout %1").arg(i)));
    }
}

void TestSdxBrowse::importFileRefusesBadFiles_data()
{
    // A two-workout file that would import, so the rows below fail only because of the name or the
    // cut they apply.
    const QByteArray valid = SdxTestFiles::sdxBytes(SdxTestFiles::richWorkouts(2));
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("valid content, other suffix") << "ride.xml" << valid;
    QTest::newRow("suffix only in the middle") << "ride.sdx.bak" << valid;
    QTest::newRow("truncated") << "truncated.sdx" << valid.left(valid.size() / 2);
    // Cutting at the last '<' leaves the document without its final closing tag.
    QTest::newRow("cut before the last tag") << "cut.sdx" << valid.left(valid.lastIndexOf('<'));
    QTest::newRow("empty") << "empty.sdx" << QByteArray("");
    // A null content stands for a file that is not there.
    QTest::newRow("missing") << "missing.sdx" << QByteArray();
    QTest::newRow("not XML") << "binary.sdx" << QByteArray("\x1f\x8b\x08\x00\xff\xfe\x00\x01", 8);
    QTest::newRow("XML, not SDX") << "track.sdx"
                                  << QByteArray("<?xml version=\"1.0\"?><gpx><trk/></gpx>");
}

void TestSdxBrowse::importFileRefusesBadFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    // The data tag goes into the file name, so each row's file stays separate from the others.
    const QString path =
        m_dir.filePath(QStringLiteral("bad-") + QString::fromLatin1(QTest::currentDataTag()) +
                       QLatin1Char('-') + name);
    // QByteArray("") is empty but not null and is written as a zero-length file; the null
    // QByteArray() writes no file at all.
    if (!content.isNull())
        QVERIFY(testsupport::writeFile(path, content));

    QVERIFY(!m_plugin->importFile(SdxId, path, nullptr, m_workouts));
    QVERIFY(m_workouts.isEmpty());
}

void TestSdxBrowse::downloadOpensTheFileDialog()
{
    const QString file = writeSdx(QStringLiteral("dialog/one.sdx"), 1);
    QWidget window;
    DialogDriver::Seen seen;
    // The window is passed as context, so it should become the dialog's parent and come back in
    // every progress report.
    QVERIFY(download({file}, &window, &seen));

    QVERIFY(seen.shown);
    QCOMPARE(seen.caption, QStringLiteral("Select one or more files to open"));
    QCOMPARE(seen.filters, QStringList{QStringLiteral("SDX (*.sdx)")});
    QCOMPARE(seen.mode, QFileDialog::ExistingFiles);
    QCOMPARE(seen.parent, &window);
    QCOMPARE(m_workouts.size(), 1);
    // Every report hands the caller's context back.
    QVERIFY(!g_reports.isEmpty());
    for (const ProgressReport &report : qAsConst(g_reports))
        QCOMPARE(report.context, static_cast<QObject *>(&window));
}

void TestSdxBrowse::downloadReadsChosenFilesInOrder()
{
    const QString first = writeSdx(QStringLiteral("order/a.sdx"), 2);
    const QString broken = m_dir.filePath(QStringLiteral("order/b.sdx"));
    QVERIFY(testsupport::writeFile(broken, "<sdx version=\"1.0\"><workout"));
    const QString third = writeSdx(QStringLiteral("order/c.sdx"), 1);

    // A refused file adds nothing, and the files after it are still read.
    QVERIFY(download({third, broken, first}, nullptr, nullptr));
    // The files are chosen as c, b, a; b is refused, so c's one workout comes first and a's two
    // follow, 1 + 0 + 2 = 3.
    QCOMPARE(m_workouts.size(), 3);
    const auto one = SdxTestFiles::richWorkouts(2);
    // c's single workout matches the first of a two-workout set; the check relies on richWorkouts
    // building the same first workout for either count.
    QVERIFY(*documentOf(m_workouts.at(0)) == *one[0]);
    QVERIFY(*documentOf(m_workouts.at(1)) == *one[0]);
    QVERIFY(*documentOf(m_workouts.at(2)) == *one[1]);

    // The first report is 0 %, each file reports its position before it, the last is 100 %.
    QCOMPARE(g_reports.size(), 5);
    const QStringList messages = {QString(), QStringLiteral("c.sdx"), QStringLiteral("b.sdx"),
                                  QStringLiteral("a.sdx"), QString()};
    // With three files, the file at position i reports i * 100 / 3 before it is read: 0, 33.33 and
    // 66.67. Around them sit the opening 0 and the closing 100.
    const double percents[] = {0, 0, 100.0 / 3, 200.0 / 3, 100};
    for (int i = 0; i < g_reports.size(); ++i) {
        QCOMPARE(g_reports.at(i).message, messages.at(i));
        QCOMPARE(g_reports.at(i).percent, percents[i]);
    }
}

void TestSdxBrowse::downloadRemembersTheFolder()
{
    // Earlier downloads in the run may already have stored a folder.
    QSettings().remove(LastPathKey);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    // path() of the written file is the folder it lies in.
    const QString elsewhere = QFileInfo(writeSdx(QStringLiteral("elsewhere/x.sdx"), 1)).path();
    const QString chosen = QDir(elsewhere).filePath(QStringLiteral("x.sdx"));

    // The first download opens in the documents folder.
    DialogDriver::Seen seen;
    QVERIFY(download({chosen}, nullptr, &seen));
    QCOMPARE(seen.folder, QDir(documents).absolutePath());
    // After a choice, the stored value is the absolute folder of the chosen file, not the file
    // itself.
    QCOMPARE(QSettings().value(LastPathKey).toString(), QDir(elsewhere).absolutePath());

    // The next one opens where the files came from.
    QVERIFY(download({}, nullptr, &seen));
    // Even a cancelled download opens the dialog, which is where the folder is seen.
    QCOMPARE(seen.folder, QDir(elsewhere).absolutePath());

    // The stored setting, not memory, decides: as after a restart of the program.
    const QString stored = m_dir.filePath(QStringLiteral("stored"));
    QVERIFY(QDir().mkpath(stored));
    // Written straight into the settings, with no download having chosen it.
    QSettings().setValue(LastPathKey, stored);
    QVERIFY(download({}, nullptr, &seen));
    QCOMPARE(seen.folder, QDir(stored).absolutePath());
}

void TestSdxBrowse::cancelledDownloadSucceedsEmpty()
{
    DialogDriver::Seen seen;
    // Cancelling is not an error: the call succeeds, creates no workouts, and reports only its 0 %
    // start and its 100 % end.
    QVERIFY(download({}, nullptr, &seen));
    QVERIFY(seen.shown);
    QVERIFY(m_workouts.isEmpty());
    QCOMPARE(g_reports.size(), 2);
    QCOMPARE(g_reports.at(0).percent, 0.0);
    QCOMPARE(g_reports.at(1).percent, 100.0);
}

// QTEST_MAIN makes a QApplication, which the modal file dialogs need.
QTEST_MAIN(TestSdxBrowse)
#include "tst_sdxbrowse.moc"
