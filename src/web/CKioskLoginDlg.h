// The kiosk sign-in: a web-service account's name and password, checked with the service before
// the dialog lets the person in. It cannot be dismissed any other way.
#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CKioskLoginDlg : public QDialog
{
    Q_OBJECT

public:
    // serviceHost is the branding's web-service host; signUpAddress the page the link opens.
    CKioskLoginDlg(const QString &serviceHost, const QString &signUpAddress,
                   QWidget *parent = nullptr);

    QString username() const;
    QString password() const;

public slots:
    // Empties both fields and runs the dialog until someone signs in.
    int exec() override;
    // Checks the account with the service; only an accepted account closes the dialog.
    void accept() override;
    // Escape and the window's close button leave the dialog open.
    void reject() override;

private slots:
    void on_lblSignUp_linkActivated(const QString &link);
    void textChanged(const QString &text);

private:
    QLineEdit *m_username;
    QLineEdit *m_password;
    QDialogButtonBox *m_buttons;
    QPushButton *m_signIn;
    QString m_serviceHost;
    QString m_signUpAddress;
};
