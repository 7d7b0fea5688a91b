// The dialog that adds or edits one web-service account and checks what was typed.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class UserCreds;

class CUserCredsDlg : public QDialog
{
    Q_OBJECT

public:
    // With editing set the user name is that of an existing account and cannot be changed.
    CUserCredsDlg(QWidget *parent, bool editing);

    QString username() const;
    QString password() const;
    void setUsername(const QString &name);
    void setPassword(const QString &password);

    UserCreds *creds() const { return m_creds; }

    // How long the account check waits for the service.
    void setAnswerTimeout(int milliseconds) { m_answerTimeoutMs = milliseconds; }

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    // Whether an account of exactly this name (capitals included) is stored.
    static bool accountExists(const QString &name);
    // Asks the service whether the name and password open an account: empty when they do, else
    // what the user is told (a refusal, or why the check failed). The dialog is disabled while
    // it waits, so that the answer cannot be asked for twice.
    QString authenticationProblem();

    UserCreds *m_creds;
    QDialogButtonBox *m_buttonBox;
    int m_answerTimeoutMs;
};
