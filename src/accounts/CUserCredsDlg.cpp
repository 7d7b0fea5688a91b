// The dialog that adds or edits one web-service account and checks what was typed.
#include "CUserCredsDlg.h"

#include "ServiceBranding.h"
#include "UserCreds.h"
#include "VLAppContext.h"
#include "VlWebService.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlQuery>
#include <QVBoxLayout>

CUserCredsDlg::CUserCredsDlg(QWidget *parent, bool editing)
    : QDialog(parent)
    , m_creds(new UserCreds(this))
    , m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
    , m_answerTimeoutMs(VlWebService::VlWebService::DefaultAnswerTimeoutMs)
{
    setObjectName(QStringLiteral("CUserCredsDlgClass"));
    setWindowTitle(tr("%1 Account").arg(ServiceBranding::serviceName()));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_creds);
    layout->addWidget(m_buttonBox);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_creds->usernameEdit()->setEnabled(!editing);
    if (editing)
        m_creds->passwordEdit()->setFocus();
    QMetaObject::connectSlotsByName(this);
}

QString CUserCredsDlg::username() const
{
    return m_creds->username();
}

QString CUserCredsDlg::password() const
{
    return m_creds->password();
}

void CUserCredsDlg::setUsername(const QString &name)
{
    m_creds->setUsername(name);
}

void CUserCredsDlg::setPassword(const QString &password)
{
    m_creds->setPassword(password);
}

void CUserCredsDlg::on_buttonBox_accepted()
{
    const bool newAccount = m_creds->usernameEdit()->isEnabled();
    const QString name = username();
    // A name of blanks only is as useless as none: no service account has it.
    if (newAccount && name.trimmed().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("Username can not be blank"));
        return;
    }
    if (newAccount && accountExists(name)) {
        QMessageBox::information(this, windowTitle(), tr("Username already exists: %1").arg(name));
        return;
    }
    if (password().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("Password can not be blank"));
        return;
    }
    // An account the service refuses is still kept: the service may be out of reach for now.
    const QString problem = authenticationProblem();
    if (!problem.isEmpty())
        QMessageBox::warning(this, windowTitle(), problem);
    accept();
}

void CUserCredsDlg::on_buttonBox_rejected()
{
    reject();
}

bool CUserCredsDlg::accountExists(const QString &name)
{
    VLAppContext *context = VLAppContext::instance();
    if (!context)
        return false;
    // SQLite compares text exactly here: the username column has no collation of its own.
    QSqlQuery query(context->database().database());
    if (!query.prepare(QStringLiteral("SELECT COUNT(*) FROM user WHERE username = ?;")))
        return false;
    query.addBindValue(name);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

QString CUserCredsDlg::authenticationProblem()
{
    setEnabled(false);
    VlWebService::VlWebService service(ServiceBranding::serviceHost());
    service.setAnswerTimeout(m_answerTimeoutMs);
    const bool authenticated = !service.AuthenticateAccount(username(), password()).isEmpty();
    setEnabled(true);
    if (authenticated)
        return QString();
    // A refusal carries no fault; a fault means the check itself failed.
    const QString reason = service.lastErrorDescription();
    if (reason.isEmpty())
        return tr("Username/Password could not be authenticated. Wrong password?");
    return tr("Username/Password could not be checked: %1. The account is kept.").arg(reason);
}
