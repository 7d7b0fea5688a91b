/*
 * Runs a sign-in dialog that the person cannot leave until an account is accepted. The sign-in
 * button stays disabled until both fields hold text. accept checks the pair with VlWebService on
 * the calling thread and closes only on a non-empty answer, and reject does nothing. exec clears
 * both fields before every run. The sign-up link opens only http and https addresses.
 */
#include "CKioskLoginDlg.h"

#include "VlWebService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcKioskLogin, "logbridge.kiosk.login", QtInfoMsg)

CKioskLoginDlg::CKioskLoginDlg(const QString &serviceHost, const QString &signUpAddress,
                               QWidget *parent)
    : QDialog(parent)
    , m_username(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok, this))
    , m_serviceHost(serviceHost)
    , m_signUpAddress(signUpAddress)
{
    setObjectName(QStringLiteral("LoginDlg"));
    setWindowTitle(tr("Login"));
    m_username->setObjectName(QStringLiteral("editUsername"));
    m_password->setObjectName(QStringLiteral("editPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *signUp = new QLabel(
        QStringLiteral("<a href=\"SignUp\">%1</a>").arg(tr("Sign up for a free account now...")),
        this);
    signUp->setObjectName(QStringLiteral("lblSignUp"));
    signUp->setTextFormat(Qt::RichText);
    // The box's Ok button, relabelled; textChanged keeps it enabled only while both fields hold
    // text.
    m_signIn = m_buttons->button(QDialogButtonBox::Ok);
    m_signIn->setText(tr("Sign in"));
    m_signIn->setEnabled(false);

    auto *fields = new QFormLayout;
    fields->addRow(tr("Username:"), m_username);
    fields->addRow(tr("Password:"), m_password);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(signUp);
    layout->addWidget(m_buttons);

    // This reaches the accept override, so a click goes through the account check rather than
    // closing at once.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CKioskLoginDlg::accept);
    connect(m_username, &QLineEdit::textChanged, this, &CKioskLoginDlg::textChanged);
    connect(m_password, &QLineEdit::textChanged, this, &CKioskLoginDlg::textChanged);
    connect(signUp, &QLabel::linkActivated, this, &CKioskLoginDlg::on_lblSignUp_linkActivated);
}

QString CKioskLoginDlg::username() const
{
    return m_username->text();
}

QString CKioskLoginDlg::password() const
{
    return m_password->text();
}

int CKioskLoginDlg::exec()
{
    // Clearing fires textChanged, which disables the sign-in button again.
    m_username->clear();
    m_password->clear();
    m_username->setFocus();
    return QDialog::exec();
}

void CKioskLoginDlg::accept()
{
    if (username().isEmpty() || password().isEmpty())
        return;
    // The check blocks the GUI thread, so a wait cursor and a disabled button show it is busy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_signIn->setEnabled(false);
    VlWebService::VlWebService service(m_serviceHost);
    const QString answer = service.AuthenticateAccount(username(), password());
    QApplication::restoreOverrideCursor();
    m_signIn->setEnabled(true);
    // A non-empty answer counts as acceptance; an empty one leaves the dialog open behind a
    // warning.
    if (!answer.isEmpty()) {
        QDialog::accept();
        return;
    }
    // A refusal without a fault comes with no text of its own.
    const QString error = service.lastError().isEmpty()
                              ? tr("The web service did not accept this username and password.")
                              : service.lastError();
    QMessageBox::warning(this, QString(), error);
}

void CKioskLoginDlg::reject() {}

void CKioskLoginDlg::on_lblSignUp_linkActivated(const QString &)
{
    // The link's own target is ignored; m_signUpAddress is what opens.
    const QUrl address(m_signUpAddress);
    // An empty or malformed address, or one with any other scheme such as file, is refused and
    // logged.
    if (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")) {
        qCWarning(lcKioskLogin) << "Not opening the sign-up address" << m_signUpAddress;
        return;
    }
    if (!QDesktopServices::openUrl(address))
        qCWarning(lcKioskLogin) << "Cannot open" << m_signUpAddress;
}

void CKioskLoginDlg::textChanged(const QString &)
{
    m_signIn->setEnabled(!username().isEmpty() && !password().isEmpty());
}
