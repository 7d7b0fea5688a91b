// Tests of the account dialogs against the local web service and a real "application.dat": what
// the account dialog accepts and refuses, and adding, editing and deleting accounts in "Manage
// User Accounts" down to the file, with the account folders that follow a new name.
#include "AccountFolders.h"
#include "AccountTestSupport.h"
#include "CUserCredsDlg.h"
#include "ModalAnswerer.h"
#include "ProgramIdentity.h"
#include "SafeFolderName.h"
#include "SimWebService.h"
#include "TestFiles.h"
#include "UserCreds.h"
#include "UsersDlg.h"
#include "VLAppContext.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using testsupport::writeFile;

using namespace AccountTestSupport;

namespace {

// Title of the account dialog and of every message box it opens; the data-driven test checks each
// seen box against it.
const QString CredsTitle = QStringLiteral("Test Online Account");
// Warning text shown when the service refuses the name and password; the "refused authentication"
// rows show that the dialog still accepts after it, so the account is kept anyway.
const QString WrongPassword =
    QStringLiteral("Username/Password could not be authenticated. Wrong password?");

// Fills the account dialog that the handler gets and presses one of its buttons.
ModalAnswerer::Handler fillCreds(const QString &name, const QString &password,
                                 QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok)
{
    // The lambda captures by value, so the name, password and button outlive this call until the
    // answerer runs it on the open dialog. The 10-second answer timeout bounds each service call
    // made by the test.
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<CUserCredsDlg *>(modal);
        QVERIFY2(dialog, "the account dialog was expected");
        dialog->setAnswerTimeout(10000);
        // While editing, the name edit is disabled and keeps the stored name, so edit tests pass
        // an empty name here and it is never typed.
        if (dialog->creds()->usernameEdit()->isEnabled())
            dialog->setUsername(name);
        dialog->setPassword(password);
        // Clicking the real button box runs the dialog's own accept or reject path, unlike tests
        // that call on_buttonBox_accepted directly.
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(button)->click();
    };
}

} // namespace

// Each test gets a fresh temporary data folder, database, simulated service and settings from
// init(), and cleanup() tears them down. No state carries over between tests.
class TestAccountDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase once before everything, and init and cleanup around each test
    // function and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void credsDialogChecksWhatWasTyped_data();
    void credsDialogChecksWhatWasTyped();
    void credsDialogSaysWhyTheCheckFailed();

    void usersDialogShowsOnlyNames();
    void sslBoxWritesSettingAtOnce_data();
    void sslBoxWritesSettingAtOnce();
    void addUserStoresAccount_data();
    void addUserStoresAccount();
    void refusedNameKeepsDialogOpen();
    void cancelledAddStoresNothing();
    void editReachesTheFile();
    void deleteUserKeepsTheRowIndex_data();
    void deleteUserKeepsTheRowIndex();
    void lastAccountIsNotDeleted();
    void failedSubmitIsShownAndUndone_data();
    void failedSubmitIsShownAndUndone();

    void newAccountFoldersTakeItsCapitals();
    void folderRenamingStaysSafe_data();
    void folderRenamingStaysSafe();
    void unsafeNameRenamesNothingOutside();

private:
    QString databaseFile() const
    {
        return QDir(m_dataFolder).filePath(QStringLiteral("application.dat"));
    }
    QString dataPath(const QString &relative) const
    {
        return QDir(m_dataFolder).filePath(relative);
    }
    // A "Manage User Accounts" dialog on a fresh table model with row selected.
    std::unique_ptr<UsersDlg> usersDialog(int row = 0);

    // Members are destroyed in reverse order of declaration, so m_model goes before m_context and
    // m_branding, whose address the context holds, outlives the context.
    TestBranding m_branding;
    // Deleting the temporary directory removes it with its contents, so each test's files vanish
    // in cleanup().
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_dataFolder;
    std::unique_ptr<VLAppContext> m_context;
    std::unique_ptr<SimWebService> m_service;
    std::unique_ptr<QSqlTableModel> m_model;
};

// Runs before any init(), so the identity it applies is in place before any QSettings object is
// created below.
void TestAccountDialogs::initTestCase()
{
    ProgramIdentity::apply();
}

void TestAccountDialogs::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The data folder sits two levels below the temporary root. This leaves a parent folder and
    // the root itself that the folder-renaming tests watch for stray renames, with "Beside" under
    // the root.
    m_dataFolder = m_root->filePath(QStringLiteral("Velantro/Logbridge"));
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("queued"))));
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("saved"))));

    // The branding is set on the context before its database is created from the data folder.
    m_context = std::make_unique<VLAppContext>(false);
    m_context->setBranding(&m_branding);
    ApplicationDatabase &database = m_context->database();
    QVERIFY(database.createDatabase(m_dataFolder));
    // Accounts are stored in the order alice, bob, unknown. Later tests rely on that order: row 1
    // is bob and row 2 is unknown.
    QVERIFY(database.setUser(QStringLiteral("alice"), QStringLiteral("pw-alice")));
    QVERIFY(database.setUser(QStringLiteral("bob"), QStringLiteral("pw-bob")));
    // The first run stores this one with an empty password.
    QVERIFY(database.setUser(QStringLiteral("unknown"), QString()));

    // The service holds "alice" and "ALICE" with different passwords, so names that differ only in
    // capitals are separate accounts there. "carol" and "Carol" share one password.
    m_service = std::make_unique<SimWebService>();
    m_service->addAccount(QStringLiteral("alice"), QStringLiteral("pw-alice"));
    m_service->addAccount(QStringLiteral("ALICE"), QStringLiteral("pw-upper"));
    m_service->addAccount(QStringLiteral("bob"), QStringLiteral("pw-bob"));
    m_service->addAccount(QStringLiteral("carol"), QStringLiteral("pw-carol"));
    m_service->addAccount(QStringLiteral("Carol"), QStringLiteral("pw-carol"));
    QVERIFY(m_service->start());

    QSettings settings;
    // Clearing drops values left by earlier tests, such as the "network/usessl" value the SSL
    // checkbox test writes. The host setting sends every call to the simulated service, and usessl
    // false makes those calls plain HTTP.
    settings.clear();
    settings.setValue(QStringLiteral("network/host"), m_service->hostAndPort());
    settings.setValue(QStringLiteral("network/usessl"), false);
    settings.sync();
}

// The table model goes first, while the database it was made from still exists.
void TestAccountDialogs::cleanup()
{
    m_model.reset();
    // The service frees a connection only once it has seen the client hang up; a service
    // destroyed before that would leave the connection behind.
    QTRY_COMPARE(m_service->numConnectedSockets(), 0);
    // Objects already queued for deferred deletion are destroyed now, before the service and
    // context are released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_service.reset();
    m_context.reset();
    m_root.reset();
}

// Each call replaces m_model and so destroys the model of any dialog made earlier; a test uses one
// dialog at a time. The row argument is the dialog's starting current row.
std::unique_ptr<UsersDlg> TestAccountDialogs::usersDialog(int row)
{
    m_model.reset(m_context->database().createUsersTableModel());
    auto dialog = std::make_unique<UsersDlg>(m_model.get(), row);
    dialog->setDataFolder(m_dataFolder);
    return dialog;
}

// Each row types a name and password into a new or edited account dialog and states the boxes it
// expects, whether the dialog ends accepted, and how many calls reach the service.
void TestAccountDialogs::credsDialogChecksWhatWasTyped_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    // Each box as its icon ("warning" or "information") and its text.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("serviceCalls");

    const QString warning = QStringLiteral("warning: ");
    const QString information = QStringLiteral("information: ");
    // Blank names are refused before any service call; the next row shows that a name of only
    // spaces counts as blank too.
    QTest::newRow("blank name") << false << QString() << QStringLiteral("pw")
                                << QStringList{warning +
                                               QStringLiteral("Username can not be blank")}
                                << false << 0;
    QTest::newRow("name of blanks")
        << false << QStringLiteral("   ") << QStringLiteral("pw")
        << QStringList{warning + QStringLiteral("Username can not be blank")} << false << 0;
    QTest::newRow("exact existing name")
        << false << QStringLiteral("alice") << QStringLiteral("pw-alice")
        << QStringList{information + QStringLiteral("Username already exists: alice")} << false
        << 0;
    // "unknown" still counts as an existing account, although it was stored with an empty
    // password.
    QTest::newRow("existing name with empty password")
        << false << QStringLiteral("unknown") << QStringLiteral("pw")
        << QStringList{information + QStringLiteral("Username already exists: unknown")} << false
        << 0;
    // The existing-name check is exact in case: "ALICE" passes although "alice" is stored, and it
    // goes on to one service check.
    QTest::newRow("existing name in other capitals")
        << false << QStringLiteral("ALICE") << QStringLiteral("pw-upper") << QStringList() << true
        << 1;
    QTest::newRow("blank password")
        << false << QStringLiteral("carol") << QString()
        << QStringList{warning + QStringLiteral("Password can not be blank")} << false << 0;
    // A refused login brings a warning, yet the dialog still ends accepted after one service call.
    QTest::newRow("refused authentication")
        << false << QStringLiteral("carol") << QStringLiteral("wrong")
        << QStringList{warning + WrongPassword} << true << 1;
    // Editing skips the existing-name check, so the stored name "alice" is accepted after one
    // service call.
    QTest::newRow("editing an existing account")
        << true << QStringLiteral("alice") << QStringLiteral("pw-alice") << QStringList() << true
        << 1;
    QTest::newRow("editing with blank password")
        << true << QStringLiteral("alice") << QString()
        << QStringList{warning + QStringLiteral("Password can not be blank")} << false << 0;
}

// The slot is called directly; its boxes are answered by the answerer, which is told how many
// boxes to expect.
void TestAccountDialogs::credsDialogChecksWhatWasTyped()
{
    QFETCH(bool, editing);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QStringList, boxes);
    QFETCH(bool, accepted);
    QFETCH(int, serviceCalls);

    CUserCredsDlg dialog(nullptr, editing);
    // These checks pin the dialog's fixed form: object name, title, no help button, a name edit
    // locked only while editing, and a hidden password.
    QCOMPARE(dialog.objectName(), QStringLiteral("CUserCredsDlgClass"));
    QCOMPARE(dialog.windowTitle(), CredsTitle);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.creds()->usernameEdit()->isEnabled(), !editing);
    QCOMPARE(dialog.creds()->passwordEdit()->echoMode(), QLineEdit::Password);
    dialog.setAnswerTimeout(10000);
    dialog.setUsername(name);
    dialog.setPassword(password);

    ModalAnswerer answerer;
    for (int i = 0; i < boxes.size(); ++i)
        answerer.expectBox();
    dialog.on_buttonBox_accepted();
    QVERIFY(answerer.waitUntilDone());

    QStringList seen;
    for (const ModalAnswerer::Seen &box : answerer.boxes()) {
        QCOMPARE(box.title, CredsTitle);
        // The icon is turned into a word so that one list comparison checks icon, text and order
        // together. Any icon other than warning or information reads "other" and cannot match.
        const QString icon = box.icon == QMessageBox::Warning       ? QStringLiteral("warning")
                             : box.icon == QMessageBox::Information ? QStringLiteral("information")
                                                                    : QStringLiteral("other");
        seen.append(icon + QStringLiteral(": ") + box.text);
    }
    QCOMPARE(seen, boxes);
    QCOMPARE(answerer.unexpectedCount(), 0);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // Counts the calls that reached the simulated service. The first call's user is the name
    // exactly as typed, with its capitals kept.
    QCOMPARE(m_service->requests().size(), serviceCalls);
    if (serviceCalls > 0)
        QCOMPARE(m_service->requests().first().user, name);
}

// With the service answering authentication with a SOAP fault, the one box names the failure and
// says the account is kept, and the dialog still ends accepted.
void TestAccountDialogs::credsDialogSaysWhyTheCheckFailed()
{
    m_service->setAuthenticateFault(SimWebService::Fault::SoapFault);
    CUserCredsDlg dialog(nullptr, false);
    dialog.setAnswerTimeout(10000);
    dialog.setUsername(QStringLiteral("carol"));
    dialog.setPassword(QStringLiteral("pw-carol"));
    ModalAnswerer answerer;
    answerer.expectBox();
    dialog.on_buttonBox_accepted();
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.boxes().value(0).text,
             QStringLiteral("Username/Password could not be checked: the service reported a "
                            "failure: Simulated server failure. The account is kept."));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Opens on row 1 so the test can see that the current index lands on "bob". The model submits only
// on demand, and only the name column is visible.
void TestAccountDialogs::usersDialogShowsOnlyNames()
{
    auto dialog = usersDialog(1);
    QCOMPARE(dialog->objectName(), QStringLiteral("dlgUsers"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Manage User Accounts"));
    auto *view = dialog->findChild<QTableView *>(QStringLiteral("tableView"));
    QVERIFY(view);
    QCOMPARE(m_model->editStrategy(), QSqlTableModel::OnManualSubmit);
    QVERIFY(view->isColumnHidden(m_model->fieldIndex(QStringLiteral("userid"))));
    QVERIFY(view->isColumnHidden(m_model->fieldIndex(QStringLiteral("password"))));
    QVERIFY(!view->isColumnHidden(m_model->fieldIndex(QStringLiteral("username"))));
    QVERIFY(view->verticalHeader()->isHidden());
    QCOMPARE(dialog->currentRow(), 1);
    QCOMPARE(view->currentIndex().data().toString(), QStringLiteral("bob"));
    QCOMPARE(dialog->findChild<QToolButton *>(QStringLiteral("tbAdd"))->toolTip(),
             QStringLiteral("Add/Create a new user account."));
    QCOMPARE(dialog->findChild<QToolButton *>(QStringLiteral("tbDelete"))->toolTip(),
             QStringLiteral("Remove/Delete the selected user account."));
}

// An unset value shows as checked, the same way useSSL() reads an unset "network/usessl" as true.
void TestAccountDialogs::sslBoxWritesSettingAtOnce_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("shown");
    QTest::newRow("unset") << QVariant() << true;
    QTest::newRow("on") << QVariant(true) << true;
    QTest::newRow("off") << QVariant(false) << false;
}

// Each click must reach the settings file at once. The file's own bytes are read instead of a
// QSettings value, so a cached value cannot pass the check.
void TestAccountDialogs::sslBoxWritesSettingAtOnce()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, shown);
    {
        QSettings settings;
        if (stored.isValid())
            settings.setValue(QStringLiteral("network/usessl"), stored);
        else
            settings.remove(QStringLiteral("network/usessl"));
        settings.sync();
    }
    auto dialog = usersDialog();
    auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("chkUseSSL"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Use Secure Sockets (SSL) communication to server"));
    QCOMPARE(box->isChecked(), shown);

    // Written to the file before the dialog closes: read the file itself.
    const QString file = QSettings().fileName();
    // The first click flips the box and the second flips it back, so both a "true" and a "false"
    // write are seen. The text check expects the key stored as a plain "usessl=" line.
    for (const bool state : {!shown, shown}) {
        box->click();
        QCOMPARE(box->isChecked(), state);
        QFile settingsFile(file);
        QVERIFY(settingsFile.open(QIODevice::ReadOnly));
        const QByteArray text = settingsFile.readAll();
        QVERIFY2(text.contains("usessl=" + QByteArray(state ? "true" : "false")), text.constData());
    }
}

// New accounts are stored whether the service accepts them or refuses them with a warning, and a
// name that differs from a stored one only in capitals is stored as new.
void TestAccountDialogs::addUserStoresAccount_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("warned");
    QTest::newRow("authenticated")
        << QStringLiteral("carol") << QStringLiteral("pw-carol") << false;
    QTest::newRow("refused, still stored")
        << QStringLiteral("carol") << QStringLiteral("wrong") << true;
    QTest::newRow("other capitals of an account")
        << QStringLiteral("ALICE") << QStringLiteral("pw-upper") << false;
}

// The new account goes to the end of the file's list, and its new last row becomes current.
void TestAccountDialogs::addUserStoresAccount()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, warned);

    const QList<Account> before = storedAccounts(databaseFile());
    auto dialog = usersDialog();
    ModalAnswerer answerer;
    answerer.expect(fillCreds(name, password));
    if (warned)
        answerer.expectBox();
    dialog->addUser();
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.unexpectedCount(), 0);
    if (warned)
        QCOMPARE(answerer.boxes().value(0).text, WrongPassword);

    const QList<Account> expected = before + QList<Account>{Account(name, password)};
    QCOMPARE(storedAccounts(databaseFile()), expected);
    // The new row's index equals the old count; for example, with alice, bob and unknown stored it
    // is 3.
    QCOMPARE(dialog->currentRow(), before.size());
    QCOMPARE(m_model->rowCount(), before.size() + 1);
    QCOMPARE(m_model->record(before.size()).value(QStringLiteral("username")).toString(), name);
}

// After the "already exists" box the same account dialog opens again, and the second try with
// "carol" is stored.
void TestAccountDialogs::refusedNameKeepsDialogOpen()
{
    auto dialog = usersDialog();
    ModalAnswerer answerer;
    answerer.expect(fillCreds(QStringLiteral("alice"), QStringLiteral("pw-alice")));
    answerer.expectBox();
    // The same dialog comes back after the box: a second try with another name.
    answerer.expect(fillCreds(QStringLiteral("carol"), QStringLiteral("pw-carol")));
    dialog->addUser();
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.unexpectedCount(), 0);
    QCOMPARE(answerer.boxes().value(0).text, QStringLiteral("Username already exists: alice"));
    const QList<Account> stored = storedAccounts(databaseFile());
    // 4 means the three accounts from init() plus carol: alice was not stored a second time.
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored.last(), Account(QStringLiteral("carol"), QStringLiteral("pw-carol")));
}

// Cancel stores nothing, keeps row 2 current and makes no service call, because the service check
// runs only on OK.
void TestAccountDialogs::cancelledAddStoresNothing()
{
    const QList<Account> before = storedAccounts(databaseFile());
    auto dialog = usersDialog(2);
    ModalAnswerer answerer;
    answerer.expect(
        fillCreds(QStringLiteral("carol"), QStringLiteral("pw-carol"), QDialogButtonBox::Cancel));
    dialog->addUser();
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(storedAccounts(databaseFile()), before);
    QCOMPARE(m_model->rowCount(), before.size());
    QCOMPARE(dialog->currentRow(), 2);
    QVERIFY(m_service->requests().isEmpty());
}

// Bob's userid is read first so the test can show that the edit updates his row in place and keeps
// the id.
void TestAccountDialogs::editReachesTheFile()
{
    QSqlQuery query(m_context->database().database());
    QVERIFY(query.exec(QStringLiteral("SELECT userid FROM user WHERE username = 'bob'")));
    QVERIFY(query.next());
    const int bobId = query.value(0).toInt();
    // Releases the active result; the same query object runs again after the edit.
    query.finish();

    // Gives the service bob with "pw-bob-2", so the edit's check passes and no warning box
    // appears.
    m_service->addAccount(QStringLiteral("bob"), QStringLiteral("pw-bob-2"));
    auto dialog = usersDialog(0);
    auto *view = dialog->findChild<QTableView *>(QStringLiteral("tableView"));
    ModalAnswerer answerer;
    // The dialog's starting state is captured before fillCreds presses OK and checked only
    // afterwards. A failing QVERIFY returns from the lambda and would otherwise leave the dialog
    // unanswered.
    answerer.expect([](QWidget *modal) {
        auto *creds = qobject_cast<CUserCredsDlg *>(modal);
        QVERIFY(creds);
        const bool nameLocked = !creds->creds()->usernameEdit()->isEnabled();
        const QString shownName = creds->username();
        const QString shownPassword = creds->password();
        fillCreds(QString(), QStringLiteral("pw-bob-2"))(modal);
        QVERIFY(nameLocked);
        QCOMPARE(shownName, QStringLiteral("bob"));
        QCOMPARE(shownPassword, QStringLiteral("pw-bob"));
    });
    // The dialog opened on row 0, but the double-click edits row 1 (bob), and the current index
    // follows it there.
    dialog->on_tableView_doubleClicked(
        m_model->index(1, m_model->fieldIndex(QStringLiteral("username"))));
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.unexpectedCount(), 0);

    // Only bob's password changed; the order is kept and "unknown" keeps its empty password.
    QCOMPARE(storedAccounts(databaseFile()),
             (QList<Account>{{QStringLiteral("alice"), QStringLiteral("pw-alice")},
                             {QStringLiteral("bob"), QStringLiteral("pw-bob-2")},
                             {QStringLiteral("unknown"), QString()}}));
    QVERIFY(query.exec(QStringLiteral("SELECT userid FROM user WHERE username = 'bob'")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), bobId);
    QCOMPARE(view->currentIndex().row(), 1);
}

// After a delete the same row index stays current, unless the deleted row was the last one; then
// the new last row is selected (row 2 gives 1).
void TestAccountDialogs::deleteUserKeepsTheRowIndex_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selected");
    QTest::newRow("first") << 0 << QStringList{QStringLiteral("bob"), QStringLiteral("unknown")}
                           << 0;
    QTest::newRow("middle") << 1 << QStringList{QStringLiteral("alice"), QStringLiteral("unknown")}
                            << 1;
    QTest::newRow("last") << 2 << QStringList{QStringLiteral("alice"), QStringLiteral("bob")} << 1;
}

void TestAccountDialogs::deleteUserKeepsTheRowIndex()
{
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(int, selected);

    auto dialog = usersDialog(row);
    dialog->deleteUser();
    QStringList names;
    for (const Account &account : storedAccounts(databaseFile()))
        names.append(account.first);
    QCOMPARE(names, left);
    QCOMPARE(m_model->rowCount(), left.size());
    QCOMPARE(dialog->currentRow(), selected);
}

// Two clicks on row 0 delete alice and then bob. With one account left the button is disabled, and
// a direct deleteUser() call also leaves that account in place.
void TestAccountDialogs::lastAccountIsNotDeleted()
{
    auto dialog = usersDialog(0);
    auto *deleteButton = dialog->findChild<QToolButton *>(QStringLiteral("tbDelete"));
    QVERIFY(deleteButton->isEnabled());
    deleteButton->click();
    deleteButton->click();
    QCOMPARE(storedAccounts(databaseFile()),
             QList<Account>{Account(QStringLiteral("unknown"), QString())});
    QVERIFY(!deleteButton->isEnabled());

    dialog->deleteUser();
    QCOMPARE(storedAccounts(databaseFile()),
             QList<Account>{Account(QStringLiteral("unknown"), QString())});
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(dialog->currentRow(), 0);
}

// Names the SQL statement that a trigger in the database file will abort, one row per dialog
// operation.
void TestAccountDialogs::failedSubmitIsShownAndUndone_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("add") << QStringLiteral("INSERT");
    QTest::newRow("edit") << QStringLiteral("UPDATE");
    QTest::newRow("delete") << QStringLiteral("DELETE");
}

// The trigger makes the chosen statement fail at submit, so each operation shows an "Error saving"
// box that carries the database's own message.
void TestAccountDialogs::failedSubmitIsShownAndUndone()
{
    QFETCH(QString, operation);
    const QList<Account> before = storedAccounts(databaseFile());
    {
        // The query lives in its own block, so it is gone before the dialog starts writing.
        QSqlQuery query(m_context->database().database());
        QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON user BEGIN "
                                          "SELECT RAISE(ABORT, 'refused by the test'); END;")
                               .arg(operation)));
    }
    // Lets the edit row's new password pass the service check, so the failure comes from the
    // submit and not from authentication.
    m_service->addAccount(QStringLiteral("bob"), QStringLiteral("pw-bob-2"));

    auto dialog = usersDialog(1);
    ModalAnswerer answerer;
    if (operation == QLatin1String("INSERT")) {
        answerer.expect(fillCreds(QStringLiteral("carol"), QStringLiteral("pw-carol")));
        answerer.expectBox();
        dialog->addUser();
    } else if (operation == QLatin1String("UPDATE")) {
        // The name stays empty because editing keeps the locked stored name.
        answerer.expect(fillCreds(QString(), QStringLiteral("pw-bob-2")));
        answerer.expectBox();
        dialog->on_tableView_doubleClicked(
            m_model->index(1, m_model->fieldIndex(QStringLiteral("username"))));
    } else {
        answerer.expectBox();
        dialog->deleteUser();
    }
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.unexpectedCount(), 0);
    const QList<ModalAnswerer::Seen> boxes = answerer.boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QStringLiteral("Error saving"));
    QVERIFY2(boxes.first().text.startsWith(QStringLiteral("Failed to save results.<br>")),
             qPrintable(boxes.first().text));
    QVERIFY2(boxes.first().text.contains(QStringLiteral("refused by the test")),
             qPrintable(boxes.first().text));

    // Nothing changed in the file, and no other account took the new password.
    QCOMPARE(storedAccounts(databaseFile()), before);
    QCOMPARE(m_model->rowCount(), before.size());
    // The model must hold what the file holds; no row may keep a new password such as "pw-bob-2"
    // after the failed submit.
    for (int row = 0; row < before.size(); ++row)
        QCOMPARE(m_model->record(row).value(QStringLiteral("password")).toString(),
                 before.at(row).second);
}

// Folders named "CAROL" under queued and "carol" under saved belong to the new account "Carol".
// Both are renamed to exactly "Carol" with their files inside.
void TestAccountDialogs::newAccountFoldersTakeItsCapitals()
{
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("queued/CAROL"))));
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("saved/carol"))));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/CAROL/ride.sdx")), "ride"));
    QVERIFY(writeFile(dataPath(QStringLiteral("saved/carol/run.sdx")), "run"));

    auto dialog = usersDialog();
    ModalAnswerer answerer;
    answerer.expect(fillCreds(QStringLiteral("Carol"), QStringLiteral("pw-carol")));
    dialog->addUser();
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.unexpectedCount(), 0);

    QCOMPARE(QDir(dataPath(QStringLiteral("queued"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Carol")});
    QCOMPARE(QDir(dataPath(QStringLiteral("saved"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Carol")});
    QVERIFY(QFile::exists(dataPath(QStringLiteral("queued/Carol/ride.sdx"))));
    QVERIFY(QFile::exists(dataPath(QStringLiteral("saved/Carol/run.sdx"))));
}

// Each row gives the account name, the names of other accounts, and the folders in "queued" before
// and after matchNameCase runs.
void TestAccountDialogs::folderRenamingStaysSafe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("otherAccounts");
    QTest::addColumn<QStringList>("queuedBefore");
    QTest::addColumn<QStringList>("queuedAfter");

    // Folder name used for "team/a", a name that cannot serve as a folder name as it stands; a
    // folder spelled in its capitals is renamed to it.
    const QString safe = SafeFolderName::forName(QStringLiteral("team/a"));
    // The only other spelling "CAROL" becomes "Carol". "alice" belongs to another account and
    // stays.
    QTest::newRow("one other spelling")
        << QStringLiteral("Carol") << QStringList{QStringLiteral("alice")}
        << QStringList{QStringLiteral("CAROL"), QStringLiteral("alice")}
        << QStringList{QStringLiteral("Carol"), QStringLiteral("alice")};
    // When the exact name already exists, the other spelling is left alone.
    QTest::newRow("exact name present")
        << QStringLiteral("Carol") << QStringList()
        << QStringList{QStringLiteral("CAROL"), QStringLiteral("Carol")}
        << QStringList{QStringLiteral("CAROL"), QStringLiteral("Carol")};
    // With two other spellings, neither is chosen and nothing is renamed.
    QTest::newRow("several other spellings")
        << QStringLiteral("Carol") << QStringList()
        << QStringList{QStringLiteral("CAROL"), QStringLiteral("carol")}
        << QStringList{QStringLiteral("CAROL"), QStringLiteral("carol")};
    // With "Carol_" present, "CAROL" is left as it is.
    QTest::newRow("temporary name taken")
        << QStringLiteral("Carol") << QStringList()
        << QStringList{QStringLiteral("CAROL"), QStringLiteral("Carol_")}
        << QStringList{QStringLiteral("CAROL"), QStringLiteral("Carol_")};
    // "alice" is another account's folder, so it is never taken for "ALICE".
    QTest::newRow("folder of another account")
        << QStringLiteral("ALICE") << QStringList{QStringLiteral("alice")}
        << QStringList{QStringLiteral("alice")} << QStringList{QStringLiteral("alice")};
    QTest::newRow("unsafe name maps to its safe folder")
        << QStringLiteral("team/a") << QStringList() << QStringList{safe.toUpper()}
        << QStringList{safe};
    // Names that read as paths rename nothing, not even "ALICE" inside "queued".
    QTest::newRow("path to a folder beside queued")
        << QStringLiteral("../Outside") << QStringList() << QStringList{QStringLiteral("ALICE")}
        << QStringList{QStringLiteral("ALICE")};
    QTest::newRow("parent folder")
        << QStringLiteral("..") << QStringList() << QStringList{QStringLiteral("ALICE")}
        << QStringList{QStringLiteral("ALICE")};
    // "<root>" stands for the test's own temporary folder, which holds the data folder.
    QTest::newRow("absolute path")
        << QStringLiteral("<root>/Beside") << QStringList() << QStringList{QStringLiteral("ALICE")}
        << QStringList{QStringLiteral("ALICE")};
}

// The watcher covers every folder above and beside "queued" that such a path could reach, so even
// a rename undone at once is counted. The returned list holds one entry when a folder was renamed
// and none otherwise.
void TestAccountDialogs::folderRenamingStaysSafe()
{
    QFETCH(QString, name);
    QFETCH(QStringList, otherAccounts);
    QFETCH(QStringList, queuedBefore);
    QFETCH(QStringList, queuedAfter);

    const QString queued = dataPath(QStringLiteral("queued"));
    for (const QString &folder : queuedBefore)
        QVERIFY(QDir(queued).mkpath(folder));
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("Outside"))));
    QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("Beside"))));
    // The temporary root's path is known only at run time, so "<root>" is replaced here.
    name.replace(QStringLiteral("<root>"), m_root->path());
    // Any rename outside "queued" and "saved", even one undone at once, shows here.
    QFileSystemWatcher watcher({m_root->path(), QFileInfo(m_dataFolder).absolutePath(),
                                m_dataFolder, dataPath(QStringLiteral("Outside"))});
    QSignalSpy changes(&watcher, &QFileSystemWatcher::directoryChanged);

    const QStringList renamed = AccountFolders::matchNameCase(m_dataFolder, name, otherAccounts);

    // Puts the expected names in name order to match the sorted listing.
    queuedAfter.sort();
    QCOMPARE(QDir(queued).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), queuedAfter);
    QCOMPARE(renamed.size(), queuedBefore == queuedAfter ? 0 : 1);
    // Gives the watcher time to deliver change signals before they are counted.
    QTest::qWait(100);
    QCOMPARE(changes.count(), 0);
}

// "../OUTSIDE" is stored as an account name unchanged. The folder "Outside" beside "queued" and
// "saved" keeps its name and its file, and the data folder still holds just those three folders.
void TestAccountDialogs::unsafeNameRenamesNothingOutside()
{
    // A name that, taken as a path under "queued" or "saved", points at folders beside them.
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("Outside"))));
    QVERIFY(writeFile(dataPath(QStringLiteral("Outside/keep.txt")), "keep"));
    const QString name = QStringLiteral("../OUTSIDE");
    m_service->addAccount(name, QStringLiteral("pw"));

    auto dialog = usersDialog();
    ModalAnswerer answerer;
    answerer.expect(fillCreds(name, QStringLiteral("pw")));
    dialog->addUser();
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.unexpectedCount(), 0);

    QCOMPARE(storedAccounts(databaseFile()).last(), Account(name, QStringLiteral("pw")));
    QCOMPARE(QDir(m_dataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("Outside"), QStringLiteral("queued"),
                          QStringLiteral("saved")}));
    QVERIFY(QFile::exists(dataPath(QStringLiteral("Outside/keep.txt"))));
}

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAccountDialogs)
#include "tst_accountdialogs.moc"
