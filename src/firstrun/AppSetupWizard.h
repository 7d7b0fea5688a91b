// "Initial Setup": the first-run wizard of welcome, optional service credentials and options.
#pragma once

#include <QWizard>

class UserCreds;
class UserOptions;
class VLAppContext;

class AppSetupWizard : public QWizard
{
    Q_OBJECT

public:
    enum PageId { WelcomePage = 1, CredentialsPage = 2, OptionsPage = 3 };

    explicit AppSetupWizard(VLAppContext *context, QWidget *parent = nullptr);

    // What was typed on the credentials page.
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    // The id of the page shown, -1 before the first is.
    int currentPageId() const { return m_currentId; }

    UserCreds *creds() const { return m_creds; }
    UserOptions *userOptions() const { return m_options; }

    // How long the credentials check waits for the service.
    void setAnswerTimeout(int milliseconds) { m_answerTimeoutMs = milliseconds; }

    int nextId() const override;
    // Leaving the credentials page checks them with the service; a failure keeps the page.
    bool validateCurrentPage() override;

public slots:
    void setUsername(const QString &name);
    void setPassword(const QString &password);
    void onCurrentIdChanged(int id);

private:
    QWizardPage *createWelcomePage();
    QWizardPage *createCredentialsPage();
    QWizardPage *createOptionsPage();
    // Both fields empty pass without asking the service; otherwise the service must know them.
    bool checkCredentials();

    VLAppContext *m_context;
    UserCreds *m_creds = nullptr;
    UserOptions *m_options = nullptr;
    QString m_username;
    QString m_password;
    int m_currentId = -1;
    int m_answerTimeoutMs;
};
