// The program's client of the web service: account check and workout upload over SOAP 1.1.
#include "VlWebService.h"

#include "ProgramIdentity.h"
#include "ProgramSettings.h"

#include <KDSoapClient/KDSoapClientInterface.h>
#include <KDSoapClient/KDSoapMessage.h>
#include <KDSoapClient/KDSoapPendingCall.h>
#include <KDSoapClient/KDSoapPendingCallWatcher.h>
#include <KDSoapClient/KDSoapValue.h>

#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

Q_LOGGING_CATEGORY(lcWebService, "logbridge.webservice", QtInfoMsg)

namespace VlWebService {

namespace {

// Joined to the endpoint's authority for the request URL, and to the branding domain for the SOAP
// namespace.
const char *const ServicePath = "/VLWebServices/Service.asmx";
const char *const NamespacePath = "/VLWebServices/";
// The fault code number QtSoap gives a transport failure: a client fault.
constexpr int ClientFault = 2;

const QString &xmlSchema()
{
    // The XML Schema namespace that qualifies each argument's xsi:type.
    static const QString ns = QStringLiteral("http://www.w3.org/2001/XMLSchema");
    return ns;
}

// An argument element without namespace, typed with xsi:type as the service expects.
void addString(KDSoapMessage &message, const QString &name, const QString &value)
{
    message.addArgument(name, value, xmlSchema(), QStringLiteral("string"));
}

void addInt(KDSoapMessage &message, const QString &name, int value)
{
    message.addArgument(name, value, xmlSchema(), QStringLiteral("int"));
}

KDSoapMessage newMessage()
{
    KDSoapMessage message;
    // Encoded use makes KDSoap write the xsi:type attribute that each argument carries.
    message.setUse(KDSoapMessage::EncodedUse);
    return message;
}

// A "host" or "host:port" as an URL authority; an invalid URL when it is not one.
QUrl authorityUrl(const QString &hostAndPort)
{
    const QString trimmed = hostAndPort.trimmed();
    QUrl url;
    // A slash or an "@" would bring a path or user info into the authority, so such text is
    // refused before parsing. For example, "host:8080" gives an http URL with that host and port,
    // while "host/x" or "user@host" give an invalid URL.
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) ||
        trimmed.contains(QLatin1Char('@')))
        return url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(trimmed, QUrl::StrictMode);
    // Text that parses without a host, such as ":8080", is refused too.
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    return url;
}

QString childText(const KDSoapValue &value, const QString &name)
{
    // An absent child yields an empty text.
    return value.childValues().child(name).value().toString();
}

// QtSoap read a value as boolean through QVariant: only "", "0" and "false" are false. The
// service may pad the text, so it is trimmed first.
bool booleanValue(const KDSoapValue &value)
{
    const QString text = value.value().toString().trimmed();
    // For example, " False " and "0" read as false, while "no" or "true" read as true.
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

// One call's outcome: the returned message and, when fault is set, the failure's text, its number
// as faultCodeNumber gives it, and its detail.
struct VlWebService::Answer
{
    KDSoapMessage message;
    bool fault = false;
    QString faultString;
    int faultCode = 0;
    QString detail;
    // The failure in words for the user.
    QString description;
};

VlWebService::VlWebService(const QString &brandingHost, QObject *parent)
    : QObject(parent)
    , m_brandingHost(brandingHost)
{
    // The namespace comes from the branding host alone, without its port and never from the
    // network/host setting, so pointing the endpoint elsewhere leaves the namespace as it was.
    const QUrl brand = authorityUrl(brandingHost);
    const QString domain = brand.isValid() ? brand.host() : brandingHost.trimmed();
    m_namespace = QStringLiteral("http://") + domain + QLatin1String(NamespacePath);
    // The transport starts with the endpoint known now; call() sets it again before every request.
    m_transport = std::make_unique<KDSoapClientInterface>(endpoint().toString(), m_namespace);
    m_transport->setSoapVersion(KDSoapClientInterface::SOAP1_1);
    m_transport->setStyle(KDSoapClientInterface::RPCStyle);
}

VlWebService::~VlWebService() = default;

QString VlWebService::userAgent()
{
    // For example, version 1.2 gives "winLogbridge/1.2".
    return QStringLiteral("win") + QStringLiteral("Logbridge/") + ProgramIdentity::version();
}

QString VlWebService::servicePath()
{
    return QLatin1String(ServicePath);
}

QString VlWebService::serviceHost(const QString &brandingHost)
{
    // A setting that is not a plain host or host:port is ignored with a warning. A mistyped value
    // thus falls back to the branding host instead of making every call fail.
    const QString configured = ProgramSettings::serviceHost();
    if (configured.isEmpty())
        return brandingHost.trimmed();
    if (!authorityUrl(configured).isValid()) {
        qCWarning(lcWebService) << "Ignoring the setting network/host with the value" << configured
                                << "(expected host or host:port)";
        return brandingHost.trimmed();
    }
    return configured;
}

bool VlWebService::useSSL() const
{
    return ProgramSettings::useSsl();
}

bool VlWebService::tlsAvailable() const
{
    return QSslSocket::supportsSsl();
}

QUrl VlWebService::endpoint() const
{
    QUrl url = authorityUrl(serviceHost(m_brandingHost));
    // The scheme set by authorityUrl() is replaced by the SSL setting's choice, which is read
    // again on each call.
    url.setScheme(useSSL() ? QStringLiteral("https") : QStringLiteral("http"));
    url.setPath(servicePath());
    return url;
}

int VlWebService::faultCodeNumber(const QString &faultCode)
{
    // The code is a qualified name such as "soap:Client" or "Client.Authentication".
    QString local = faultCode.trimmed();
    // A missing colon gives indexOf -1, so the whole text is kept, and a missing dot makes
    // left(-1) keep the whole text too. For example, "soap:Client.Authentication" becomes "Client"
    // and so 2, "soap:Server" gives 3, and anything unknown gives 4.
    local = local.mid(local.indexOf(QLatin1Char(':')) + 1);
    local = local.left(local.indexOf(QLatin1Char('.')));
    if (local == QLatin1String("VersionMismatch"))
        return 0;
    if (local == QLatin1String("MustUnderstand"))
        return 1;
    if (local == QLatin1String("Client"))
        return ClientFault;
    if (local == QLatin1String("Server"))
        return 3;
    return 4;
}

// A network failure said in words, with the network library's own text kept for reference.
QString VlWebService::networkProblem(int error, const QString &text, const QString &host)
{
    // Only the common errors get their own wording; every other number falls to the general text
    // with the library's message.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return tr("the service at %1 refused the connection").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return tr("the service at %1 closed the connection before it answered").arg(host);
    case QNetworkReply::HostNotFoundError:
        return tr("the service's address %1 could not be found; check the network connection")
            .arg(host);
    case QNetworkReply::TimeoutError:
        return tr("the connection to the service at %1 timed out").arg(host);
    case QNetworkReply::SslHandshakeFailedError:
        return tr("no secure connection could be made with the service at %1 (%2)").arg(host, text);
    default:
        return tr("the connection to the service at %1 failed (%2)").arg(host, text);
    }
}

bool VlWebService::canCall()
{
    // The client must be used from its own thread. Because call() waits in a nested event loop,
    // another call could otherwise start meanwhile. Both cases fail with the same text in both
    // error fields.
    if (QThread::currentThread() != thread()) {
        qCWarning(lcWebService) << "A call from a thread that does not own the client";
        m_lastError = tr("The service client was called from another thread");
    } else if (m_busy) {
        m_lastError = tr("Another call to the service is still running");
    } else {
        return true;
    }
    m_lastDescription = m_lastError;
    return false;
}

VlWebService::Answer VlWebService::call(const QString &method, const KDSoapMessage &message,
                                        const KDSoapMessage &redactedForLog)
{
    Answer answer;
    const QString host = serviceHost(m_brandingHost);
    // Checked before anything is sent, so an HTTPS setting without TLS support fails without any
    // connection attempt.
    if (useSSL() && !tlsAvailable()) {
        // Plain HTTP only when the setting asks for it: the password never travels unencrypted
        // because a library is missing.
        answer.fault = true;
        answer.faultCode = ClientFault;
        answer.faultString =
            tr("Network transport error: no TLS support could be loaded for HTTPS to %1").arg(host);
        answer.description =
            tr("no secure connection to the service is possible because the system's TLS "
               "support could not be loaded, and the password is never sent unencrypted. "
               "Install the TLS libraries, or turn off \"Use Secure Sockets (SSL) "
               "communication to server\" under Edit Login Accounts if the service allows it");
        qCWarning(lcWebService).noquote() << answer.faultString;
        return answer;
    }
    const QString action = soapAction(method);
    // Set again on each call, so a changed host or SSL setting applies without a new client.
    m_transport->setEndPoint(endpoint().toString());
    // Our own spelling and value replace the quoted "SoapAction" KDSoap would send.
    QMap<QByteArray, QByteArray> headers;
    headers.insert("SOAPAction", action.toUtf8());
    headers.insert("User-Agent", userAgent().toUtf8());
    m_transport->setRawHTTPHeaders(headers);

    // The log is built from the redacted message, so the password and the file data never reach
    // the debug output.
    const KDSoapValue logged(method, redactedForLog.childValues());
    qCDebug(lcWebService).noquote()
        << "Request:" << QString::fromUtf8(logged.toXml(KDSoapMessage::EncodedUse, m_namespace));

    bool timedOut = false;
    {
        // The nested loop ends on the answer or when the timer bound runs out, whichever comes
        // first; a call that finished at once skips the loop.
        KDSoapPendingCallWatcher watcher(m_transport->asyncCall(method, message, action));
        if (!watcher.isFinished()) {
            QEventLoop loop;
            QTimer bound;
            bound.setSingleShot(true);
            connect(&watcher, &KDSoapPendingCallWatcher::finished, &loop, &QEventLoop::quit);
            connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
            bound.start(m_answerTimeoutMs);
            // While the loop runs, other events of this thread are handled, which is why canCall()
            // refuses a second call while m_busy is set.
            loop.exec();
        }
        // Leaving this scope with the call unfinished aborts it and closes its connection.
        timedOut = !watcher.isFinished();
        if (!timedOut)
            answer.message = watcher.returnMessage();
    }

    if (timedOut) {
        answer.fault = true;
        answer.faultCode = ClientFault;
        // A time-out is reported with the network library's time-out number and the client fault
        // code, like the transport failures KDSoap reports itself. A bound of 120000 ms reads as
        // 120 seconds.
        answer.faultString = tr("Network transport error (%1): %2")
                                 .arg(int(QNetworkReply::TimeoutError))
                                 .arg(tr("No answer from the service within %1 seconds")
                                          .arg(m_answerTimeoutMs / 1000.0));
        answer.description = tr("the service at %1 did not answer within %2 seconds")
                                 .arg(host)
                                 .arg(m_answerTimeoutMs / 1000.0);
        qCDebug(lcWebService) << "Message: none," << answer.faultString;
        return answer;
    }

    qCDebug(lcWebService).noquote()
        << "Message:" << QString::fromUtf8(answer.message.toXml(KDSoapMessage::LiteralUse));
    if (answer.message.isFault()) {
        answer.fault = true;
        const QString code = childText(answer.message, QStringLiteral("faultcode"));
        const QString text = childText(answer.message, QStringLiteral("faultstring"));
        answer.detail = childText(answer.message, QStringLiteral("detail"));
        // KDSoap turns a network failure into a fault whose code is the network error number.
        // It does the same for a body that is no SOAP message, with an "XML error" text.
        bool numeric = false;
        // The "XML error" test comes first, because such an answer also carries a numeric code.
        const int networkError = code.toInt(&numeric);
        if (numeric && text.startsWith(QLatin1String("XML error"))) {
            answer.faultCode = ClientFault;
            answer.faultString =
                tr("The service sent an unreadable answer to %1 (%2)").arg(method, text);
            answer.description =
                tr("the service at %1 sent an answer that could not be read").arg(host);
        } else if (numeric) {
            answer.faultCode = ClientFault;
            answer.faultString = tr("Network transport error (%1): %2").arg(networkError).arg(text);
            answer.description = networkProblem(networkError, text, host);
        } else {
            // A real SOAP fault keeps the service's own text, with its qualified code reduced to a
            // number.
            answer.faultCode = faultCodeNumber(code);
            answer.faultString = text;
            answer.description = text.trimmed().isEmpty()
                                     ? tr("the service reported a failure without a reason")
                                     : tr("the service reported a failure: %1").arg(text.trimmed());
        }
    } else if (answer.message.name().isEmpty()) {
        // An empty body or one that is not SOAP (a proxy's page, say) answers nothing: report it
        // like a transport failure so that no file counts as delivered on it.
        answer.fault = true;
        answer.faultCode = ClientFault;
        answer.faultString = tr("The service sent no answer to %1").arg(method);
        answer.description = tr("the service at %1 sent no answer").arg(host);
    }
    return answer;
}

void VlWebService::setFaultError(const Answer &answer)
{
    // The technical text joins the fault string, code number and detail with spaces, for example
    // "Server busy 3 " for a server fault without detail. The text for the user is kept apart in
    // m_lastDescription.
    m_lastError =
        QStringLiteral("%1 %2 %3").arg(answer.faultString).arg(answer.faultCode).arg(answer.detail);
    m_lastDescription = answer.description;
}

QString VlWebService::AuthenticateAccount(const QString &username, const QString &password)
{
    if (!canCall())
        return QString();
    // Set before and cleared after the nested wait in call(), covering the whole time another call
    // could slip in.
    m_busy = true;
    const QString method = QStringLiteral("AuthenticateAccount");
    const auto build = [&](const QString &shownPassword) {
        KDSoapMessage message = newMessage();
        addString(message, QStringLiteral("username"), username);
        addString(message, QStringLiteral("password"), shownPassword);
        return message;
    };
    // The message is built twice: the real one is sent, and the one with the password replaced is
    // only logged.
    const Answer answer =
        call(method, build(password), build(QStringLiteral("[password not shown]")));
    m_busy = false;

    // A fault pairs the empty return with both error texts, and a success clears them. An empty
    // return with no description therefore means the service answered without a value.
    if (answer.fault) {
        qCDebug(lcWebService) << "Error:" << answer.faultString;
        qCDebug(lcWebService) << "Error:" << answer.faultCode;
        qCDebug(lcWebService) << "Error:" << answer.detail;
        setFaultError(answer);
        return QString();
    }
    m_lastError.clear();
    m_lastDescription.clear();
    const KDSoapValueList &children = answer.message.childValues();
    // The first child of the answer is the result text; no child gives an empty text.
    return children.isEmpty() ? QString() : children.first().value().toString();
}

int VlWebService::ImportFileForUserV4(const QString &username, const QString &password,
                                      const QByteArray &byteData, const QString &hash)
{
    if (!canCall())
        return -1;
    m_busy = true;
    const QString method = QStringLiteral("ImportFileForUserV4");
    const auto build = [&](const QString &shownPassword, const QString &shownData) {
        KDSoapMessage message = newMessage();
        addString(message, QStringLiteral("username"), username);
        addString(message, QStringLiteral("password"), shownPassword);
        addString(message, QStringLiteral("byteData"), shownData);
        addString(message, QStringLiteral("hash"), hash);
        addInt(message, QStringLiteral("makePublic"), 0);
        addInt(message, QStringLiteral("shortenUrls"), 0);
        return message;
    };
    // The packed bytes travel as Base64 text in a string argument. The logged copy shows only
    // their count, for example "[2048 bytes of file data not shown]".
    const QString data = QString::fromLatin1(byteData.toBase64());
    const Answer answer =
        call(method, build(password, data),
             build(QStringLiteral("[password not shown]"),
                   QStringLiteral("[%1 bytes of file data not shown]").arg(byteData.size())));
    m_busy = false;

    // -1 stands for any fault, transport failures and time-outs included, and the worker leaves
    // such a file queued.
    if (answer.fault) {
        setFaultError(answer);
        return -1;
    }
    m_lastError.clear();
    m_lastDescription.clear();
    const KDSoapValueList &children = answer.message.childValues();
    // An answer with no children counts as success.
    if (children.isEmpty())
        return 0;
    const KDSoapValueList &result = children.first().childValues();
    // The verdict is the first child of the result element read as a boolean, and only a false
    // value gives 1. For example, "false" gives 1, while "true" or an empty result element gives
    // 0.
    if (!result.isEmpty() && !booleanValue(result.first()))
        return 1;
    return 0;
}

} // namespace VlWebService
