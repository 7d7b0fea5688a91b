// A local stand-in for the web service: a SOAP server on 127.0.0.1 that answers
// AuthenticateAccount and ImportFileForUserV4, keeps what it receives and fails on request, and
// publishes a version document.
#pragma once

#include <KDSoapServer/KDSoapServer.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

class SimWebService : public KDSoapServer
{
    Q_OBJECT

public:
    // What the service does with a call instead of answering it normally.
    enum class Fault {
        None,
        Reject,          // ImportFileForUserV4 answers Success false; AuthenticateAccount ""
        SoapFault,       // a SOAP fault (HTTP 500)
        CloseConnection, // the connection is closed without an answer
        SlowAnswer       // the normal answer, sent after slowDelay() milliseconds
    };

    struct Request
    {
        QString method;
        QByteArray path;
        QByteArray soapAction; // as sent, quotes included
        QByteArray userAgent;
        QByteArray contentType;
        QString user;
    };

    struct Upload
    {
        QString user;
        QString hash;
        QString makePublic;
        QString shortenUrls;
        QByteArray packed;   // byteData after Base64 decoding
        QByteArray inflated; // the file as the service unpacks it
        bool validGzip = false;
        bool accepted = false; // answered Success true
    };

    explicit SimWebService(QObject *parent = nullptr);
    ~SimWebService() override;

    // Listens on 127.0.0.1 (port 0 picks a free one).
    bool start(quint16 port = 0);
    // "127.0.0.1:<port>", the value for the setting "network/host".
    QString hostAndPort() const;

    void addAccount(const QString &user, const QString &password);
    // Applies fault to the log-ins of user, or of everyone when user is empty.
    void setAuthenticateFault(Fault fault, const QString &user = QString());
    // Applies fault to the import calls from the fromCall-th on (counted from 0).
    void setImportFault(Fault fault, int fromCall = 0);
    // Answers Success false to an upload of bytes it already accepted for the same user.
    void setRejectDuplicates(bool reject);
    void setSlowDelay(int milliseconds);
    int slowDelay() const;
    // Acknowledge each request's headers at once instead of after the kernel's delayed-ACK
    // time. The client sends headers and body in two writes with Nagle's algorithm on, so
    // without this every request on a kept-alive connection waits about 40 ms.
    void setAcknowledgeAtOnce(bool atOnce);
    bool acknowledgesAtOnce() const;

    // The version document it serves at versionDocumentPath() over plain HTTP.
    struct PublishedProduct
    {
        QString name;
        QString version; // "major.minor.build"
        QString url;
    };
    static QString versionDocumentPath();
    // "http://127.0.0.1:<port>" and the path, the value for the setting "update/url".
    QString versionDocumentAddress() const;
    void publishProducts(const QList<PublishedProduct> &products);
    // Serves these bytes as they are (a broken document, say).
    void setVersionDocument(const QByteArray &document);
    QByteArray versionDocument() const;
    void recordRequest(const Request &request);

    QList<Request> requests() const;
    QList<Upload> uploads() const;
    void clearRecords();

    // Unpacks one gzip member strictly: fixed header without flags, raw deflate data, CRC-32
    // and size; nothing after it; at most maxSize bytes of output.
    static bool inflateGzipMember(const QByteArray &member, QByteArray &out,
                                  int maxSize = 64 * 1024 * 1024);

    QObject *createServerObject() override;

    // Used by the server object of each connection thread.
    struct Decision
    {
        Fault fault = Fault::None;
        bool authenticated = false;
        QString token;
    };
    Decision authenticate(const Request &request, const QString &password);
    Decision import(const Request &request, const QString &password, Upload &upload);

signals:
    void uploadReceived(const QString &user, const QByteArray &inflated);

private:
    bool credentialsFit(const QString &user, const QString &password) const;
    Fault importFaultFor(int call) const;

    mutable QMutex m_mutex;
    QMap<QString, QString> m_accounts;
    QList<Request> m_requests;
    QList<Upload> m_uploads;
    QByteArray m_versionDocument;
    Fault m_authenticateFault = Fault::None;
    QString m_authenticateFaultUser;
    Fault m_importFault = Fault::None;
    int m_importFaultFrom = 0;
    int m_importCalls = 0;
    int m_slowDelayMs = 1000;
    bool m_acknowledgeAtOnce = false;
    bool m_rejectDuplicates = false;
};
