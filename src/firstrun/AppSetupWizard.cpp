// "Initial Setup": the first-run wizard of welcome, optional service credentials and options.
#include "AppSetupWizard.h"

#include "ServiceBranding.h"
#include "UserCreds.h"
#include "UserOptions.h"
#include "VlWebService.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

// The answer timeout starts at the service's default. setAnswerTimeout can change it at any time
// before the credentials page is left, because checkCredentials reads it then.
AppSetupWizard::AppSetupWizard(VLAppContext *context, QWidget *parent)
    : QWizard(parent)
    , m_context(context)
    , m_answerTimeoutMs(VlWebService::VlWebService::DefaultAnswerTimeoutMs)
{
    setObjectName(QStringLiteral("AppSetupWizard"));
    setWindowTitle(tr("Initial Setup"));
    setWindowModality(Qt::ApplicationModal);
    // Back is hidden on the welcome and options pages, so it is offered only on the credentials
    // page.
    setOptions(options() | QWizard::NoBackButtonOnStartPage | QWizard::NoBackButtonOnLastPage);

    // Mirrors each page change into m_currentId, which stays -1 until the first page is shown.
    connect(this, &QWizard::currentIdChanged, this, &AppSetupWizard::onCurrentIdChanged);
    // Pages are registered under the PageId values that nextId returns.
    setPage(WelcomePage, createWelcomePage());
    setPage(CredentialsPage, createCredentialsPage());
    setPage(OptionsPage, createOptionsPage());
    setStartId(WelcomePage);
}

QWizardPage *AppSetupWizard::createWelcomePage()
{
    auto *page = new QWizardPage(this);
    page->setObjectName(QStringLiteral("welcomePage"));
    page->setTitle(tr("Welcome to Logbridge"));
    auto *intro = new QLabel(
        tr("<p>Logbridge takes the workouts recorded by your GPS watch, power meter or head unit "
           "off the device and saves them: to your %1 account, to a folder on this computer, or "
           "to the Velantro AXO+ analysis application.</p><p>The next pages set up your %1 "
           "account and where your workouts go. Everything can be changed later from the "
           "Application menu.</p>")
            .arg(ServiceBranding::serviceName(m_context)),
        page);
    intro->setObjectName(QStringLiteral("lblWelcome"));
    intro->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(intro);
    return page;
}

QWizardPage *AppSetupWizard::createCredentialsPage()
{
    const QString service = ServiceBranding::serviceName(m_context);
    auto *page = new QWizardPage(this);
    page->setObjectName(QStringLiteral("credentialsPage"));
    page->setTitle(tr("(Optional) Enter your %1 login information").arg(service));
    auto *text = new QLabel(tr("Entering your %1 username and password is optional. Uploading "
                               "your workouts to %1 is free.")
                                .arg(service),
                            page);
    text->setObjectName(QStringLiteral("lblOptional"));
    text->setWordWrap(true);

    // The page owns the credential widget. Its text fields feed m_username and m_password on every
    // keystroke, so checkCredentials reads the latest text without asking the widget.
    m_creds = new UserCreds(page);
    connect(m_creds->usernameEdit(), &QLineEdit::textChanged, this, &AppSetupWizard::setUsername);
    connect(m_creds->passwordEdit(), &QLineEdit::textChanged, this, &AppSetupWizard::setPassword);

    auto *signUp = new QLabel(tr("<p>Don't have a Velantro account? <a href='%1' >Create one "
                                 "now,</a> its free and easy.</p>")
                                  .arg(ServiceBranding::signUpAddress(m_context)),
                              page);
    signUp->setObjectName(QStringLiteral("lblSignUp"));
    signUp->setFrameShape(QFrame::StyledPanel);
    signUp->setTextFormat(Qt::RichText);
    signUp->setOpenExternalLinks(true);
    signUp->setWordWrap(true);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addWidget(m_creds);
    layout->addWidget(signUp);
    return page;
}

QWizardPage *AppSetupWizard::createOptionsPage()
{
    auto *page = new QWizardPage(this);
    page->setObjectName(QStringLiteral("optionsPage"));
    page->setTitle(tr("Options"));
    page->setSubTitle(tr("Choose:"));
    m_options = new UserOptions(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_options);
    // Options are applied only when the wizard is accepted with Finish; cancelling leaves them
    // unapplied.
    connect(this, &QDialog::accepted, m_options, &UserOptions::apply);
    return page;
}

// Fixed order: welcome, credentials, options. Returning -1 makes options the last page, the one
// with Finish.
int AppSetupWizard::nextId() const
{
    switch (currentId()) {
    case WelcomePage:
        return CredentialsPage;
    case CredentialsPage:
        return OptionsPage;
    default:
        return -1;
    }
}

bool AppSetupWizard::validateCurrentPage()
{
    // The service check runs before QWizard's own validation. A failure returns false and the user
    // stays on the page to correct the fields.
    if (currentId() == CredentialsPage && !checkCredentials())
        return false;
    return QWizard::validateCurrentPage();
}

void AppSetupWizard::setUsername(const QString &name)
{
    m_username = name;
}

void AppSetupWizard::setPassword(const QString &password)
{
    m_password = password;
}

void AppSetupWizard::onCurrentIdChanged(int id)
{
    m_currentId = id;
}

bool AppSetupWizard::checkCredentials()
{
    // Only two empty fields skip the service; a name without a password is still sent.
    if (m_username.isEmpty() && m_password.isEmpty())
        return true;

    // The check turns the event loop: keep the wizard from being driven meanwhile.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A local service object for this one check, aimed at the host the context names.
    VlWebService::VlWebService service(ServiceBranding::serviceHost(m_context));
    service.setAnswerTimeout(m_answerTimeoutMs);
    // A non-empty answer from AuthenticateAccount counts as authenticated.
    const bool authenticated = !service.AuthenticateAccount(m_username, m_password).isEmpty();
    // The cursor and the enabled state are restored on both outcomes, before any message is shown.
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (authenticated)
        return true;

    // A refusal without a fault leaves the service's error empty; say what it means instead.
    const QString reason = service.lastError().isEmpty()
                               ? tr("Username/Password could not be authenticated. Wrong password?")
                               : service.lastErrorDescription();
    // The warning is modal, so false is returned only after the user dismisses it.
    QMessageBox::warning(this, tr("Logbridge"), tr("Error: %1").arg(reason));
    return false;
}
