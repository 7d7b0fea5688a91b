// Fetches the published version document and reports the entry for this product.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QDomDocument;
class QNetworkAccessManager;
class QNetworkReply;

class CheckForUpdateRequest : public QObject
{
    Q_OBJECT

public:
    // How long a check waits for the document before it is given up.
    static constexpr int AnswerTimeoutMs = 30 * 1000;

    // productName is compared with the document's "Product" names without regard to case;
    // address is where the document is published.
    CheckForUpdateRequest(const QString &productName, const QUrl &address,
                          QObject *parent = nullptr);
    ~CheckForUpdateRequest() override;

    void setAddress(const QUrl &address) { m_address = address; }
    QUrl address() const { return m_address; }
    void setAnswerTimeout(int milliseconds) { m_answerTimeoutMs = milliseconds; }

    static QString userAgent();

public slots:
    void execute(bool silent);
    void execute() { execute(false); }
    void executeSilent() { execute(true); }

signals:
    // The first "Product" element for this product: its major, minor and build and its
    // address. The receiver owns pVersionInfo from here on.
    void updateCheckDidComplete(QStringList newVersion, QString url, bool silent,
                                QDomDocument *pVersionInfo);
    // The document could not be fetched (no answer in time included).
    void updateCheckFailed(bool silent);

private slots:
    void requestDidFinish(QNetworkReply *reply);

private:
    QNetworkAccessManager *m_manager;
    QString m_productName;
    QUrl m_address;
    int m_answerTimeoutMs = AnswerTimeoutMs;
};
