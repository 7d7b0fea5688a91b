// The program's client of the web service: account check and workout upload over SOAP 1.1.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class KDSoapClientInterface;
class KDSoapMessage;

namespace VlWebService {

// Makes blocking calls that keep the calling thread's event loop turning while they wait, so
// that one class serves the GUI thread and the upload worker's thread. Calls must come from the
// thread that created the object; one instance runs one call at a time.
class VlWebService : public QObject
{
    Q_OBJECT

public:
    // How long a call waits for the service's answer before it reports a transport error.
    static constexpr int DefaultAnswerTimeoutMs = 2 * 60 * 1000;

    // brandingHost is the branding's service host ("host" or "host:port"); the setting
    // "network/host" overrides it where calls go, never in the service namespace.
    explicit VlWebService(const QString &brandingHost, QObject *parent = nullptr);
    ~VlWebService() override;

    // The service's answer text: non-empty when the account exists and the password fits.
    QString AuthenticateAccount(const QString &username, const QString &password);
    // 0 when the service accepted the file, 1 when it answered that it did not, -1 on a fault
    // (a transport error, a missing or unreadable answer included).
    int ImportFileForUserV4(const QString &username, const QString &password,
                            const QByteArray &byteData, const QString &hash);

    // "%1 %2 %3" (fault string, fault code number, fault detail) after a fault, else empty.
    QString lastError() const { return m_lastError; }
    // What went wrong in the last call, in words for the user ("the service closed the
    // connection before it answered"); empty when the last answer carried no fault.
    QString lastErrorDescription() const { return m_lastDescription; }
    // Whether calls go over HTTPS: the setting "network/usessl" (unset reads as true). While
    // the TLS support cannot be loaded such calls are refused with a transport error rather
    // than sent in plain text.
    bool useSSL() const;

    void setAnswerTimeout(int milliseconds) { m_answerTimeoutMs = milliseconds; }
    int answerTimeout() const { return m_answerTimeoutMs; }

    // Where the next call goes: scheme by useSSL(), host and port by serviceHost(), the path.
    QUrl endpoint() const;
    QString serviceNamespace() const { return m_namespace; }
    // The SOAP action of a method: the service namespace followed directly by its name.
    QString soapAction(const QString &method) const { return m_namespace + method; }

    static QString userAgent();
    static QString servicePath();
    // "network/host" when it holds a usable "host" or "host:port", else brandingHost.
    static QString serviceHost(const QString &brandingHost);
    // QtSoap's numbering of SOAP fault codes: version mismatch 0, must understand 1, client 2,
    // server 3, any other 4.
    static int faultCodeNumber(const QString &faultCode);

protected:
    // Whether the network library's TLS support is loaded.
    virtual bool tlsAvailable() const;

private:
    struct Answer;

    // False, with the reason in the last error, when a call cannot start now: one is still
    // running (a nested event loop re-entered this instance) or this is a foreign thread.
    bool canCall();
    Answer call(const QString &method, const KDSoapMessage &message,
                const KDSoapMessage &redactedForLog);
    void setFaultError(const Answer &answer);
    // A network failure said in words, with the network library's own text kept for reference.
    static QString networkProblem(int error, const QString &text, const QString &host);

    std::unique_ptr<KDSoapClientInterface> m_transport;
    QString m_brandingHost;
    QString m_namespace;
    QString m_lastError;
    QString m_lastDescription;
    int m_answerTimeoutMs = DefaultAnswerTimeoutMs;
    bool m_busy = false;
};

} // namespace VlWebService
