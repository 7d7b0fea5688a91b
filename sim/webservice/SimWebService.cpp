// A local stand-in for the web service: a SOAP server on 127.0.0.1 that answers
// AuthenticateAccount and ImportFileForUserV4, keeps what it receives and fails on request.
#include "SimWebService.h"

#include <QBuffer>

#include <KDSoapClient/KDSoapMessage.h>
#include <KDSoapServer/KDSoapDelayedResponseHandle.h>
#include <KDSoapServer/KDSoapServerObjectInterface.h>
#include <KDSoapServer/KDSoapServerRawXMLInterface.h>

#include <QAbstractSocket>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <zlib.h>

namespace {

const char *const ServicePath = "/VLWebServices/Service.asmx";

QString argument(const KDSoapMessage &request, const char *name)
{
    // Looks the argument up by element name among the call's children and returns its value as
    // text.
    return request.childValues().child(QLatin1String(name)).value().toString();
}

// The object that answers the calls of the connections of one thread.
class SimServerObject : public QObject,
                        public KDSoapServerObjectInterface,
                        public KDSoapServerRawXMLInterface
{
    Q_OBJECT
    Q_INTERFACES(KDSoapServerObjectInterface KDSoapServerRawXMLInterface)

public:
    // One object serves the connections of one thread; shared state lives in the service behind
    // its mutex, so this object keeps only the current request's headers.
    explicit SimServerObject(SimWebService *service)
        : m_service(service)
    {
    }

    // Keeps the HTTP headers of the request; the request itself goes the usual way.
    bool newRequest(const QByteArray &, const QMap<QByteArray, QByteArray> &headers) override
    {
        // Kept for processRequest of the same request; returning false lets the request go on
        // through normal SOAP dispatch.
        m_headers = headers;
        // Only when asked for and when a socket is known; the option is set on the raw descriptor.
        if (m_service->acknowledgesAtOnce() && serverSocket()) {
            // Setting quick-ACK mode also sends the ACK the kernel is holding back.
            const int on = 1;
            setsockopt(int(serverSocket()->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &on,
                       sizeof on);
        }
        return false;
    }

    void processRequest(const KDSoapMessage &request, KDSoapMessage &response,
                        const QByteArray &) override
    {
        // The record keeps what a test may check about the request; the password goes to the
        // service but is never stored in it.
        SimWebService::Request record;
        record.method = request.name();
        record.path = m_headers.value("_path");
        record.soapAction = m_headers.value("soapaction");
        record.userAgent = m_headers.value("user-agent");
        record.contentType = m_headers.value("content-type");
        record.user = argument(request, "username");
        const QString password = argument(request, "password");

        SimWebService::Decision decision;
        // A log-in answers an empty token when the credentials do not fit or the Reject fault
        // applies; the other faults are applied below on top of this answer.
        if (record.method == QLatin1String("AuthenticateAccount")) {
            decision = m_service->authenticate(record, password);
            const bool rejected =
                !decision.authenticated || decision.fault == SimWebService::Fault::Reject;
            KDSoapValueList result;
            result.addArgument(QStringLiteral("AuthenticateAccountResult"),
                               rejected ? QString() : decision.token);
            response = KDSoapValue(QStringLiteral("AuthenticateAccountResponse"), result);
        } else if (record.method == QLatin1String("ImportFileForUserV4")) {
            SimWebService::Upload upload;
            upload.user = record.user;
            upload.hash = argument(request, "hash");
            upload.makePublic = argument(request, "makePublic");
            upload.shortenUrls = argument(request, "shortenUrls");
            // The decoded bytes are kept packed; import() unpacks them and decides whether the
            // upload is accepted.
            upload.packed = QByteArray::fromBase64(argument(request, "byteData").toLatin1());
            decision = m_service->import(record, password, upload);
            // Wrong credentials give a client fault and skip the fault switch below, though the
            // call was still counted and recorded.
            if (!decision.authenticated) {
                setFault(QStringLiteral("soap:Client"),
                         QStringLiteral("Invalid username or password"));
                return;
            }
            KDSoapValueList result;
            result.addArgument(QStringLiteral("Success"),
                               upload.accepted ? QStringLiteral("true") : QStringLiteral("false"));
            result.addArgument(QStringLiteral("Message"),
                               upload.accepted ? QStringLiteral("Imported")
                                               : QStringLiteral("The file was not imported"));
            KDSoapValueList body;
            body.append(KDSoapValue(QStringLiteral("ImportFileForUserV4Result"), result));
            response = KDSoapValue(QStringLiteral("ImportFileForUserV4Response"), body);
        } else {
            // Any other method is a client fault and is not recorded.
            setFault(QStringLiteral("soap:Client"),
                     QStringLiteral("Unknown method %1").arg(record.method));
            return;
        }

        // Reject has already shaped the answer above, so only the other faults act here.
        switch (decision.fault) {
        case SimWebService::Fault::SoapFault:
            // The answer built above is discarded and replaced by a server fault.
            response = KDSoapMessage();
            setFault(QStringLiteral("soap:Server"), QStringLiteral("Simulated server failure"),
                     QString(), QStringLiteral("simulated"));
            break;
        case SimWebService::Fault::CloseConnection: {
            // The answer is deferred and never sent; the socket is aborted on the next pass of its
            // event loop, so the client sees the connection drop.
            prepareDelayedResponse();
            QAbstractSocket *socket = serverSocket();
            QTimer::singleShot(0, socket, [socket] { socket->abort(); });
            break;
        }
        case SimWebService::Fault::SlowAnswer: {
            const KDSoapDelayedResponseHandle handle = prepareDelayedResponse();
            // A copy of the response is captured, since the reference is not valid once this call
            // returns.
            const KDSoapMessage delayed = response;
            QTimer::singleShot(m_service->slowDelay(), this,
                               [this, handle, delayed] { sendDelayedResponse(handle, delayed); });
            break;
        }
        case SimWebService::Fault::None:
        case SimWebService::Fault::Reject:
            break;
        }
    }

    // A GET of the version document's path: the document as published.
    QIODevice *processFileRequest(const QString &path, QByteArray &contentType) override
    {
        // Only the version document's path is served; any other path gives null.
        if (path != SimWebService::versionDocumentPath())
            return nullptr;
        SimWebService::Request record;
        record.method = QStringLiteral("GET");
        record.path = path.toUtf8();
        // GET requests are recorded here because they pass through neither authenticate() nor
        // import().
        m_service->recordRequest(record);
        contentType = "text/xml";
        auto *buffer = new QBuffer;
        // The buffer holds the document as it is when the request arrives.
        buffer->setData(m_service->versionDocument());
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }

    void processRequestWithPath(const KDSoapMessage &request, KDSoapMessage &response,
                                const QByteArray &soapAction, const QString &path) override
    {
        KDSoapServerObjectInterface::processRequestWithPath(request, response, soapAction, path);
    }

private:
    SimWebService *m_service;
    QMap<QByteArray, QByteArray> m_headers;
};

} // namespace

SimWebService::SimWebService(QObject *parent)
    : KDSoapServer(parent)
{
    setPath(QLatin1String(ServicePath));
    setUse(KDSoapMessage::LiteralUse);
}

SimWebService::~SimWebService() = default;

bool SimWebService::start(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

QString SimWebService::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

QObject *SimWebService::createServerObject()
{
    return new SimServerObject(this);
}

void SimWebService::addAccount(const QString &user, const QString &password)
{
    QMutexLocker lock(&m_mutex);
    // Adding the same user again replaces the password.
    m_accounts.insert(user, password);
}

void SimWebService::setAuthenticateFault(Fault fault, const QString &user)
{
    QMutexLocker lock(&m_mutex);
    m_authenticateFault = fault;
    m_authenticateFaultUser = user;
}

void SimWebService::setImportFault(Fault fault, int fromCall)
{
    QMutexLocker lock(&m_mutex);
    m_importFault = fault;
    // Example: setImportFault(SlowAnswer, 2) leaves import calls 0 and 1 alone and slows every
    // call from the third on; the counter restarts here.
    m_importFaultFrom = fromCall;
    m_importCalls = 0;
}

void SimWebService::setRejectDuplicates(bool reject)
{
    QMutexLocker lock(&m_mutex);
    m_rejectDuplicates = reject;
}

void SimWebService::setSlowDelay(int milliseconds)
{
    QMutexLocker lock(&m_mutex);
    m_slowDelayMs = milliseconds;
}

int SimWebService::slowDelay() const
{
    QMutexLocker lock(&m_mutex);
    return m_slowDelayMs;
}

void SimWebService::setAcknowledgeAtOnce(bool atOnce)
{
    QMutexLocker lock(&m_mutex);
    m_acknowledgeAtOnce = atOnce;
}

bool SimWebService::acknowledgesAtOnce() const
{
    QMutexLocker lock(&m_mutex);
    return m_acknowledgeAtOnce;
}

QList<SimWebService::Request> SimWebService::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<SimWebService::Upload> SimWebService::uploads() const
{
    QMutexLocker lock(&m_mutex);
    return m_uploads;
}

void SimWebService::clearRecords()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    m_uploads.clear();
    // Also restarts the count of import calls that fromCall is measured against.
    m_importCalls = 0;
}

bool SimWebService::credentialsFit(const QString &user, const QString &password) const
{
    // Called with m_mutex held. An empty password never fits, even for an account added with one.
    const auto account = m_accounts.constFind(user);
    return account != m_accounts.constEnd() && !password.isEmpty() && *account == password;
}

SimWebService::Fault SimWebService::importFaultFor(int call) const
{
    // Example: fromCall 2 gives None for calls 0 and 1 and the set fault from call 2 on.
    return call >= m_importFaultFrom ? m_importFault : Fault::None;
}

SimWebService::Decision SimWebService::authenticate(const Request &request, const QString &password)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
    Decision decision;
    // An empty fault user applies the fault to every log-in; the token is built even when the
    // credentials fail, and the caller then drops it.
    if (m_authenticateFaultUser.isEmpty() || m_authenticateFaultUser == request.user)
        decision.fault = m_authenticateFault;
    decision.authenticated = credentialsFit(request.user, password);
    decision.token = QStringLiteral("account:%1").arg(request.user);
    return decision;
}

SimWebService::Decision SimWebService::import(const Request &request, const QString &password,
                                              Upload &upload)
{
    // Unpacking runs before the lock so a large upload does not hold up other connection threads.
    upload.validGzip = inflateGzipMember(upload.packed, upload.inflated);
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
    Decision decision;
    // Every import call advances the counter, including those whose credentials then fail.
    decision.fault = importFaultFor(m_importCalls++);
    decision.authenticated = credentialsFit(request.user, password);
    if (!decision.authenticated)
        return decision;
    // A closed connection or a slow answer still stores the file: the answer is what is lost.
    const bool duplicate =
        m_rejectDuplicates &&
        std::any_of(m_uploads.cbegin(), m_uploads.cend(), [&upload](const Upload &earlier) {
            // Duplicates are judged by unpacked content among earlier accepted uploads of the same
            // user, so the same file packed differently still counts.
            return earlier.accepted && earlier.user == upload.user &&
                   earlier.inflated == upload.inflated;
        });
    // A refused upload is still stored with accepted false, so uploads() lists every authenticated
    // attempt.
    upload.accepted = upload.validGzip && !duplicate && decision.fault != Fault::Reject &&
                      decision.fault != Fault::SoapFault;
    m_uploads.append(upload);
    // The lock is released before the signal so connected slots can call back into the service;
    // QMutex is not recursive.
    lock.unlock();
    if (upload.accepted)
        emit uploadReceived(upload.user, upload.inflated);
    return decision;
}

bool SimWebService::inflateGzipMember(const QByteArray &member, QByteArray &out, int maxSize)
{
    out.clear();
    // Gzip's fixed header is 10 bytes: magic 1f 8b, method 8 for deflate, then a zero flag byte,
    // so no optional fields follow. The trailer is CRC-32 and then size, both little-endian.
    constexpr int HeaderSize = 10;
    constexpr int TrailerSize = 8;
    if (member.size() < HeaderSize + TrailerSize || quint8(member[0]) != 0x1f ||
        quint8(member[1]) != 0x8b || member[2] != 8 || member[3] != 0)
        return false;

    z_stream stream{};
    // Negative window bits make zlib read raw deflate data, since the header was checked by hand
    // above.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    // Input starts after the header and includes the trailer, which zlib leaves unread after the
    // stream's end.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(member.constData())) + HeaderSize;
    stream.avail_in = uInt(member.size() - HeaderSize);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        stream.avail_out = uInt(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        const int produced = chunk.size() - int(stream.avail_out);
        // Output past maxSize stops with Z_MEM_ERROR before it is appended.
        if (out.size() + produced > maxSize) {
            result = Z_MEM_ERROR;
            break;
        }
        out.append(chunk.constData(), produced);
        // No output while the input is used up and zlib still wants more means the data was cut
        // short.
        if (result == Z_OK && produced == 0 && stream.avail_in == 0)
            result = Z_DATA_ERROR; // truncated
    }
    const uInt left = stream.avail_in;
    inflateEnd(&stream);
    // Exactly the 8 trailer bytes must remain after the stream's end: fewer means a cut trailer,
    // and more means trailing data such as a second member.
    if (result != Z_STREAM_END || left != TrailerSize) {
        out.clear();
        return false;
    }
    const char *trailer = member.constData() + member.size() - TrailerSize;
    const quint32 crc = quint32(crc32(
        crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size())));
    // The trailer's size field is compared with the output length as 32 bits.
    if (qFromLittleEndian<quint32>(trailer) != crc ||
        qFromLittleEndian<quint32>(trailer + 4) != quint32(out.size())) {
        out.clear();
        return false;
    }
    return true;
}

#include "SimWebService.moc"

QString SimWebService::versionDocumentPath()
{
    return QStringLiteral("/axo-desktop-software/versioncheckxml.aspx");
}

QString SimWebService::versionDocumentAddress() const
{
    return QStringLiteral("http://%1%2").arg(hostAndPort(), versionDocumentPath());
}

void SimWebService::publishProducts(const QList<PublishedProduct> &products)
{
    // Each version is split on dots into major, minor and build; missing parts become empty
    // attributes, so "2.1" gives build="". Every value is escaped for XML.
    QByteArray document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Products>\n";
    for (const PublishedProduct &product : products) {
        const QStringList parts = product.version.split(QLatin1Char('.'));
        document += QStringLiteral("  <Product name=\"%1\" major=\"%2\" minor=\"%3\" "
                                   "build=\"%4\" url=\"%5\"/>\n")
                        .arg(product.name.toHtmlEscaped(), parts.value(0).toHtmlEscaped(),
                             parts.value(1).toHtmlEscaped(), parts.value(2).toHtmlEscaped(),
                             product.url.toHtmlEscaped())
                        .toUtf8();
    }
    document += "</Products>\n";
    // The finished document is swapped in under the lock through setVersionDocument.
    setVersionDocument(document);
}

void SimWebService::setVersionDocument(const QByteArray &document)
{
    QMutexLocker lock(&m_mutex);
    m_versionDocument = document;
}

QByteArray SimWebService::versionDocument() const
{
    QMutexLocker lock(&m_mutex);
    return m_versionDocument;
}

void SimWebService::recordRequest(const Request &request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
}
