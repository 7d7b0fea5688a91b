// The main window built from the real branding plug-in, the real sdxbrowse plug-in and the test
// device plug-in, all loaded by the real plug-in loader.
#include "AddressRecorder.h"
#include "CMainWindowImpl.h"
#include "COptionsDlg.h"
#include "CSdxWorkout.h"
#include "CUserCredsDlg.h"
#include "CWorkoutTableModel.h"
#include "IBranding.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "PluginLoader.h"
#include "ProgramIdentity.h"
#include "ProgressDlg.h"
#include "SdxWriter.h"
#include "SimWebService.h"
#include "Startup.h"
#include "TestDeviceScript.h"
#include "USBDeviceChangeNotifier.h"
#include "UsersDlg.h"
#include "VLAppContext.h"
#include "WidgetLookup.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {
const QString UnitName = QStringLiteral("Testing Unit");
const QString PlainName = QStringLiteral("Testing Plain");
const QString Sdx = QStringLiteral("Velantro SDX");
const QString AddEdit = QStringLiteral("Add/Edit...");
// Kept as "title|text", the form titlesAndTexts gives.
const QString NoAccount =
    QStringLiteral("No account|Please choose an account from the dropdown on the toolbar, or add "
                   "one with \"Add/Edit...\".");

// Only the day and hour vary, at the full hour in UTC, so workouts made with it sort by those two
// alone.
QDateTime utc(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0), Qt::UTC);
}

// For example, ("x", 2) gives {"x", "x"}. Used where the same box is expected more than once.
QStringList repeated(const QString &text, int times)
{
    QStringList list;
    for (int index = 0; index < times; ++index)
        list.append(text);
    return list;
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

// Presses a button of a dialog's button box once the event loop turns again, so that what the
// button starts does not run inside the driver's poll.
void clickLater(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    // Assumes the dialog has a button box; findChild takes the first one found.
    QAbstractButton *button = dialog->findChild<QDialogButtonBox *>()->button(which);
    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
}

// What the window looked like while a plug-in was at work.
struct DuringCall
{
    // Stays false when the hook did not find exactly one ProgressDlg, so tests can tell that the
    // look happened.
    bool seen = false;
    QString title;
    QString label;
    // -1 until read from the dialog, where it is expected to be 0 before any report.
    int value = -1;
    bool hasCancel = false;
    bool modal = false;
    // Names, from the fixed list in watchDuringCall, of the controls that were enabled while the
    // plug-in worked.
    QStringList enabledControls;
    bool closeRefused = false;
};
} // namespace

// Each test builds a CMainWindowImpl against the data folder and plug-ins set up by the fixture,
// drives it through its widgets, and checks the boxes recorded by the modal driver together with
// what the test device script saw.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStart_data();
    void firstStart();
    void showsBrandingAndTheDeviceBox();
    void remembersSelections();
    void forcedDestination_data();
    void forcedDestination();
    void damagedDatabaseIsKeptAside();
    void accountsDialogRefillsTheUserBox();
    void optionsApplyToTheWindow_data();
    void optionsApplyToTheWindow();
    void kioskHidesAccountsAndOptions();

    void controlEnabling_data();
    void controlEnabling();
    void captionsFollowThePlugin();
    void usbChangeRefreshesThePorts();
    void noDeviceChosen();

    void operationDialogAndBusyState_data();
    void operationDialogAndBusyState();
    void downloadQueuesWorkouts();
    void downloadSuccessBoxes_data();
    void downloadSuccessBoxes();
    void downloadFailures_data();
    void downloadFailures();
    void cancelReachesThePlugin();
    void eraseAndUpdate_data();
    void eraseAndUpdate();
    void configureGetsItsArguments();

    void selectAllNoneAndClear();
    void closeAsksWhenWorkoutsWait();
    void windowKeepsItsSizeAndPlace();
    void aboutBoxAndAddresses();
    void sdxFilesFromDisk();

private:
    QString dataFolder() const { return m_fixture.dataFolder(); }
    ModalDriver &driver() { return m_fixture.driver(); }
    TestDeviceScript &script() { return m_control->script(); }
    // The data folder, its database and the account "unknown", as a first start leaves them;
    // the account has a password since, so that its workouts go to the web by default.
    void prepareDataFolder();
    // Picks the test device and its first port in a new window.
    bool chooseUnit(CMainWindowImpl &window, const QString &port = QStringLiteral("Port A"));
    // Looks at the window from inside the plug-in's operation.
    void watchDuringCall(CMainWindowImpl &window, DuringCall &during);
    // Writes workouts with devices, channels and times as one SDX file.
    QString writeSdxFile(const QString &name);

    MainWindowFixture m_fixture;
    ITestDeviceControl *m_control = nullptr;
};

void TestMainWindow::initTestCase()
{
    QString error;
    QVERIFY2(
        m_fixture.loadPlugins({QStringLiteral("sdxbrowse.so"),
                               QStringLiteral(LOGBRIDGE_MAINWINDOW_PLUGIN_DIR "/testdevice.so")},
                              &error),
        qPrintable(error));
    // The SDX plug-in is loaded first, so the test device plug-in is plugin(1).
    m_control = qobject_cast<ITestDeviceControl *>(m_fixture.plugin(1));
    QVERIFY(m_control);
}

void TestMainWindow::init()
{
    QVERIFY(m_fixture.startTest());
    // Back to the script's defaults, so a previous test's ports, outcome or hooks do not remain.
    script() = TestDeviceScript();
    // Only the first-start tests meet a data folder without a database; the others start where
    // an earlier first start left off.
    const QByteArray test = QTest::currentTestFunction();
    // These two tests need a data folder without a database, so they skip preparing one.
    if (test != "firstStart" && test != "damagedDatabaseIsKeptAside")
        prepareDataFolder();
}

void TestMainWindow::prepareDataFolder()
{
    QVERIFY(m_fixture.prepareDataFolder({{QStringLiteral("unknown"), QStringLiteral("pw")}}));
}

void TestMainWindow::cleanup()
{
    m_fixture.endTest();
}

bool TestMainWindow::chooseUnit(CMainWindowImpl &window, const QString &port)
{
    // The device is chosen first because the port box is filled from that device's ports. The
    // result is false if either name is not in its box.
    return choose(child<QComboBox>(window, "cbDevice"), UnitName) &&
           choose(child<QComboBox>(window, "cbDevicePort"), port);
}

void TestMainWindow::watchDuringCall(CMainWindowImpl &window, DuringCall &during)
{
    // Captures the window and the record by reference, so both must outlive the operation that
    // runs the hook.
    script().during = [&window, &during] {
        const QList<ProgressDlg *> dialogs = window.findChildren<ProgressDlg *>();
        if (dialogs.size() != 1)
            return;
        ProgressDlg *dialog = dialogs.first();
        during.seen = true;
        during.title = dialog->windowTitle();
        during.label = dialog->labelText();
        during.value = dialog->value();
        during.hasCancel = dialog->findChild<QPushButton *>() != nullptr;
        // Counts as modal only when the dialog is both visible and application-modal.
        during.modal = dialog->isVisible() && dialog->windowModality() == Qt::ApplicationModal;
        for (const char *name : {"cbUser", "cbDevice", "cbDevicePort", "btnDeviceDownload",
                                 "lblSelectAll", "btnLoginVL", "menubar"}) {
            if (child<QWidget>(window, name)->isEnabled())
                during.enabledControls.append(QLatin1String(name));
        }
        // The window cannot go away under a plug-in that works for it.
        during.closeRefused = !window.close();
    };
}

QString TestMainWindow::writeSdxFile(const QString &name)
{
    struct Ride
    {
        QDateTime start;
        double seconds;
        const char *sport;
        const char *make;
        const char *model;
        QList<int> channels;
        const char *comment;
    };
    using namespace SdxChannel;
    const QList<Ride> rides = {
        {utc(2, 7),
         5430,
         "Bike",
         "CycleOps",
         "Joule GPS",
         {Power, HeartRate, Cadence, Speed, Latitude, Longitude},
         "Hill repeats"},
        {utc(4, 18),
         2712.5,
         "Run",
         "Timex",
         "Run Trainer 2.0",
         {HeartRate, Latitude, Longitude},
         "Easy evening run"},
        {utc(6, 6),
         3600,
         "Bike",
         "CycleOps",
         "HubMeter",
         {Power, Cadence, Speed},
         "Threshold intervals"},
        {utc(9, 9),
         10980,
         "Mtn Bike",
         "SRM",
         "PowerControl 7",
         {Power, HeartRate, Cadence, Speed, Elevation},
         "Long ride with the club"},
    };
    // The vector holds the workouts alive until the write. The writer gets plain pointers to them
    // in the same order.
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    QList<const CSdxWorkout *> written;
    for (const Ride &ride : rides) {
        auto workout = std::make_unique<CSdxWorkout>();
        workout->setTime(ride.start);
        workout->setDuration(ride.seconds);
        workout->setSportType(QLatin1String(ride.sport));
        workout->setComment(QLatin1String(ride.comment));
        workout->setDevice(new CSdxDevice(QStringLiteral("1"), QLatin1String(ride.make),
                                          QLatin1String(ride.model)));
        // One sample with the value 1.0 on each of the ride's channels, so the file records which
        // channels the ride has. The table's channel column is later read from them.
        CSdxSample sample;
        for (int channel : ride.channels)
            sample.AddValue(channel, 1.0f);
        workout->SamplesAppend(sample);
        written.append(workout.get());
        workouts.push_back(std::move(workout));
    }
    const QString path = QDir(m_fixture.home().path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !SdxWriter().write(&file, written, QStringLiteral("Logbridge 3.0.93.14")))
        return QString();
    return path;
}

void TestMainWindow::firstStart_data()
{
    QTest::addColumn<bool>("finish");
    QTest::newRow("wizard finished without credentials") << true;
    QTest::newRow("wizard cancelled") << false;
}

// The wizard is answered before the window is built, because the window runs the first-start
// set-up while it is being constructed.
void TestMainWindow::firstStart()
{
    QFETCH(bool, finish);
    driver().answerWizard(finish ? ModalDriver::Wizard::Finish : ModalDriver::Wizard::Cancel);
    CMainWindowImpl window;
    QCOMPARE(driver().wizards, QStringList{QStringLiteral("Initial Setup")});
    QCOMPARE(window.isInitialised(), finish);
    // After a cancel, one box explains why, no data folder exists, the window has no user box, and
    // it closes without asking.
    if (!finish) {
        // Nothing is created; the program says why it ends without a window.
        QCOMPARE(driver().titlesAndTexts(),
                 QStringList{QStringLiteral("Set-up cancelled|The program needs an account to "
                                            "start. Start it again to set one up.")});
        QVERIFY(!QDir(dataFolder()).exists());
        QVERIFY(!child<QComboBox>(window, "cbUser"));
        QVERIFY(window.close());
        return;
    }
    QVERIFY(driver().boxes.isEmpty());
    QVERIFY(QFile::exists(dataFolder() + QStringLiteral("/application.dat")));
    QVERIFY(QDir(dataFolder() + QStringLiteral("/queued")).exists());
    QVERIFY(QDir(dataFolder() + QStringLiteral("/saved")).exists());

    auto *user = child<QComboBox>(window, "cbUser");
    // The one account comes first and the "Add/Edit..." entry last. The account is current and has
    // a positive id.
    QCOMPARE(itemTexts(user), (QStringList{QStringLiteral("unknown"), AddEdit}));
    QCOMPARE(user->currentText(), QStringLiteral("unknown"));
    QVERIFY(m_fixture.context().currentUserId() > 0);
    // The wizard's options page stored its choices.
    QCOMPARE(QSettings().value(QStringLiteral("SaveTo")).toInt(), 1);
    QCOMPARE(QSettings().value(QStringLiteral("DefaultSport")).toString(), QStringLiteral("Bike"));
    // Yet an account without a password can never upload: its workouts go to Disk.
    QCOMPARE(window.defaultDestination(), 0);
}

void TestMainWindow::showsBrandingAndTheDeviceBox()
{
    // Two files wait for upload; other files in the queued folder do not count.
    for (const char *file : {"queued/ann/a.sdx", "queued/ann/b.srm", "queued/bob/c.txt"}) {
        const QString path = QDir(dataFolder()).filePath(QLatin1String(file));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Opening for writing is enough to create the empty file.
        QFile touch(path);
        QVERIFY(touch.open(QIODevice::WriteOnly));
    }

    CMainWindowImpl window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The title comes from the branding plug-in. The first size is 1019 by 600.
    QCOMPARE(window.windowTitle(), m_fixture.branding()->title);
    QCOMPARE(window.size(), QSize(1019, 600));
    QVERIFY(!child<QLabel>(window, "lblBannerLeft")->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(child<QLabel>(window, "lblQueuedFiles")->text(), QStringLiteral("Queued files: 2"));

    auto *device = child<QComboBox>(window, "cbDevice");
    // The SDX kind browses instead of downloading. Its port box offers "Workouts", the caption
    // reads "Browse:", and the button reads "Open Files".
    QVERIFY(choose(device, Sdx));
    auto *port = child<QComboBox>(window, "cbDevicePort");
    QCOMPARE(port->currentText(), QStringLiteral("Workouts"));
    QVERIFY(port->isEnabled());
    QCOMPARE(child<QLabel>(window, "lblDevicePort")->text(), QStringLiteral("Browse:"));
    QCOMPARE(child<QPushButton>(window, "btnDeviceDownload")->text(), QStringLiteral("Open Files"));
    QVERIFY(child<QPushButton>(window, "btnDeviceDownload")->isEnabled());
    // With the queue empty, Save and Clear are disabled. The kiosk button is hidden outside kiosk
    // mode.
    QVERIFY(!child<QPushButton>(window, "btnSave")->isEnabled());
    QVERIFY(!child<QPushButton>(window, "btnClear")->isEnabled());
    QVERIFY(!child<QPushButton>(window, "btnKioskFinished")->isVisible());
    // The SDX kind cannot configure or erase, so those device actions are disabled. The account,
    // options and update-check actions stay enabled.
    QVERIFY(!child<QAction>(window, "actionConfigure_Device")->isEnabled());
    QVERIFY(!child<QAction>(window, "actionClear_Device")->isEnabled());
    QVERIFY(child<QAction>(window, "actionEdit_Login_Accounts")->isEnabled());
    QVERIFY(child<QAction>(window, "actionOptions")->isEnabled());
    QVERIFY(child<QAction>(window, "actionCheck_for_Updates")->isEnabled());

    // The device box lists every device kind, sorted.
    QStringList names;
    for (int index = 0; index < device->count(); ++index)
        names.append(device->itemText(index));
    // Listed in sorted order, which puts the test unit at index 1.
    QCOMPARE(names, (QStringList{PlainName, UnitName, Sdx}));

    // The hint sits in the empty table and leaves with the first workout.
    auto *hint = child<QTableView>(window, "tvQueued")->viewport()->findChild<QLabel *>();
    QVERIFY(hint && hint->isVisible());
    QVERIFY(hint->text().contains(QStringLiteral("drag device files here")));
}

void TestMainWindow::remembersSelections()
{
    {
        CMainWindowImpl window;
        auto *device = child<QComboBox>(window, "cbDevice");
        QVERIFY(choose(device, Sdx));
        QVERIFY(chooseUnit(window, QStringLiteral("Port B")));
        window.close();
    }
    ApplicationDatabase::Settings main;
    m_fixture.context().database().loadSettings(QStringLiteral("MAIN"), main);
    // The MAIN settings hold the user index 0 and the device index 1 (the unit's place in the
    // sorted box). Each kind's port is stored under the kind's name.
    QCOMPARE(main.value(QStringLiteral("user")), QStringLiteral("0"));
    QCOMPARE(main.value(QStringLiteral("device")), QStringLiteral("1"));
    ApplicationDatabase::Settings sdx;
    m_fixture.context().database().loadSettings(Sdx, sdx);
    QCOMPARE(sdx.value(QStringLiteral("port")), QStringLiteral("Workouts"));
    ApplicationDatabase::Settings unit;
    m_fixture.context().database().loadSettings(UnitName, unit);
    QCOMPARE(unit.value(QStringLiteral("port")), QStringLiteral("Port B"));

    // A stored user index past the end leaves "Add/Edit..." current and no account chosen:
    // nothing is downloaded for an account of that name.
    m_fixture.context().database().saveSettings(
        QStringLiteral("MAIN"), {{QStringLiteral("user"), QStringLiteral("5")},
                                 {QStringLiteral("device"), main.value(QStringLiteral("device"))}});
    // Restarted with false, so the new window reads the changed settings.
    m_fixture.restartContext(false);
    // One scripted workout, so a download that wrongly went through would leave a row.
    script().workouts = {ScriptedWorkoutSpec()};
    CMainWindowImpl again;
    QCOMPARE(child<QComboBox>(again, "cbDevice")->currentText(), UnitName);
    QCOMPARE(child<QComboBox>(again, "cbDevicePort")->currentText(), QStringLiteral("Port B"));
    QCOMPARE(child<QComboBox>(again, "cbUser")->currentText(), AddEdit);
    QCOMPARE(m_fixture.context().currentUserId(), 0);
    // With no account chosen, the download stops at a box before reaching the plug-in, and no
    // wizard opens.
    child<QPushButton>(again, "btnDeviceDownload")->click();
    QCOMPARE(driver().titlesAndTexts(), QStringList{NoAccount});
    QVERIFY(script().calls.isEmpty());
    QCOMPARE(child<QTableView>(again, "tvQueued")->model()->rowCount(), 0);
    QVERIFY(driver().wizards.isEmpty());

    // The box sends the user to "Add/Edit...": picking it where it already is opens the
    // accounts dialog; a pick that changes the box to it opens the dialog once.
    int accountsShown = 0;
    // Counts each accounts dialog and closes it with OK, adding nothing.
    driver().otherDialog = [&](QWidget *dialog) {
        auto *accounts = qobject_cast<UsersDlg *>(dialog);
        if (accounts) {
            ++accountsShown;
            clickLater(accounts, QDialogButtonBox::Ok);
        }
        return accounts != nullptr;
    };
    auto *user = child<QComboBox>(again, "cbUser");
    const int addEdit = user->count() - 1;
    // "Add/Edit..." is already current from the stored index 5, so activating it opens the dialog
    // once. With nothing added, the first account becomes current.
    emit user->activated(addEdit);
    QCOMPARE(accountsShown, 1);
    QCOMPARE(user->currentIndex(), 0);
    // Moving the box to "Add/Edit..." opens the dialog. Activating the same entry right after does
    // not open it a second time.
    user->setCurrentIndex(addEdit);
    emit user->activated(addEdit);
    QCOMPARE(accountsShown, 2);
    emit user->activated(0);
    QCOMPARE(accountsShown, 2);
}

void TestMainWindow::forcedDestination_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("forced");
    QTest::addColumn<int>("destination");
    // With no recognised argument nothing is forced (0), and the default stays at the option's 1.
    QTest::newRow("no hand-off keeps the option") << QStringLiteral("/opt/logbridge|-x") << 0 << 1;
    QTest::newRow("AXO") << QStringLiteral("/opt/logbridge|-AXO") << 2 << 2;
    QTest::newRow("slash AXO4") << QStringLiteral("/opt/logbridge|/AXO4") << 3 << 3;
    // With both -AXO4 and -AXO in the message, the result is 2.
    QTest::newRow("both pick AXO") << QStringLiteral("-AXO4||-AXO") << 2 << 2;
    // The argument is matched with its case, so "-axo" forces nothing.
    QTest::newRow("case matters") << QStringLiteral("-axo") << 0 << 1;
}

void TestMainWindow::forcedDestination()
{
    QFETCH(QString, message);
    CMainWindowImpl window;
    // The destination forced by the message becomes the default destination; when nothing is
    // forced, the option's value remains.
    window.handleMessage(message);
    QTEST(window.forcedDestination(), "forced");
    QTEST(window.defaultDestination(), "destination");
}

void TestMainWindow::damagedDatabaseIsKeptAside()
{
    // Bytes that are not a database, stored under the database's name.
    QVERIFY(QDir().mkpath(dataFolder()));
    const QByteArray damaged("this is no database, but the user's file all the same");
    QFile file(dataFolder() + QStringLiteral("/application.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    driver().answerWizard(ModalDriver::Wizard::Finish);
    CMainWindowImpl window;
    QVERIFY(window.isInitialised());
    // The user hears of the damage before the set-up asks again, and where the file was kept
    // after it.
    QCOMPARE(driver().titles, (QStringList{QStringLiteral("Application database damaged"),
                                           QStringLiteral("Initial Setup"),
                                           QStringLiteral("Application database replaced")}));
    // The first box names the damaged file.
    QVERIFY(driver().boxes.first().text.contains(QStringLiteral("application.dat")));

    // Exactly one file named application.dat with a suffix holds the old bytes unchanged. The new
    // database has the account from the finished wizard.
    const QStringList kept =
        QDir(dataFolder()).entryList({QStringLiteral("application.dat.*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QFile aside(dataFolder() + QLatin1Char('/') + kept.first());
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), damaged);
    QCOMPARE(child<QComboBox>(window, "cbUser")->currentText(), QStringLiteral("unknown"));
}

void TestMainWindow::accountsDialogRefillsTheUserBox()
{
    // A local service that knows bob, set in the network settings the account dialog uses.
    SimWebService service;
    service.addAccount(QStringLiteral("bob"), QStringLiteral("pw-bob"));
    QVERIFY(service.start());
    QSettings settings;
    settings.setValue(QStringLiteral("network/host"), service.hostAndPort());
    settings.setValue(QStringLiteral("network/usessl"), false);

    // The accounts dialog adds the account toAdd (when set) through its account dialog, and
    // is closed with OK afterwards.
    QString toAdd = QStringLiteral("bob");
    // Set once the accounts dialog has started adding. The next time the dialog shows, after the
    // account dialog, it is then closed with OK instead of adding again.
    bool adding = false;
    QList<int> shownRows;
    driver().otherDialog = [&](QWidget *dialog) {
        if (auto *accounts = qobject_cast<UsersDlg *>(dialog)) {
            // Back from the account dialog: done.
            if (adding) {
                adding = false;
                clickLater(accounts, QDialogButtonBox::Ok);
                return true;
            }
            // Records the row the accounts dialog opened on.
            shownRows.append(accounts->currentRow());
            adding = !toAdd.isEmpty();
            if (adding)
                QTimer::singleShot(0, accounts, &UsersDlg::addUser);
            else
                clickLater(accounts, QDialogButtonBox::Ok);
            return true;
        }
        if (auto *creds = qobject_cast<CUserCredsDlg *>(dialog)) {
            creds->setUsername(toAdd);
            creds->setPassword(QStringLiteral("pw-bob"));
            // Cleared so that later showings of the accounts dialog add nothing.
            toAdd.clear();
            clickLater(creds, QDialogButtonBox::Ok);
            return true;
        }
        return false;
    };

    CMainWindowImpl window;
    auto *user = child<QComboBox>(window, "cbUser");
    QCOMPARE(itemTexts(user), (QStringList{QStringLiteral("unknown"), AddEdit}));
    const int unknownId = m_fixture.context().currentUserId();

    // "Add/Edit..." opens the dialog on the chosen account; the account added there is chosen.
    user->setCurrentIndex(1);
    QCOMPARE(shownRows, QList<int>{0});
    QCOMPARE(itemTexts(user),
             (QStringList{QStringLiteral("unknown"), QStringLiteral("bob"), AddEdit}));
    QCOMPARE(user->currentText(), QStringLiteral("bob"));
    QVERIFY(m_fixture.context().currentUserId() > unknownId);
    QCOMPARE(m_fixture.context().database().userPassword(QStringLiteral("bob")),
             QStringLiteral("pw-bob"));
    QVERIFY(driver().boxes.isEmpty());

    // Downloads go to the chosen account.
    script().workouts = {ScriptedWorkoutSpec()};
    QVERIFY(chooseUnit(window));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    const QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    QCOMPARE(queue->rowCount(), 1);
    // The downloaded row is filed under the account chosen in the box.
    QCOMPARE(queue->index(0, CWorkoutTableModel::ColumnUsername).data().toString(),
             QStringLiteral("bob"));

    // The menu opens the same dialog on the chosen account and, with nothing added, keeps it.
    int before = shownRows.size();
    child<QAction>(window, "actionEdit_Login_Accounts")->trigger();
    QCOMPARE(shownRows.size(), before + 1);
    // The menu opens on row 1, bob's row. With nothing added, bob stays current.
    QCOMPARE(shownRows.last(), 1);
    QCOMPARE(user->currentText(), QStringLiteral("bob"));

    // "Add/Edit..." with nothing added chooses the first account.
    before = shownRows.size();
    // Index 2 is now "Add/Edit...". With nothing added the first account becomes current, and its
    // id is the one from before.
    user->setCurrentIndex(2);
    QCOMPARE(shownRows.size(), before + 1);
    QCOMPARE(itemTexts(user).size(), 3);
    QCOMPARE(user->currentText(), QStringLiteral("unknown"));
    QCOMPARE(m_fixture.context().currentUserId(), unknownId);
    QVERIFY(driver().boxes.isEmpty());
}

void TestMainWindow::optionsApplyToTheWindow_data()
{
    QTest::addColumn<bool>("accept");
    // OK stores destination 0 and sport "Run". Cancel keeps destination 1, and with no default
    // sport the row's sport stays empty.
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("sport");
    QTest::newRow("OK applies the options") << true << 0 << QStringLiteral("Run");
    QTest::newRow("Cancel keeps them") << false << 1 << QString();
}

void TestMainWindow::optionsApplyToTheWindow()
{
    QFETCH(bool, accept);
    int dialogs = 0;
    // Picks the save-to entry whose data is 0 and the sport "Run", then queues OK or Cancel as the
    // row says.
    driver().otherDialog = [&](QWidget *dialog) {
        auto *options = qobject_cast<COptionsDlg *>(dialog);
        if (!options)
            return false;
        ++dialogs;
        auto *saveTo = options->findChild<QComboBox *>(QStringLiteral("cmbSaveTo"));
        saveTo->setCurrentIndex(saveTo->findData(0));
        auto *sport = options->findChild<QComboBox *>(QStringLiteral("cmbDefaultSport"));
        sport->setCurrentIndex(sport->findText(QStringLiteral("Run")));
        clickLater(options, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        return true;
    };
    CMainWindowImpl window;
    // The prepared account has a password, so workouts start out going to destination 1.
    QCOMPARE(window.defaultDestination(), 1);
    child<QAction>(window, "actionOptions")->trigger();
    QCOMPARE(dialogs, 1);
    QTEST(window.defaultDestination(), "destination");

    // The next download takes the options' destination and sport.
    script().workouts = {ScriptedWorkoutSpec()};
    QVERIFY(chooseUnit(window));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    const QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    QCOMPARE(queue->rowCount(), 1);
    QTEST(queue->index(0, CWorkoutTableModel::ColumnSaveTo)
              .data(CWorkoutTableModel::SaveDestinationRole)
              .toInt(),
          "destination");
    QTEST(queue->index(0, CWorkoutTableModel::ColumnSport).data().toString(), "sport");
}

void TestMainWindow::kioskHidesAccountsAndOptions()
{
    // Restarted with true, the window hides the accounts and options actions, and the destination
    // stays 1.
    m_fixture.restartContext(true);
    CMainWindowImpl window;
    QVERIFY(window.isInitialised());
    QVERIFY(!child<QAction>(window, "actionEdit_Login_Accounts")->isVisible());
    QVERIFY(!child<QAction>(window, "actionOptions")->isVisible());
    QCOMPARE(window.defaultDestination(), 1);
}

void TestMainWindow::controlEnabling_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<bool>("canConfigure");
    QTest::addColumn<bool>("canErase");
    QTest::addColumn<bool>("canUpdate");
    QTest::addColumn<QStringList>("enabled");

    const QStringList two = {QStringLiteral("Port A"), QStringLiteral("Port B")};
    QTest::newRow("ports, no capabilities")
        << two << false << false << false
        << QStringList{QStringLiteral("cbDevicePort"), QStringLiteral("btnDeviceDownload")};
    QTest::newRow("ports, every capability")
        << two << true << true << true
        << QStringList{QStringLiteral("cbDevicePort"), QStringLiteral("btnDeviceConfig"),
                       QStringLiteral("btnDeviceClear"), QStringLiteral("btnDeviceDownload"),
                       QStringLiteral("actionUpdateDevice")};
    QTest::newRow("erase only") << QStringList{QStringLiteral("Port A")} << false << true << false
                                << QStringList{QStringLiteral("cbDevicePort"),
                                               QStringLiteral("btnDeviceClear"),
                                               QStringLiteral("btnDeviceDownload")};
    // Without ports nothing is enabled, whatever the plug-in can do.
    QTest::newRow("no ports, every capability")
        << QStringList() << true << true << true << QStringList();
}

void TestMainWindow::controlEnabling()
{
    QFETCH(QStringList, ports);
    QFETCH(QStringList, enabled);
    script().ports = ports;
    QFETCH(bool, canConfigure);
    QFETCH(bool, canErase);
    QFETCH(bool, canUpdate);
    script().canConfigure = canConfigure;
    script().canErase = canErase;
    script().canUpdate = canUpdate;

    CMainWindowImpl window;
    QVERIFY(choose(child<QComboBox>(window, "cbDevice"), UnitName));
    QStringList seen;
    for (const char *name :
         {"cbDevicePort", "btnDeviceConfig", "btnDeviceClear", "btnDeviceDownload"}) {
        if (child<QWidget>(window, name)->isEnabled())
            seen.append(QLatin1String(name));
    }
    // The update control is a QAction, not a QWidget, so it is checked on its own.
    if (child<QAction>(window, "actionUpdateDevice")->isEnabled())
        seen.append(QStringLiteral("actionUpdateDevice"));
    QCOMPARE(seen, enabled);

    auto *port = child<QComboBox>(window, "cbDevicePort");
    // An empty port list leaves a single "Click to Refresh" entry. Otherwise the box holds the
    // ports and the first is chosen.
    if (ports.isEmpty()) {
        QCOMPARE(port->count(), 1);
        QCOMPARE(port->currentText(), QStringLiteral("Click to Refresh"));
    } else {
        QCOMPARE(port->count(), ports.size());
        QCOMPARE(port->currentText(), ports.first());
    }
}

void TestMainWindow::captionsFollowThePlugin()
{
    CMainWindowImpl window;
    auto *device = child<QComboBox>(window, "cbDevice");
    auto *caption = child<QLabel>(window, "lblDevicePort");
    auto *download = child<QPushButton>(window, "btnDeviceDownload");
    QVERIFY(choose(device, UnitName));
    // The unit supplies its own caption and button text, while the plain kind gets the defaults.
    // Each kind also sets its own device id in the context.
    QCOMPARE(caption->text(), QStringLiteral("Cradle:"));
    QCOMPARE(download->text(), QStringLiteral("Fetch Rides"));
    QCOMPARE(m_fixture.context().currentDeviceId(), 41);
    QVERIFY(choose(device, PlainName));
    QCOMPARE(caption->text(), QStringLiteral("Port:"));
    QCOMPARE(download->text(), QStringLiteral("Download"));
    QCOMPARE(m_fixture.context().currentDeviceId(), 42);
}

void TestMainWindow::usbChangeRefreshesThePorts()
{
    CMainWindowImpl window;
    QVERIFY(chooseUnit(window, QStringLiteral("Port B")));
    auto *notifier = window.findChild<USBDeviceChangeNotifier *>();
    QVERIFY(notifier);
    auto *port = child<QComboBox>(window, "cbDevicePort");

    // Unplugged: nothing to choose, and the port used last is still remembered.
    script().ports.clear();
    // Emitting the notifier's signal directly stands in for a device being plugged in or removed.
    emit notifier->onUSBDeviceChange();
    QCOMPARE(child<QComboBox>(window, "cbDevice")->currentText(), UnitName);
    // The device stays chosen, but with no ports the port box and download are disabled.
    QVERIFY(!port->isEnabled());
    QCOMPARE(port->currentText(), QStringLiteral("Click to Refresh"));
    QVERIFY(!child<QPushButton>(window, "btnDeviceDownload")->isEnabled());

    // Plugged in again: the remembered port comes back.
    script().ports =
        QStringList{QStringLiteral("Port A"), QStringLiteral("Port B"), QStringLiteral("Port C")};
    emit notifier->onUSBDeviceChange();
    QCOMPARE(child<QComboBox>(window, "cbDevice")->currentText(), UnitName);
    QCOMPARE(port->count(), 3);
    // Port B, remembered from before, is chosen again from the new list of three.
    QCOMPARE(port->currentText(), QStringLiteral("Port B"));
    QVERIFY(child<QPushButton>(window, "btnDeviceDownload")->isEnabled());

    // A change while an operation runs leaves the busy window alone.
    bool stayedBusy = false;
    script().during = [&] {
        script().ports = QStringList{QStringLiteral("Port Z")};
        emit notifier->onUSBDeviceChange();
        // While the download runs, the port box stays disabled and is not refilled with Port Z.
        stayedBusy = !port->isEnabled() && port->findText(QStringLiteral("Port Z")) < 0;
    };
    script().workouts = {ScriptedWorkoutSpec()};
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QVERIFY(stayedBusy);
    // After the operation the change takes effect: Port Z is the only port and the box is enabled.
    QCOMPARE(port->currentText(), QStringLiteral("Port Z"));
    QVERIFY(port->isEnabled());
}

void TestMainWindow::noDeviceChosen()
{
    CMainWindowImpl window;
    // Clearing the device box leaves no device. Each of the three actions then shows the same box
    // instead of calling the plug-in.
    child<QComboBox>(window, "cbDevice")->clear();
    QVERIFY(!child<QPushButton>(window, "btnDeviceDownload")->isEnabled());
    window.onActionDownload();
    window.onActionDeviceClear();
    window.onActionUpdateDevice();
    const QString box = QStringLiteral("No device|Please choose a device from the dropdown on the "
                                       "toolbar.");
    QCOMPARE(driver().titlesAndTexts(), (QStringList{box, box, box}));
    QVERIFY(script().calls.isEmpty());
}

void TestMainWindow::operationDialogAndBusyState_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hasCancel");
    // Only a download has a cancel button. Every operation's title is the action followed by the
    // device's name.
    QTest::newRow("download") << QStringLiteral("download")
                              << QStringLiteral("Download Testing Unit") << true;
    QTest::newRow("erase") << QStringLiteral("erase") << QStringLiteral("Erase Testing Unit")
                           << false;
    QTest::newRow("update") << QStringLiteral("update") << QStringLiteral("Update Testing Unit")
                            << false;
}

void TestMainWindow::operationDialogAndBusyState()
{
    QFETCH(QString, operation);
    script().canErase = true;
    script().canUpdate = true;
    // Erase is set not to ask. The one scripted workout lets the download queue a row.
    script().confirmErase = false;
    script().workouts = {ScriptedWorkoutSpec()};
    CMainWindowImpl window;
    QVERIFY(chooseUnit(window, QStringLiteral("Port B")));
    DuringCall during;
    watchDuringCall(window, during);

    if (operation == QLatin1String("download"))
        child<QPushButton>(window, "btnDeviceDownload")->click();
    else if (operation == QLatin1String("erase"))
        child<QPushButton>(window, "btnDeviceClear")->click();
    else
        child<QAction>(window, "actionUpdateDevice")->trigger();

    QCOMPARE(script().calls, QStringList{operation});
    QCOMPARE(script().port, QStringLiteral("Port B"));
    QCOMPARE(script().contextClass, QByteArray("ProgressDlg"));
    QVERIFY(during.seen);
    QTEST(during.title, "title");
    // Before any report, the label names the device and port, and the progress value is 0.
    QCOMPARE(during.label, QStringLiteral("Intializing Testing Unit on Port B..."));
    QCOMPARE(during.value, 0);
    QTEST(during.hasCancel, "hasCancel");
    QVERIFY(during.modal);
    // While the plug-in works, every listed control is disabled and closing the window is refused.
    QCOMPARE(during.enabledControls, QStringList());
    QVERIFY(during.closeRefused);

    // Afterwards the dialog is gone and the controls are back.
    QVERIFY(window.findChildren<ProgressDlg *>().isEmpty());
    // btnDeviceClear is enabled afterwards only because this test turns erase on.
    for (const char *name : {"cbUser", "cbDevice", "cbDevicePort", "btnDeviceDownload",
                             "btnDeviceClear", "lblSelectAll", "btnLoginVL", "menubar"})
        QVERIFY2(child<QWidget>(window, name)->isEnabled(), name);
    // Save needs a checked row: only the download queued one.
    QCOMPARE(child<QPushButton>(window, "btnSave")->isEnabled(),
             operation == QLatin1String("download"));
}

void TestMainWindow::downloadQueuesWorkouts()
{
    QSettings settings;
    settings.setValue(QStringLiteral("DefaultSport"), QStringLiteral("Swim"));
    settings.setValue(QStringLiteral("SaveTo"), 0);
    // With no device set, the comment stays as written and the sport falls back to the default
    // "Swim".
    ScriptedWorkoutSpec nullDevice;
    nullDevice.comment = QStringLiteral("keeps its comment");
    nullDevice.time = utc(1, 10);
    nullDevice.duration = 60;
    ScriptedWorkoutSpec emptyDevice;
    // An empty device still gets the separator: "" + " " + "gains a space" gives " gains a space".
    emptyDevice.device = QStringLiteral("");
    emptyDevice.comment = QStringLiteral("gains a space");
    emptyDevice.sport = QStringLiteral("Run");
    emptyDevice.time = utc(3, 10);
    emptyDevice.duration = 3725;
    ScriptedWorkoutSpec named;
    named.device = QStringLiteral("Joule GPS");
    named.comment = QStringLiteral("hilly");
    named.sport = QStringLiteral("Bike");
    named.time = utc(2, 10);
    // A named device and a space go before the comment, and this workout is read-only.
    named.readOnly = true;
    script().workouts = {nullDevice, emptyDevice, named};

    CMainWindowImpl window;
    QVERIFY(chooseUnit(window));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QVERIFY(driver().boxes.isEmpty());
    // The download writes its raw file into the data folder, passed with native separators. The
    // version document is left unset.
    QCOMPARE(script().file, QDir::toNativeSeparators(
                                QDir(dataFolder()).filePath(QStringLiteral("logbridge.raw"))));
    QVERIFY(!script().versionDocumentSet);

    // Newest first, filed under the chosen account with the defaults of the options.
    const QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    QCOMPARE(queue->rowCount(), 3);
    const auto cell = [queue](int row, int column, int role = Qt::DisplayRole) {
        return queue->index(row, column).data(role);
    };
    QStringList comments, sports, devices, users, durations;
    // Every row comes in checked, with destination 0 from the SaveTo option, under the chosen
    // account.
    for (int row = 0; row < 3; ++row) {
        comments.append(cell(row, CWorkoutTableModel::ColumnComment).toString());
        sports.append(cell(row, CWorkoutTableModel::ColumnSport).toString());
        devices.append(cell(row, CWorkoutTableModel::ColumnDevice).toString());
        users.append(cell(row, CWorkoutTableModel::ColumnUsername).toString());
        durations.append(cell(row, CWorkoutTableModel::ColumnDuration).toString());
        QCOMPARE(cell(row, CWorkoutTableModel::ColumnSelected, Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        QCOMPARE(
            cell(row, CWorkoutTableModel::ColumnSaveTo, CWorkoutTableModel::SaveDestinationRole)
                .toInt(),
            0);
    }
    // Newest first by time: day 3, then day 2, then day 1.
    QCOMPARE(comments,
             (QStringList{QStringLiteral(" gains a space"), QStringLiteral("Joule GPS hilly"),
                          QStringLiteral("keeps its comment")}));
    QCOMPARE(sports,
             (QStringList{QStringLiteral("Run"), QStringLiteral("Bike"), QStringLiteral("Swim")}));
    QCOMPARE(devices, (QStringList{QString(), QStringLiteral("Joule GPS"), QString()}));
    QCOMPARE(users, repeated(QStringLiteral("unknown"), 3));
    // 3725 s is 1 h 2 min 5 s, shown as "01:02:05". The default length of -1 shows as "--:--:--",
    // and 60 s as "00:01:00".
    QCOMPARE(durations, (QStringList{QStringLiteral("01:02:05"), QStringLiteral("--:--:--"),
                                     QStringLiteral("00:01:00")}));
    QVERIFY(cell(1, CWorkoutTableModel::ColumnReadOnly, CWorkoutTableModel::ReadOnlyRole).toBool());
    // The hint in the empty table hides once rows exist, and Clear, Save and Merge become enabled.
    QVERIFY(!child<QTableView>(window, "tvQueued")->viewport()->findChild<QLabel *>()->isVisible());
    QVERIFY(child<QPushButton>(window, "btnClear")->isEnabled());
    QVERIFY(child<QPushButton>(window, "btnSave")->isEnabled());
    QVERIFY(child<QAction>(window, "actionMerge")->isEnabled());

    // A hand-off from the desktop application files the next download there, under no account.
    window.handleMessage(QStringLiteral("/opt/logbridge|-AXO4"));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    // The three new rows go to destination 3 with no account, while the first three keep their
    // own. All six workouts are still alive in the queue.
    QCOMPARE(queue->rowCount(), 6);
    int toAxo4 = 0;
    for (int row = 0; row < 6; ++row) {
        if (cell(row, CWorkoutTableModel::ColumnSaveTo, CWorkoutTableModel::SaveDestinationRole)
                .toInt() == 3) {
            ++toAxo4;
            QCOMPARE(cell(row, CWorkoutTableModel::ColumnUsername).toString(), QString());
        }
    }
    QCOMPARE(toAxo4, 3);
    QCOMPARE(script().liveWorkouts, 6);
}

void TestMainWindow::downloadSuccessBoxes_data()
{
    QTest::addColumn<int>("workouts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("boxes");
    // The padded text is compared exactly. Its title is the device's name.
    const QString none =
        QStringLiteral("Testing Unit|      No workouts found.                      ");
    const QString memory = QStringLiteral("Testing Unit|Memory is nearly full.");
    // With nothing found and a message, the message box comes after the "nothing found" box. With
    // workouts found, only the message is shown. Every box carries the warning icon.
    QTest::newRow("nothing found") << 0 << QString() << QStringList{none};
    QTest::newRow("nothing found, with a message")
        << 0 << QStringLiteral("Memory is nearly full.") << QStringList{none, memory};
    QTest::newRow("workouts, with a message")
        << 2 << QStringLiteral("Memory is nearly full.") << QStringList{memory};
}

void TestMainWindow::downloadSuccessBoxes()
{
    QFETCH(int, workouts);
    QFETCH(QString, message);
    for (int index = 0; index < workouts; ++index)
        script().workouts.append(ScriptedWorkoutSpec());
    script().message = message;
    CMainWindowImpl window;
    QVERIFY(chooseUnit(window));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QTEST(driver().titlesAndTexts(), "boxes");
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), workouts);
    for (const ModalDriver::Box &box : qAsConst(driver().boxes))
        QCOMPARE(box.icon, QMessageBox::Warning);
}

void TestMainWindow::downloadFailures_data()
{
    using Reports = QList<QPair<QString, double>>;
    QTest::addColumn<int>("outcome");
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");

    const QString generic =
        QStringLiteral("An error occurred while attempting to download from the Testing Unit.");
    const QString initial = QStringLiteral("Intializing Testing Unit on Port A...");
    // The first report starting with "Error:" becomes the box text, and the title gains the device
    // name. Error reports leave the progress label at the last plain report, here "Reading rides".
    QTest::newRow("first error message")
        << int(TestDeviceScript::Fail)
        << Reports{{QStringLiteral("Reading rides"), 40},
                   {QStringLiteral("Error: first"), 60},
                   {QStringLiteral("Error: second"), 70}}
        << QStringLiteral("Download error Testing Unit") << QStringLiteral("Error: first")
        << QStringLiteral("Reading rides");
    // A failure without an error report shows the bare title and the general text. The label stays
    // at the opening text.
    QTest::newRow("no error message") << int(TestDeviceScript::Fail) << Reports()
                                      << QStringLiteral("Download error") << generic << initial;
    // A thrown exception adds the device name and a code to the title. The text is the error
    // report if one came, else the general text.
    QTest::newRow("exception after an error message")
        << int(TestDeviceScript::ThrowStd) << Reports{{QStringLiteral("Error: link lost"), 10}}
        << QStringLiteral("Download error Testing Unit 0x387") << QStringLiteral("Error: link lost")
        << initial;
    QTest::newRow("exception of no standard kind")
        << int(TestDeviceScript::ThrowOther) << Reports()
        << QStringLiteral("Download error Testing Unit 0x387") << generic << initial;
}

void TestMainWindow::downloadFailures()
{
    using Reports = QList<QPair<QString, double>>;
    QFETCH(int, outcome);
    QFETCH(Reports, reports);
    script().outcome = TestDeviceScript::Outcome(outcome);
    script().reports = reports;
    // The plug-in hands out workouts before it fails; they must not reach the queue or leak.
    script().workouts = {ScriptedWorkoutSpec(), ScriptedWorkoutSpec()};
    CMainWindowImpl window;
    QVERIFY(chooseUnit(window));
    DuringCall during;
    watchDuringCall(window, during);
    child<QPushButton>(window, "btnDeviceDownload")->click();

    // Only one box appears, and the handed-out workouts are deleted, so neither rows nor live
    // workouts remain. The controls come back and the progress dialog is gone.
    QCOMPARE(driver().boxes.size(), 1);
    QTEST(driver().boxes.first().title, "title");
    QTEST(driver().boxes.first().text, "text");
    QCOMPARE(driver().boxes.first().icon, QMessageBox::Warning);
    QTEST(during.label, "label");
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), 0);
    QCOMPARE(script().liveWorkouts, 0);
    QVERIFY(child<QPushButton>(window, "btnDeviceDownload")->isEnabled());
    QVERIFY(window.findChildren<ProgressDlg *>().isEmpty());
}

void TestMainWindow::cancelReachesThePlugin()
{
    script().outcome = TestDeviceScript::WaitForCancel;
    // Presses the progress dialog's only button, the cancel, as soon as the dialog appears.
    driver().otherDialog = [](QWidget *dialog) {
        auto *progress = qobject_cast<ProgressDlg *>(dialog);
        if (!progress)
            return false;
        progress->findChild<QPushButton *>()->click();
        return true;
    };
    CMainWindowImpl window;
    QVERIFY(chooseUnit(window));
    QElapsedTimer timer;
    timer.start();
    child<QPushButton>(window, "btnDeviceDownload")->click();
    // The download ends within five seconds of the click. The plug-in's "Download cancelled"
    // report becomes the error box.
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(driver().titlesAndTexts(),
             QStringList{QStringLiteral("Download error Testing Unit|Error: Download cancelled.")});
}

void TestMainWindow::eraseAndUpdate_data()
{
    using Reports = QList<QPair<QString, double>>;
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("confirmErase");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("calls");

    const QString erase = QStringLiteral("erase");
    const QString update = QStringLiteral("update");
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    const int succeed = TestDeviceScript::Succeed;
    const int fail = TestDeviceScript::Fail;
    const QString askErase = QStringLiteral("Confirm|Erase Testing Unit ?");
    const QString askUpdate = QStringLiteral("Confirm|Update Testing Unit ?");

    // Erase asks only when the plug-in wants confirmation, and a No means the plug-in is never
    // called.
    QTest::newRow("erase asks first") << erase << true << yes << succeed << Reports()
                                      << QStringList{askErase} << QStringList{erase};
    QTest::newRow("erase refused")
        << erase << true << no << succeed << Reports() << QStringList{askErase} << QStringList();
    QTest::newRow("erase without asking")
        << erase << false << yes << succeed << Reports() << QStringList() << QStringList{erase};
    QTest::newRow("erase error") << erase << false << yes << fail
                                 << Reports{{QStringLiteral("Error: memory locked"), 30}}
                                 << QStringList{QStringLiteral(
                                        "Erase error Testing Unit|Error: memory locked")}
                                 << QStringList{erase};
    // Without an error report the title is bare and the text is the general one. A throw adds the
    // device name and a code to the title.
    QTest::newRow("erase fails silently")
        << erase << false << yes << fail << Reports()
        << QStringList{QStringLiteral(
               "Erase error|An error occurred while attempting to erase the Testing Unit.")}
        << QStringList{erase};
    QTest::newRow("erase throws") << erase << false << yes << int(TestDeviceScript::ThrowStd)
                                  << Reports()
                                  << QStringList{QStringLiteral(
                                         "Erase error Testing Unit 0x387|An error occurred while "
                                         "attempting to erase the Testing Unit.")}
                                  << QStringList{erase};
    // Update asks whatever confirmErase says.
    QTest::newRow("update asks even when erase would not")
        << update << false << yes << succeed << Reports() << QStringList{askUpdate}
        << QStringList{update};
    QTest::newRow("update refused")
        << update << true << no << succeed << Reports() << QStringList{askUpdate} << QStringList();
    QTest::newRow("update error")
        << update << true << yes << fail << Reports{{QStringLiteral("Error: bad firmware"), 80}}
        << QStringList{askUpdate, QStringLiteral("Update error Testing Unit|Error: bad firmware")}
        << QStringList{update};
    QTest::newRow("update fails silently")
        << update << true << yes << fail << Reports()
        << QStringList{askUpdate, QStringLiteral("Update error|An error occurred while attempting "
                                                 "to update the Testing Unit.")}
        << QStringList{update};
    QTest::newRow("update throws")
        << update << true << yes << int(TestDeviceScript::ThrowOther)
        << Reports{{QStringLiteral("Error: flash failed"), 5}}
        << QStringList{askUpdate,
                       QStringLiteral("Update error Testing Unit 0x386|Error: flash failed")}
        << QStringList{update};
}

void TestMainWindow::eraseAndUpdate()
{
    using Reports = QList<QPair<QString, double>>;
    QFETCH(QString, operation);
    QFETCH(bool, confirmErase);
    QFETCH(int, answer);
    QFETCH(int, outcome);
    QFETCH(Reports, reports);
    script().canErase = true;
    script().canUpdate = true;
    script().confirmErase = confirmErase;
    script().outcome = TestDeviceScript::Outcome(outcome);
    script().reports = reports;
    // The answer is for the confirmation box. It goes unused when nothing asks.
    driver().answerNext(QMessageBox::StandardButton(answer));

    CMainWindowImpl window;
    QVERIFY(chooseUnit(window));
    if (operation == QLatin1String("erase"))
        child<QPushButton>(window, "btnDeviceClear")->click();
    else
        child<QAction>(window, "actionUpdateDevice")->trigger();

    QTEST(driver().titlesAndTexts(), "boxes");
    QTEST(script().calls, "calls");
    // Whatever the outcome, both controls are enabled again afterwards.
    QVERIFY(child<QPushButton>(window, "btnDeviceClear")->isEnabled());
    QVERIFY(child<QAction>(window, "actionUpdateDevice")->isEnabled());
}

void TestMainWindow::configureGetsItsArguments()
{
    script().canConfigure = true;
    CMainWindowImpl window;
    QVERIFY(chooseUnit(window, QStringLiteral("Port B")));
    auto *settings = child<QPushButton>(window, "btnDeviceConfig");
    // configure gets the port, the configuration raw file in the data folder, and the window as
    // its parent, and shows no box itself.
    settings->click();
    QCOMPARE(script().calls, QStringList{QStringLiteral("configure")});
    QCOMPARE(script().port, QStringLiteral("Port B"));
    QCOMPARE(script().file,
             QDir::toNativeSeparators(
                 QDir(dataFolder()).filePath(QStringLiteral("logbridge_config.raw"))));
    QCOMPARE(script().parent, &window);
    QVERIFY(driver().boxes.isEmpty());

    // A failed settings dialog is the plug-in's to report; one that throws is caught.
    script().outcome = TestDeviceScript::Fail;
    // A plain failure shows nothing. A throw gives one box titled with the device name, and the
    // controls are enabled again.
    settings->click();
    QVERIFY(driver().boxes.isEmpty());
    script().outcome = TestDeviceScript::ThrowStd;
    settings->click();
    QCOMPARE(driver().boxes.size(), 1);
    QCOMPARE(driver().boxes.first().title, QStringLiteral("Settings error Testing Unit"));
    // All three clicks reached the plug-in.
    QCOMPARE(script().calls.size(), 3);
    QVERIFY(settings->isEnabled());
    QVERIFY(child<QComboBox>(window, "cbDevice")->isEnabled());
}

void TestMainWindow::selectAllNoneAndClear()
{
    // Three workouts on days 1 to 3 whose comments are their day numbers. Newest first, row 0 is
    // "3".
    for (int day = 1; day <= 3; ++day) {
        ScriptedWorkoutSpec spec;
        spec.time = utc(day, 8);
        spec.comment = QString::number(day);
        script().workouts.append(spec);
    }
    CMainWindowImpl window;
    QVERIFY(chooseUnit(window));
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    QCOMPARE(queue->rowCount(), 3);
    auto *clear = child<QPushButton>(window, "btnClear");
    const auto checked = [queue] {
        int count = 0;
        for (int row = 0; row < queue->rowCount(); ++row)
            count += queue->index(row, CWorkoutTableModel::ColumnSelected)
                         .data(Qt::CheckStateRole)
                         .toInt() == Qt::Checked;
        return count;
    };

    // Emitting linkActivated stands in for clicking the label's link. Clear is enabled only while
    // some row is checked.
    emit child<QLabel>(window, "lblSelectNone")->linkActivated(QStringLiteral("None"));
    QCOMPARE(checked(), 0);
    QVERIFY(!clear->isEnabled());
    emit child<QLabel>(window, "lblSelectAll")->linkActivated(QStringLiteral("All"));
    QCOMPARE(checked(), 3);
    QVERIFY(clear->isEnabled());

    // Clearing asks first; No keeps every row.
    driver().answerNext(QMessageBox::No);
    clear->click();
    QCOMPARE(queue->rowCount(), 3);

    // Yes removes the checked rows only (the newest row stays, unchecked).
    queue->setData(queue->index(0, CWorkoutTableModel::ColumnSelected), Qt::Unchecked,
                   Qt::CheckStateRole);
    QVERIFY(clear->isEnabled());
    clear->click();
    // Both clicks asked the same question, the first answered No.
    QCOMPARE(driver().titlesAndTexts(),
             repeated(QStringLiteral("Confirm|Clear selected workouts from list?"), 2));
    QCOMPARE(queue->rowCount(), 1);
    QCOMPARE(queue->index(0, CWorkoutTableModel::ColumnComment).data().toString(),
             QStringLiteral("3"));
    // The two checked rows were deleted; only the unchecked one is still alive.
    QCOMPARE(script().liveWorkouts, 1);
    QVERIFY(!clear->isEnabled());

    // With nothing checked the question still comes, and nothing goes.
    window.on_btnClear_clicked();
    QCOMPARE(driver().boxes.size(), 3);
    QCOMPARE(queue->rowCount(), 1);
}

void TestMainWindow::closeAsksWhenWorkoutsWait()
{
    {
        // With an empty queue the window closes without asking.
        CMainWindowImpl empty;
        empty.show();
        QVERIFY(empty.close());
        QVERIFY(driver().boxes.isEmpty());
    }
    script().workouts = {ScriptedWorkoutSpec()};
    CMainWindowImpl window;
    window.show();
    QVERIFY(chooseUnit(window, QStringLiteral("Port B")));
    child<QPushButton>(window, "btnDeviceDownload")->click();

    driver().answerNext(QMessageBox::No);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    driver().answerNext(QMessageBox::Yes);
    // No refuses the close and Yes allows it. The port in use is stored as the window closes.
    QVERIFY(window.close());
    QCOMPARE(driver().titlesAndTexts(),
             repeated(QStringLiteral("Confirm|Close without saving workouts?"), 2));
    ApplicationDatabase::Settings unit;
    m_fixture.context().database().loadSettings(UnitName, unit);
    QCOMPARE(unit.value(QStringLiteral("port")), QStringLiteral("Port B"));
}

void TestMainWindow::aboutBoxAndAddresses()
{
    AddressRecorder recorder;
    // The recorder receives the addresses for these schemes, so opening them only records them.
    for (const char *scheme : {"file", "https", "http"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
    CMainWindowImpl window;
    child<QAction>(window, "actionView_Files")->trigger();
    child<QAction>(window, "actionView_Online_Help")->trigger();
    child<QAction>(window, "actionCompatible_Devices_Files")->trigger();
    child<QPushButton>(window, "btnLoginVL")->click();
    for (const char *scheme : {"file", "https", "http"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    // The actions open, in order, the data folder, then the branding's help, devices and web-site
    // addresses.
    QCOMPARE(recorder.opened, (QList<QUrl>{QUrl::fromLocalFile(dataFolder()),
                                           QUrl(m_fixture.branding()->helpAddress),
                                           QUrl(m_fixture.branding()->devicesAddress),
                                           QUrl(m_fixture.branding()->webSiteAddress)}));

    child<QAction>(window, "actionAbout")->trigger();
    QCOMPARE(driver().boxes.size(), 1);
    const ModalDriver::Box about = driver().boxes.first();
    QCOMPARE(about.title, QStringLiteral("About Logbridge"));
    // The About box starts with the heading and build line. It contains the current year and links
    // to the help and web-site addresses.
    QVERIFY2(about.text.startsWith(QStringLiteral("<h3>Logbridge</h3>Build 3.0.93.14<p>")),
             qPrintable(about.text));
    QVERIFY(about.text.contains(QDate::currentDate().toString(QStringLiteral("yyyy"))));
    QVERIFY(about.text.contains(QStringLiteral("<a href=\"%1\">Online Help...</a>")
                                    .arg(m_fixture.branding()->helpAddress)));
    QVERIFY(about.text.contains(
        QStringLiteral("href=\"%1\"").arg(m_fixture.branding()->webSiteAddress)));
}

void TestMainWindow::windowKeepsItsSizeAndPlace()
{
    const QRect moved(QPoint(40, 30), QSize(1100, 700));
    {
        CMainWindowImpl window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(moved);
        // Lets the new geometry take effect before it is compared. Closing stores it, and the next
        // window opens with it.
        QCoreApplication::processEvents();
        QCOMPARE(window.geometry(), moved);
        QVERIFY(window.close());
    }
    CMainWindowImpl again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.geometry(), moved);
}

void TestMainWindow::sdxFilesFromDisk()
{
    const QString file = writeSdxFile(QStringLiteral("club-rides.sdx"));
    QVERIFY(!file.isEmpty());
    QStringList chosen = {file};
    // Types the chosen file's quoted name into the dialog's name field and accepts. With nothing
    // chosen, it rejects the dialog.
    driver().otherDialog = [&chosen](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        if (!dialog)
            return false;
        if (chosen.isEmpty()) {
            dialog->reject();
            return true;
        }
        dialog->setDirectory(QFileInfo(chosen.first()).path());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QLatin1Char('"') + QFileInfo(chosen.first()).fileName() + QLatin1Char('"'));
        static_cast<QDialog *>(dialog)->accept();
        return true;
    };

    // Lets anyone look at the window: LOGBRIDGE_SCREENSHOT_DIR=folder ctest -R tst_mainwindow
    // The picture uses the font size of a desktop; the offscreen platform's default is larger.
    const QString screenshots = qEnvironmentVariable("LOGBRIDGE_SCREENSHOT_DIR");
    // The font in use is kept so it can be put back after a screenshot.
    const QFont platformFont = QApplication::font();
    if (!screenshots.isEmpty())
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));

    CMainWindowImpl window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(choose(child<QComboBox>(window, "cbDevice"), Sdx));
    auto *open = child<QPushButton>(window, "btnDeviceDownload");
    QCOMPARE(open->text(), QStringLiteral("Open Files"));
    open->click();
    QVERIFY(driver().boxes.isEmpty());

    const QAbstractItemModel *queue = child<QTableView>(window, "tvQueued")->model();
    // Four rows, newest first. Row 0 is the longest ride: its device is make and model joined by a
    // space, and its comment starts with that device.
    QCOMPARE(queue->rowCount(), 4);
    const auto cell = [queue](int row, int column) {
        return queue->index(row, column).data().toString();
    };
    QCOMPARE(cell(0, CWorkoutTableModel::ColumnDevice), QStringLiteral("SRM PowerControl 7"));
    QCOMPARE(cell(0, CWorkoutTableModel::ColumnComment),
             QStringLiteral("SRM PowerControl 7 Long ride with the club"));
    // 10980 s is 3 h 3 min 0 s, shown as "03:03:00".
    QCOMPARE(cell(0, CWorkoutTableModel::ColumnDuration), QStringLiteral("03:03:00"));
    QCOMPARE(cell(0, CWorkoutTableModel::ColumnChannels),
             QStringLiteral("Power, HR, Cadence, Speed, Elevation"));
    // Row 3 is the oldest ride, filed under the prepared account.
    QCOMPARE(cell(3, CWorkoutTableModel::ColumnSport), QStringLiteral("Bike"));
    QCOMPARE(cell(3, CWorkoutTableModel::ColumnUsername), QStringLiteral("unknown"));

    // At the window's first size every column is in view, without scrolling.
    QCOMPARE(window.size(), QSize(1019, 600));
    auto *view = child<QTableView>(window, "tvQueued");
    QCoreApplication::processEvents();
    // A maximum of 0 means the scroll bar cannot move. The column widths summed must also fit the
    // viewport, with the comment column at least 150 wide.
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    int columnsWidth = 0;
    for (int column = 0; column < CWorkoutTableModel::ColumnCount; ++column)
        columnsWidth += view->columnWidth(column);
    QVERIFY2(
        columnsWidth <= view->viewport()->width(),
        qPrintable(QStringLiteral("%1 > %2").arg(columnsWidth).arg(view->viewport()->width())));
    QVERIFY(view->columnWidth(CWorkoutTableModel::ColumnComment) >= 150);

    if (!screenshots.isEmpty()) {
        // A short wait lets the window paint first. The font is restored before the check, so a
        // failed save does not leave the screenshot font.
        QTest::qWait(50);
        const bool saved =
            window.grab().save(QDir(screenshots).filePath(QStringLiteral("main-window.png")));
        QApplication::setFont(platformFont);
        QVERIFY(saved);
    }

    // A file dialog left with Cancel finds nothing, and the queue keeps its rows.
    chosen.clear();
    open->click();
    // A cancelled file dialog gives a "nothing found" box titled with the SDX kind's name, and the
    // four rows stay.
    QCOMPARE(
        driver().titlesAndTexts(),
        QStringList{QStringLiteral("Velantro SDX|      No workouts found.                      ")});
    QCOMPARE(queue->rowCount(), 4);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
