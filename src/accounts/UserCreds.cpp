// The user-name and password form of a web-service account, used by the account dialog and the
// first-run wizard.
#include "UserCreds.h"

#include "ServiceBranding.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The line edits are children of the group box, so they are deleted along with it and with this
// widget.
UserCreds::UserCreds(QWidget *parent)
    : QWidget(parent)
    , m_group(new QGroupBox(this))
    , m_username(new QLineEdit(m_group))
    , m_password(new QLineEdit(m_group))
{
    setObjectName(QStringLiteral("UserCreds"));
    // Read once here, so the title and tooltips do not follow later changes to the branding.
    const QString service = ServiceBranding::serviceName();

    m_group->setObjectName(QStringLiteral("groupBox"));
    m_group->setTitle(service);

    m_username->setObjectName(QStringLiteral("leUsername"));
    m_username->setToolTip(tr("Enter your %1 username.").arg(service));
    // The What's This text repeats the tooltip.
    m_username->setWhatsThis(m_username->toolTip());

    m_password->setObjectName(QStringLiteral("lePassword"));
    // Only the display is masked; password() still returns the plain text.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(tr("Enter your %1 password.").arg(service));
    m_password->setWhatsThis(m_password->toolTip());

    auto *usernameLabel = new QLabel(tr("Username:"), m_group);
    usernameLabel->setObjectName(QStringLiteral("lblUsername"));
    // Links each label to its field, so focus taken through the label goes to the edit.
    usernameLabel->setBuddy(m_username);
    auto *passwordLabel = new QLabel(tr("Password:"), m_group);
    passwordLabel->setObjectName(QStringLiteral("lblPassword"));
    passwordLabel->setBuddy(m_password);

    // The form layout is installed on the group box, with one row of label and field for each
    // value.
    auto *form = new QFormLayout(m_group);
    form->addRow(usernameLabel, m_username);
    form->addRow(passwordLabel, m_password);

    auto *layout = new QVBoxLayout(this);
    // No margins of its own, so the group box lines up with the layout of the dialog or wizard
    // page around it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_group);
}

QString UserCreds::username() const
{
    // Returns the text exactly as typed, untrimmed; blank checks are left to the caller.
    return m_username->text();
}

QString UserCreds::password() const
{
    return m_password->text();
}

void UserCreds::setUsername(const QString &name)
{
    m_username->setText(name);
}

void UserCreds::setPassword(const QString &password)
{
    m_password->setText(password);
}
