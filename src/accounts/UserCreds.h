// The user-name and password form of a web-service account, used by the account dialog and the
// first-run wizard.
#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;

class UserCreds : public QWidget
{
    Q_OBJECT

public:
    explicit UserCreds(QWidget *parent = nullptr);

    QString username() const;
    QString password() const;
    void setUsername(const QString &name);
    void setPassword(const QString &password);

    QLineEdit *usernameEdit() const { return m_username; }
    QLineEdit *passwordEdit() const { return m_password; }

private:
    QGroupBox *m_group;
    QLineEdit *m_username;
    QLineEdit *m_password;
};
