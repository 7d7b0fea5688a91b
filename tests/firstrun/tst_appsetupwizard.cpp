// Tests of the "Initial Setup" wizard and the first start it leads, against the local web
// service: its pages, the credentials check, and what the first run leaves in the data folder.
#include "AccountTestSupport.h"
#include "AppSetupWizard.h"
#include "FirstRunSetup.h"
#include "FirstRunWizardSetup.h"
#include "ModalAnswerer.h"
#include "ProgramIdentity.h"
#include "SimWebService.h"
#include "UserCreds.h"
#include "UserOptions.h"
#include "VLAppContext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace AccountTestSupport;

namespace {

// The expected box text is this message preceded by "Error: ".
const QString WrongPassword =
    QStringLiteral("Username/Password could not be authenticated. Wrong password?");

// Types into the credentials page as a user would, so that the wizard's slots see it.
void typeCredentials(AppSetupWizard *wizard, const QString &name, const QString &password)
{
    wizard->creds()->usernameEdit()->setText(name);
    wizard->creds()->passwordEdit()->setText(password);
}

// Shows the wizard for a test that drives it itself, so that only the boxes it opens are modal.
void showModeless(AppSetupWizard *wizard)
{
    // pagesAndTexts shows the wizard is ApplicationModal by default; the modality has to change
    // before show() to take effect.
    wizard->setWindowModality(Qt::NonModal);
    wizard->show();
}

} // namespace

// init gives each test a fresh temporary root, app context and simulated service with one account,
// and cleanup tears them down again.
class TestAppSetupWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagesAndTexts();
    void typedCredentialsAreKept();
    void emptyCredentialsNeedNoService();
    void credentialsAreChecked_data();
    void credentialsAreChecked();
    void firstRunStoresTheAccount_data();
    void firstRunStoresTheAccount();
    void cancelledFirstRunCreatesNothing();

private:
    // The context holds a pointer to this; declared before m_context, it is destroyed after it.
    TestBranding m_branding;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_dataFolder;
    std::unique_ptr<VLAppContext> m_context;
    std::unique_ptr<SimWebService> m_service;
};

void TestAppSetupWizard::initTestCase()
{
    // Runs once, before any default-constructed QSettings in the tests.
    ProgramIdentity::apply();
}

void TestAppSetupWizard::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Only a path: nothing creates the folder here, and cancelledFirstRunCreatesNothing checks
    // that it never appears.
    m_dataFolder = m_root->filePath(QStringLiteral("Velantro/Logbridge"));
    m_context = std::make_unique<VLAppContext>(false);
    m_context->setBranding(&m_branding);

    m_service = std::make_unique<SimWebService>();
    m_service->addAccount(QStringLiteral("alice"), QStringLiteral("pw-alice"));
    QVERIFY(m_service->start());
    QSettings settings;
    // Clearing drops values left by an earlier test, such as SaveTo, before the network settings
    // are pointed at the simulated service without SSL.
    settings.clear();
    settings.setValue(QStringLiteral("network/host"), m_service->hostAndPort());
    settings.setValue(QStringLiteral("network/usessl"), false);
}

void TestAppSetupWizard::cleanup()
{
    // Torn down in reverse order of creation: the service, then the context, then the temporary
    // folder.
    m_service.reset();
    m_context.reset();
    m_root.reset();
}

void TestAppSetupWizard::pagesAndTexts()
{
    AppSetupWizard wizard(m_context.get());
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Initial Setup"));
    QCOMPARE(wizard.windowModality(), Qt::ApplicationModal);
    QCOMPARE(wizard.pageIds(), (QList<int>{1, 2, 3}));
    QCOMPARE(wizard.startId(), 1);
    QVERIFY(wizard.testOption(QWizard::NoBackButtonOnStartPage));
    QVERIFY(wizard.testOption(QWizard::NoBackButtonOnLastPage));
    // Before the wizard is shown, no page is current, so the id is -1.
    QCOMPARE(wizard.currentPageId(), -1);

    QCOMPARE(wizard.page(1)->title(), QStringLiteral("Welcome to Logbridge"));
    const QString welcome = wizard.page(1)->findChild<QLabel *>()->text();
    QVERIFY2(welcome.contains(ServiceName) && welcome.contains(QStringLiteral("AXO+")),
             qPrintable(welcome));

    QVERIFY(wizard.page(2)->title().contains(ServiceName));
    QVERIFY(wizard.page(2)->title().contains(QStringLiteral("Optional")));
    auto *signUp = wizard.page(2)->findChild<QLabel *>(QStringLiteral("lblSignUp"));
    QVERIFY(signUp);
    QCOMPARE(signUp->text(),
             QStringLiteral("<p>Don't have a Velantro account? <a href='%1' >Create one now,</a> "
                            "its free and easy.</p>")
                 .arg(SignUpAddress));
    QVERIFY(signUp->openExternalLinks());
    QVERIFY(signUp->frameShape() != QFrame::NoFrame);
    QCOMPARE(wizard.creds()->parentWidget(), wizard.page(2));

    QCOMPARE(wizard.page(3)->title(), QStringLiteral("Options"));
    QCOMPARE(wizard.page(3)->subTitle(), QStringLiteral("Choose:"));
    QCOMPARE(wizard.userOptions()->parentWidget(), wizard.page(3));
}

void TestAppSetupWizard::typedCredentialsAreKept()
{
    AppSetupWizard wizard(m_context.get());
    QTest::keyClicks(wizard.creds()->usernameEdit(), QStringLiteral("alice"));
    QTest::keyClicks(wizard.creds()->passwordEdit(), QStringLiteral("secret"));
    QCOMPARE(wizard.username(), QStringLiteral("alice"));
    QCOMPARE(wizard.password(), QStringLiteral("secret"));
    wizard.creds()->usernameEdit()->clear();
    QCOMPARE(wizard.username(), QString());
}

void TestAppSetupWizard::emptyCredentialsNeedNoService()
{
    AppSetupWizard wizard(m_context.get());
    ModalAnswerer answerer;
    showModeless(&wizard);
    QCOMPARE(wizard.currentPageId(), 1);
    wizard.next();
    QCOMPARE(wizard.currentPageId(), 2);
    // With both fields empty, leaving the credentials page sends no request and opens no box.
    wizard.next();
    QCOMPARE(wizard.currentPageId(), 3);
    // The options page is the last, so there is no next page.
    QCOMPARE(wizard.nextId(), -1);
    QVERIFY(m_service->requests().isEmpty());
    QCOMPARE(answerer.seen().size(), 0);
}

void TestAppSetupWizard::credentialsAreChecked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("serviceFault");
    QTest::addColumn<QString>("error"); // empty when the check passes
    QTest::newRow("right") << QStringLiteral("alice") << QStringLiteral("pw-alice") << false
                           << QString();
    QTest::newRow("wrong password") << QStringLiteral("alice") << QStringLiteral("wrong") << false
                                    << QStringLiteral("Error: ") + WrongPassword;
    QTest::newRow("name only") << QStringLiteral("alice") << QString() << false
                               << QStringLiteral("Error: ") + WrongPassword;
    QTest::newRow("service fault") << QStringLiteral("alice") << QStringLiteral("pw-alice") << true
                                   << QStringLiteral("Error: the service reported a failure: "
                                                     "Simulated server failure");
}

void TestAppSetupWizard::credentialsAreChecked()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, serviceFault);
    QFETCH(QString, error);
    if (serviceFault)
        m_service->setAuthenticateFault(SimWebService::Fault::SoapFault);

    AppSetupWizard wizard(m_context.get());
    wizard.setAnswerTimeout(10000);
    showModeless(&wizard);
    wizard.next();
    typeCredentials(&wizard, name, password);
    ModalAnswerer answerer;
    // A box is expected only on error rows; any other modal that appears raises unexpectedCount.
    if (!error.isEmpty())
        answerer.expectBox();
    // Leaving the credentials page sends one check to the service; success moves on to page 3, any
    // error keeps page 2 and shows one warning box.
    wizard.next();
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.unexpectedCount(), 0);

    // Even the row with no password sends exactly one request, carrying the typed name.
    QCOMPARE(m_service->requests().size(), 1);
    QCOMPARE(m_service->requests().first().user, name);
    if (error.isEmpty()) {
        QCOMPARE(wizard.currentPageId(), 3);
        QCOMPARE(answerer.seen().size(), 0);
        return;
    }
    QCOMPARE(wizard.currentPageId(), 2);
    const QList<ModalAnswerer::Seen> boxes = answerer.boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QStringLiteral("Logbridge"));
    QCOMPARE(boxes.first().icon, QMessageBox::Warning);
    QVERIFY2(boxes.first().text.startsWith(error), qPrintable(boxes.first().text));
    QVERIFY(wizard.isEnabled());
}

void TestAppSetupWizard::firstRunStoresTheAccount_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<int>("serviceCalls");
    QTest::newRow("no credentials") << QString() << QString() << QStringLiteral("unknown") << 0;
    QTest::newRow("checked credentials")
        << QStringLiteral("alice") << QStringLiteral("pw-alice") << QStringLiteral("alice") << 1;
}

void TestAppSetupWizard::firstRunStoresTheAccount()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, storedName);
    QFETCH(int, serviceCalls);

    ModalAnswerer answerer;
    // Runs when the wizard appears as a modal; it captures the row's values by copy, and a failed
    // check returns from this lambda only.
    answerer.expect([=](QWidget *modal) {
        auto *wizard = qobject_cast<AppSetupWizard *>(modal);
        QVERIFY2(wizard, "the wizard was expected");
        wizard->next();
        typeCredentials(wizard, name, password);
        wizard->next();
        QCOMPARE(wizard->currentPageId(), 3);
        auto *saveTo = wizard->userOptions()->findChild<QComboBox *>(QStringLiteral("cmbSaveTo"));
        // Picks the entry whose item data is 0, which the settings check below reads back as
        // SaveTo.
        saveTo->setCurrentIndex(saveTo->findData(0));
        auto *sport =
            wizard->userOptions()->findChild<QComboBox *>(QStringLiteral("cmbDefaultSport"));
        sport->setCurrentIndex(sport->findData(QStringLiteral("Run")));
        wizard->button(QWizard::FinishButton)->click();
    });
    // The step receives the credentials typed in the wizard and builds the data folder and its
    // account file.
    const bool created = FirstRunWizardSetup::run(
        m_context.get(), nullptr, [this](const QString &user, const QString &pass) {
            return FirstRunSetup(m_context->database(), m_dataFolder, nullptr).run(user, pass);
        });
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.unexpectedCount(), 0);

    QVERIFY(created);
    QCOMPARE(m_service->requests().size(), serviceCalls);
    // With no credentials, the account is stored under the name "unknown" with an empty password,
    // and the service is never called.
    QCOMPARE(storedAccounts(QDir(m_dataFolder).filePath(QStringLiteral("application.dat"))),
             QList<Account>{Account(storedName, password)});
    QVERIFY(QDir(m_dataFolder).exists(QStringLiteral("queued")));
    QVERIFY(QDir(m_dataFolder).exists(QStringLiteral("saved")));
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("SaveTo")).toInt(), 0);
    QCOMPARE(settings.value(QStringLiteral("DefaultSport")).toString(), QStringLiteral("Run"));
    // No page of the wizard touched this value, yet it must read true after the first run.
    QCOMPARE(settings.value(QStringLiteral("ConfirmFileUpload")).toBool(), true);
}

void TestAppSetupWizard::cancelledFirstRunCreatesNothing()
{
    ModalAnswerer answerer;
    // Cancels from the credentials page; the box that follows is the only other modal expected.
    answerer.expect([](QWidget *modal) {
        auto *wizard = qobject_cast<AppSetupWizard *>(modal);
        QVERIFY2(wizard, "the wizard was expected");
        wizard->next();
        wizard->button(QWizard::CancelButton)->click();
    });
    answerer.expectBox();
    int stepsRun = 0;
    const bool created =
        FirstRunWizardSetup::run(m_context.get(), nullptr, [&](const QString &, const QString &) {
            ++stepsRun;
            return true;
        });
    QVERIFY(answerer.waitUntilDone());
    QCOMPARE(answerer.unexpectedCount(), 0);
    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes().first().text,
             QStringLiteral("The program needs an account to start. Start it again to set one "
                            "up."));
    QVERIFY(!created);
    // The step never ran, so no data folder exists and no option was written.
    QCOMPARE(stepsRun, 0);
    QVERIFY(!QDir(m_dataFolder).exists());
    QVERIFY(!QSettings().contains(QStringLiteral("SaveTo")));
}

QTEST_MAIN(TestAppSetupWizard)
#include "tst_appsetupwizard.moc"
