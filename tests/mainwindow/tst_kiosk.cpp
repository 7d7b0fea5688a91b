// Kiosk mode against the local web service: the sign-in dialog, the sign-out triggers with what
// they ask and what they forget, the idle watchdog and the idle timer's restart points.
#include "ApplicationDatabase.h"
#include "CKioskLoginDlg.h"
#include "CKioskWatchdogDlg.h"
#include "CMainWindowImpl.h"
#include "KioskSession.h"
#include "MainWindowFixture.h"
#include "QueueEntry.h"
#include "SimWebService.h"
#include "TestDeviceScript.h"
#include "TestFiles.h"
#include "VLAppContext.h"
#include "WidgetLookup.h"
#include "WorkoutQueue.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {
const QString User = QStringLiteral("ann");
const QString Password = QStringLiteral("secret");
const QString UnitName = QStringLiteral("Testing Unit");

// Queues the click of one of the dialog's standard buttons, so that it runs once the event loop
// turns again and not inside the hook that is still handling the dialog. findChild assumes the
// dialog has a button box.
void clickLater(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    QAbstractButton *button = dialog->findChild<QDialogButtonBox *>()->button(which);
    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
}

// Reads the "username" field of each row that getUsers puts into the model. When getUsers fails
// the list comes back empty, so a failed query looks the same as a database with no accounts.
QStringList userNames(ApplicationDatabase &database)
{
    QSqlQueryModel model;
    QStringList names;
    if (database.getUsers(&model)) {
        for (int row = 0; row < model.rowCount(); ++row)
            names.append(model.record(row).value(QStringLiteral("username")).toString());
    }
    return names;
}
} // namespace

// Each test builds its own CMainWindowImpl, and logoutKioskUser(true) brings up the first sign-in.
// The dialog hook set up by answerDialogs records what each sign-in saw in m_signIns and always
// signs in as User.
class TestKiosk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signInNeedsBothFields_data();
    void signInNeedsBothFields();
    void signInAnswers_data();
    void signInAnswers();

    void signInFillsTheWindow();
    void finishedSignsOut_data();
    void finishedSignsOut();
    void closeIsRefused();
    void signInSendsOnlyTheUsersUploads();
    void watchdog_data();
    void watchdog();
    void pressesRestartTheIdleTimer_data();
    void pressesRestartTheIdleTimer();
    void operationsHoldTheIdleTimer();

private:
    // What the sign-in dialog saw each time it came up.
    struct SignIn
    {
        // The account names in the database at the moment the dialog appeared. An empty list shows
        // that the previous person's accounts were dropped before anyone signed in.
        QStringList accounts;
        bool centralEnabled = true;
        // True if either raw file from a download or a configuration survived the sign-out.
        bool rawFilesLeft = false;
        bool savedFolderLeft = false;
        // The signed-out user's uploads still waiting in "queued".
        int pendingLeft = 0;
    };

    // Answers the sign-in dialog with the test account and the watchdog as watchdogAccepts says.
    void answerDialogs();
    // Each row is a ScriptedWorkout that counts itself in m_liveWorkouts. A test that leaves rows
    // in the queue must remove them, or cleanup's check for zero fails.
    void addQueueRows(CMainWindowImpl &window, int rows);
    // Returns null if the window has no KioskSession child.
    KioskSession *session(CMainWindowImpl &window) { return window.findChild<KioskSession *>(); }

    MainWindowFixture m_fixture;
    // Made new for each test in init, so accounts, faults and recorded uploads do not carry over.
    // It is reset after the fixture ends its test.
    std::unique_ptr<SimWebService> m_service;
    ITestDeviceControl *m_control = nullptr;
    QList<SignIn> m_signIns;
    // True lets the watchdog's count-down run to its end, which signs the person out. False
    // presses Cancel, which keeps them signed in.
    bool m_watchdogAccepts = true;
    QString m_lastCountdown;
    int m_watchdogs = 0;
    bool m_closeDuringSignIn = false;
    bool m_closeRefusedDuringSignIn = false;
    // Raised by each ScriptedWorkout as it is built and lowered as it is deleted. It must be back
    // to zero when cleanup runs.
    int m_liveWorkouts = 0;
};

void TestKiosk::initTestCase()
{
    QString error;
    // Only the test device plug-in is loaded, so it is plugin(0), and its root object yields the
    // script the tests edit.
    QVERIFY2(m_fixture.loadPlugins(
                 {QStringLiteral(LOGBRIDGE_MAINWINDOW_PLUGIN_DIR "/testdevice.so")}, &error),
             qPrintable(error));
    m_control = qobject_cast<ITestDeviceControl *>(m_fixture.plugin(0));
    QVERIFY(m_control);
}

void TestKiosk::init()
{
    QVERIFY(m_fixture.startTest());
    m_fixture.restartContext(true);
    // An account an earlier person left behind.
    QVERIFY(m_fixture.prepareDataFolder({{QStringLiteral("earlier"), QStringLiteral("pw")}}));
    m_service = std::make_unique<SimWebService>();
    m_service->addAccount(User, Password);
    QVERIFY(m_service->start());
    // Points the window and its dialogs at the local service, without SSL, through the settings
    // they read.
    QSettings settings;
    settings.setValue(QStringLiteral("network/host"), m_service->hostAndPort());
    settings.setValue(QStringLiteral("network/usessl"), false);
    // Back to the script's defaults, so that ports, outcomes or hooks set by one test do not reach
    // the next.
    m_control->script() = TestDeviceScript();
    m_signIns.clear();
    m_watchdogAccepts = true;
    m_lastCountdown.clear();
    m_watchdogs = 0;
    m_closeDuringSignIn = false;
    m_closeRefusedDuringSignIn = false;
    // Installed after the fields it reads and writes have been reset.
    answerDialogs();
}

void TestKiosk::cleanup()
{
    m_fixture.endTest();
    m_service.reset();
    // Every workout handed to a queue must have been deleted by the end of the test. Tests that
    // keep rows remove them themselves.
    QCOMPARE(m_liveWorkouts, 0);
}

void TestKiosk::answerDialogs()
{
    // The hook returns true for a dialog it has handled and false for any other, which is left to
    // the driver. Each sign-in is recorded before it is answered, so the record shows the state
    // left by the sign-out.
    m_fixture.driver().otherDialog = [this](QWidget *dialog) {
        if (dialog->objectName() == QLatin1String("LoginDlg")) {
            SignIn seen;
            seen.accounts = userNames(m_fixture.context().database());
            seen.centralEnabled =
                child<QWidget>(*dialog->parentWidget(), "centralwidget")->isEnabled();
            seen.rawFilesLeft =
                QFile::exists(m_fixture.dataPath(QStringLiteral("logbridge.raw"))) ||
                QFile::exists(m_fixture.dataPath(QStringLiteral("logbridge_config.raw")));
            // Only the signed-in user's own folders are looked at. Other owners' files are checked
            // by the tests themselves.
            seen.savedFolderLeft = QDir(m_fixture.dataPath(QStringLiteral("saved/ann"))).exists();
            seen.pendingLeft = QDir(m_fixture.dataPath(QStringLiteral("queued/ann")))
                                   .entryList(QDir::Files)
                                   .size();
            m_signIns.append(seen);
            // Closing the window behind the sign-in opens no second one.
            if (m_closeDuringSignIn)
                m_closeRefusedDuringSignIn = !dialog->parentWidget()->close();
            dialog->findChild<QLineEdit *>(QStringLiteral("editUsername"))->setText(User);
            dialog->findChild<QLineEdit *>(QStringLiteral("editPassword"))->setText(Password);
            // Credentials are typed first, then OK is queued. The sign-in against the service runs
            // after this hook returns.
            clickLater(dialog, QDialogButtonBox::Ok);
            return true;
        }
        if (auto *watchdog = qobject_cast<CKioskWatchdogDlg *>(dialog)) {
            ++m_watchdogs;
            if (!m_watchdogAccepts) {
                // Cancel means someone is still at the machine, so nobody is signed out.
                clickLater(dialog, QDialogButtonBox::Cancel);
                return true;
            }
            // The count-down is driven here rather than waited for.
            QTimer::singleShot(0, watchdog, [this, watchdog] {
                // Calls onTimer once per count-down second, noting the label before each tick and
                // once more after the last. When the count-down runs out, that final text is
                // checked to be "0 Seconds". The single-shot uses the dialog as its context, so it
                // does not run if the dialog is gone first.
                for (int second = 0; second < CKioskWatchdogDlg::CountdownSeconds; ++second) {
                    m_lastCountdown =
                        watchdog->findChild<QLabel *>(QStringLiteral("lblCountdown"))->text();
                    watchdog->onTimer();
                }
                m_lastCountdown =
                    watchdog->findChild<QLabel *>(QStringLiteral("lblCountdown"))->text();
            });
            return true;
        }
        return false;
    };
}

void TestKiosk::addQueueRows(CMainWindowImpl &window, int rows)
{
    QList<CLogbridgeWorkout *> workouts;
    for (int row = 0; row < rows; ++row)
        workouts.append(new ScriptedWorkout(ScriptedWorkoutSpec(), &m_liveWorkouts));
    // Rows are filed under User as coming from a file.
    window.findChild<WorkoutQueue *>()->adopt(workouts, User, WorkoutQueue::Origin::File);
}

void TestKiosk::signInNeedsBothFields_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both empty") << QString() << QString() << false;
    QTest::newRow("no password") << User << QString() << false;
    QTest::newRow("no user") << QString() << Password << false;
    QTest::newRow("both") << User << Password << true;
}

void TestKiosk::signInNeedsBothFields()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, enabled);
    // A free-standing dialog, built with the service's address and an empty second argument, so it
    // can be checked without a main window.
    CKioskLoginDlg dialog(m_service->hostAndPort(), QString());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Login"));
    dialog.findChild<QLineEdit *>(QStringLiteral("editUsername"))->setText(user);
    dialog.findChild<QLineEdit *>(QStringLiteral("editPassword"))->setText(password);
    QPushButton *signIn = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QCOMPARE(signIn->text(), QStringLiteral("Sign in"));
    QCOMPARE(signIn->isEnabled(), enabled);
    // Neither Escape nor the close button dismisses the sign-in.
    dialog.reject();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Still visible after both reject() and Escape, so the only way out is signing in.
    QVERIFY(dialog.isVisible());
}

void TestKiosk::signInAnswers_data()
{
    QTest::addColumn<QString>("password");
    // The fault is stored as an int and cast back to SimWebService::Fault in the test.
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("boxText");
    const int none = int(SimWebService::Fault::None);
    QTest::newRow("right password") << Password << none << true << QString();
    QTest::newRow("wrong password, no error text")
        << QStringLiteral("wrong") << none << false
        << QStringLiteral("The web service did not accept this username and password.");
    QTest::newRow("service fault shows its error")
        << Password << int(SimWebService::Fault::SoapFault) << false
        << QStringLiteral("Simulated server failure");
}

void TestKiosk::signInAnswers()
{
    QFETCH(QString, password);
    QFETCH(int, fault);
    QFETCH(bool, accepted);
    QFETCH(QString, boxText);
    // Applies to the authentication requests the dialog makes next.
    m_service->setAuthenticateFault(SimWebService::Fault(fault));
    CKioskLoginDlg dialog(m_service->hostAndPort(), QString());
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("editUsername"))->setText(User);
    dialog.findChild<QLineEdit *>(QStringLiteral("editPassword"))->setText(password);
    // accept() tries the sign-in before returning. On success the result is Accepted and the
    // dialog hides. On refusal it stays open for another try.
    dialog.accept();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
    if (boxText.isEmpty()) {
        QVERIFY(m_fixture.driver().boxes.isEmpty());
        return;
    }
    // A refusal shows exactly one box with no title. Its text is checked only by prefix, and the
    // OK button stays enabled.
    QCOMPARE(m_fixture.driver().boxes.size(), 1);
    QCOMPARE(m_fixture.driver().boxes.first().title, QString());
    QVERIFY2(m_fixture.driver().boxes.first().text.startsWith(boxText),
             qPrintable(m_fixture.driver().boxes.first().text));
    QVERIFY(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestKiosk::signInFillsTheWindow()
{
    CMainWindowImpl window;
    QVERIFY(window.isInitialised());
    window.show();
    m_closeDuringSignIn = true;
    window.logoutKioskUser(true);
    QCOMPARE(m_signIns.size(), 1);
    QVERIFY(m_closeRefusedDuringSignIn);
    QVERIFY(window.isVisible());
    // The person before is forgotten before anyone signs in.
    QCOMPARE(m_signIns.first().accounts, QStringList());
    QVERIFY(!m_signIns.first().centralEnabled);

    // After the sign-in the database holds only the account that signed in, and the user box shows
    // just that one.
    QCOMPARE(userNames(m_fixture.context().database()), QStringList{User});
    QComboBox *users = child<QComboBox>(window, "cbUser");
    QCOMPARE(users->count(), 1);
    QCOMPARE(users->currentText(), User);
    QVERIFY(child<QWidget>(window, "centralwidget")->isEnabled());
    // Viewing the data folder and editing accounts are hidden in kiosk mode.
    QVERIFY(!child<QAction>(window, "actionView_Files")->isVisible());
    QVERIFY(!child<QAction>(window, "actionEdit_Login_Accounts")->isVisible());
    QTimer *idle = session(window)->idleTimer();
    QVERIFY(idle->isActive());
    // Once signed in, the idle timer runs with a two-minute interval (120000 ms).
    QCOMPARE(idle->interval(), 120000);
    QVERIFY(m_fixture.driver().boxes.isEmpty());
}

void TestKiosk::finishedSignsOut_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("signedOut");

    const QString question = QStringLiteral("Confirm|Logout without saving workouts?");
    // The count of 2 in this text matches the rows that set pending to 2.
    const QString waiting = QStringLiteral("2 workouts could not be uploaded yet; they will be "
                                           "sent the next time you sign in here.");
    // With nothing queued and nothing pending there is no box and the sign-out happens at once;
    // the answer goes unused.
    QTest::newRow("empty queue: no question")
        << 0 << 0 << int(QMessageBox::Yes) << QStringList() << true;
    QTest::newRow("workouts wait, yes")
        << 2 << 0 << int(QMessageBox::Yes) << QStringList{question} << true;
    QTest::newRow("workouts wait, no")
        << 1 << 0 << int(QMessageBox::No) << QStringList{question} << false;
    // When rows and the person's own pending uploads both exist, the note about waiting uploads
    // joins the question after a blank line.
    QTest::newRow("own uploads still waiting")
        << 1 << 2 << int(QMessageBox::Yes)
        << QStringList{question + QStringLiteral("\n\n") + waiting} << true;
    // With only pending uploads there is no question, just a box titled with the program name and
    // answered with Ok.
    QTest::newRow("only uploads waiting")
        << 0 << 2 << int(QMessageBox::Ok) << QStringList{QStringLiteral("Logbridge|") + waiting}
        << true;
}

void TestKiosk::finishedSignsOut()
{
    QFETCH(int, rows);
    QFETCH(int, pending);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    QFETCH(bool, signedOut);

    CMainWindowImpl window;
    // The first sign-in; everything below is then left by this person.
    window.logoutKioskUser(true);
    addQueueRows(window, rows);
    for (int file = 0; file < pending; ++file)
        QVERIFY(writeFile(m_fixture.dataPath(QStringLiteral("queued/ann/w%1.sdx").arg(file)), "x"));
    // Someone else's upload that failed earlier is not this person's concern.
    QVERIFY(writeFile(m_fixture.dataPath(QStringLiteral("queued/bob/b.sdx")), "x"));
    QVERIFY(writeFile(m_fixture.dataPath(QStringLiteral("saved/ann/copy.sdx")), "x"));
    // A saved copy and a raw download file that a completed sign-out must remove before the next
    // person signs in.
    QVERIFY(writeFile(m_fixture.dataPath(QStringLiteral("logbridge.raw")), "raw"));
    // Drops any boxes from the first sign-in, so only those caused by the finish button are
    // compared.
    m_fixture.driver().boxes.clear();
    m_fixture.driver().answerNext(QMessageBox::StandardButton(answer));

    child<QPushButton>(window, "btnKioskFinished")->click();
    QCOMPARE(m_signIns.size(), signedOut ? 2 : 1);
    // After signing in again, the pending uploads are sent and their report box arrives later, so
    // the test waits for it and compares only the boxes before it.
    if (signedOut && pending > 0) {
        // Signing in again sends what waited; its report comes last.
        QTRY_COMPARE(m_fixture.driver().boxes.size(), boxes.size() + 1);
        QCOMPARE(m_fixture.driver().titlesAndTexts().mid(0, boxes.size()), boxes);
    } else {
        QCOMPARE(m_fixture.driver().titlesAndTexts(), boxes);
    }
    const QTableView *queue = child<QTableView>(window, "tvQueued");
    if (!signedOut) {
        QCOMPARE(queue->model()->rowCount(), rows);
        QVERIFY(QFile::exists(m_fixture.dataPath(QStringLiteral("logbridge.raw"))));
        // On No the rows and the raw file stay. The rows are then removed so that cleanup's count
        // of live workouts reaches zero.
        window.findChild<WorkoutQueue *>()->setAllChecked(true);
        window.findChild<WorkoutQueue *>()->removeChecked();
        return;
    }
    const SignIn &next = m_signIns.last();
    QCOMPARE(next.accounts, QStringList());
    QVERIFY(!next.rawFilesLeft);
    QVERIFY(!next.savedFolderLeft);
    // Rows go with the sign-out, while files waiting in queued/ann are still there when the next
    // sign-in starts.
    QCOMPARE(queue->model()->rowCount(), 0);
    // Failed uploads wait for their owner's next sign-in.
    QCOMPARE(next.pendingLeft, pending);
    QVERIFY(QFile::exists(m_fixture.dataPath(QStringLiteral("queued/bob/b.sdx"))));
}

void TestKiosk::closeIsRefused()
{
    CMainWindowImpl window;
    window.show();
    window.logoutKioskUser(true);
    addQueueRows(window, 1);
    m_fixture.driver().answerNext(QMessageBox::No);
    QVERIFY(!window.close());
    QCOMPARE(m_signIns.size(), 1);
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), 1);
    m_fixture.driver().answerNext(QMessageBox::Yes);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(m_signIns.size(), 2);
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), 0);
}

void TestKiosk::signInSendsOnlyTheUsersUploads()
{
    // One waiting file belongs to the person who signs in and one to the account from before. Only
    // the first may be uploaded.
    QVERIFY(writeFile(m_fixture.dataPath(QStringLiteral("queued/ann/w.sdx")), "<sdx/>"));
    QVERIFY(writeFile(m_fixture.dataPath(QStringLiteral("queued/earlier/e.sdx")), "<sdx/>"));
    CMainWindowImpl window;
    window.logoutKioskUser(true);
    // The upload runs after the sign-in returns, so the test waits for its report box. section(1)
    // drops the title and keeps the text.
    QTRY_COMPARE(m_fixture.driver().boxes.size(), 1);
    QCOMPARE(m_fixture.driver().titlesAndTexts().first().section(QLatin1Char('|'), 1),
             QStringLiteral("Finished saving 1 of 1 queued workouts."));
    QCOMPARE(m_service->uploads().size(), 1);
    QCOMPARE(m_service->uploads().first().user, User);
    // The sent file moves to saved/ann and the queued label empties; the other owner's file stays
    // queued.
    QVERIFY(QFile::exists(m_fixture.dataPath(QStringLiteral("saved/ann/w.sdx"))));
    QVERIFY(QFile::exists(m_fixture.dataPath(QStringLiteral("queued/earlier/e.sdx"))));
    QVERIFY(child<QLabel>(window, "lblQueuedFiles")->text().isEmpty());
    // The run held the idle timer; its end starts it again.
    QTRY_VERIFY(session(window)->idleTimer()->isActive());
}

void TestKiosk::watchdog_data()
{
    QTest::addColumn<bool>("accepts");
    QTest::newRow("count-down runs out") << true;
    QTest::newRow("someone stays") << false;
}

void TestKiosk::watchdog()
{
    QFETCH(bool, accepts);
    m_watchdogAccepts = accepts;
    CMainWindowImpl window;
    window.logoutKioskUser(true);
    addQueueRows(window, 1);
    // A result box nobody closed.
    auto *leftOpen = new QMessageBox(QMessageBox::Information, QStringLiteral("Download"),
                                     QStringLiteral("Done"), QMessageBox::Ok, &window);
    // Non-modal, so the box does not block the watchdog.
    leftOpen->setWindowModality(Qt::NonModal);
    leftOpen->show();

    QTimer *idle = session(window)->idleTimer();
    idle->start(1);
    QTRY_VERIFY(m_watchdogs == 1 && !window.findChild<CKioskWatchdogDlg *>());
    // A count-down that runs out signs the person out, clearing the queue and the open box; Cancel
    // keeps both. Either way the idle timer runs again at two minutes and no question is asked.
    QCOMPARE(m_signIns.size(), accepts ? 2 : 1);
    QVERIFY(idle->isActive());
    QCOMPARE(idle->interval(), 120000);
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), accepts ? 0 : 1);
    // An automatic sign-out asks nothing and closes what was left open.
    QVERIFY(m_fixture.driver().boxes.isEmpty());
    QCOMPARE(leftOpen->isVisible(), !accepts);
    if (accepts) {
        QCOMPARE(m_lastCountdown, QStringLiteral("0 Seconds"));
    } else {
        // After Cancel the row is still there, and it is removed for cleanup's count.
        window.findChild<WorkoutQueue *>()->setAllChecked(true);
        window.findChild<WorkoutQueue *>()->removeChecked();
    }
}

void TestKiosk::pressesRestartTheIdleTimer_data()
{
    QTest::addColumn<bool>("key");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("mouse press") << false << true;
    QTest::newRow("key press") << true << true;
    QTest::newRow("signed out: nothing runs") << true << false;
}

// The timer is stopped, then one press lands on the table's viewport. It restarts only while
// someone is signed in; without a sign-in the press leaves it stopped.
void TestKiosk::pressesRestartTheIdleTimer()
{
    QFETCH(bool, key);
    QFETCH(bool, signedIn);
    CMainWindowImpl window;
    window.show();
    if (signedIn)
        window.logoutKioskUser(true);
    QTimer *idle = session(window)->idleTimer();
    idle->stop();
    QWidget *table = child<QTableView>(window, "tvQueued")->viewport();
    if (key)
        QTest::keyClick(table, Qt::Key_A);
    else
        QTest::mouseClick(table, Qt::LeftButton);
    QCOMPARE(idle->isActive(), signedIn);
}

void TestKiosk::operationsHoldTheIdleTimer()
{
    // An erase that fails, with the confirmation asked by default. The plug-in presses a key while
    // it works and records whether the idle timer was running then.
    CMainWindowImpl window;
    window.logoutKioskUser(true);
    TestDeviceScript &script = m_control->script();
    script.canErase = true;
    script.outcome = TestDeviceScript::Fail;
    QVERIFY(choose(child<QComboBox>(window, "cbDevice"), UnitName));
    QTimer *idle = session(window)->idleTimer();
    // Starts true, so the check fails if the during hook never runs.
    bool activeDuringErase = true;
    script.during = [&] {
        // Someone's presses during the operation do not start the timer either.
        QTest::keyClick(child<QTableView>(window, "tvQueued")->viewport(), Qt::Key_A);
        activeDuringErase = idle->isActive();
    };
    // The timer must not fire inside the operation even if it was about to.
    idle->start(1);
    child<QPushButton>(window, "btnDeviceClear")->click();
    QCOMPARE(script.calls, QStringList{QStringLiteral("erase")});
    QVERIFY(!activeDuringErase);
    QCOMPARE(m_fixture.driver().titlesAndTexts(),
             (QStringList{QStringLiteral("Confirm|Erase Testing Unit ?"),
                          QStringLiteral("Erase error|An error occurred while attempting to erase "
                                         "the Testing Unit.")}));
    // The timer runs again after the operation. Only one sign-in was ever made, so the 1 ms start
    // led to no sign-out.
    QVERIFY(idle->isActive());
    QCOMPARE(m_signIns.size(), 1);
}

QTEST_MAIN(TestKiosk)
#include "tst_kiosk.moc"
