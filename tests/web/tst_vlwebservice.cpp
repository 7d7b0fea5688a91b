// Tests of VlWebService: its requests as they go over the wire, how it reads the answers, and
// its transport failures, against a raw HTTP server of the test's own.
#include "ProgramIdentity.h"
#include "VlWebService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMap>
#include <QSettings>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QXmlStreamReader>

using WebService = VlWebService::VlWebService;

namespace {

// The default host handed to every service under test. serviceHost() falls back to it when the
// "network/host" setting is unset or rejected.
const QString BrandingHost = QStringLiteral("service.logbridge.example");
// Expected as the namespace of the method element and as the SOAPAction prefix, whatever host the
// calls go to.
const QString ServiceNamespace = QStringLiteral("http://service.logbridge.example/VLWebServices/");
const QString SoapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString XsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString XsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// An HTTP server that keeps every request byte for byte and answers with what it is given:
// a canned answer, a closed connection, or nothing at all.
class RawHttpServer : public QTcpServer
{
public:
    // Answer replies after each complete request. Close aborts the socket on its first data,
    // before any parsing. Silent records the request but never replies, so the client can only end
    // by its timeout.
    enum class Mode { Answer, Close, Silent };

    // raw is exactly the header block, the blank line and Content-Length body bytes; headers keep
    // their arrival order.
    struct Request
    {
        QByteArray raw;
        QByteArray requestLine;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // Case-insensitive; the first match wins, and an absent header gives an empty array, so
        // comparing it to an expected value simply fails.
        QByteArray header(const QByteArray &name) const
        {
            for (const auto &header : headers) {
                if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                    return header.second;
            }
            return QByteArray();
        }
    };

    Mode mode = Mode::Answer;
    // Only picks the reason phrase: 200 gives "OK", and every other number gives "Internal Server
    // Error".
    int status = 200;
    // Sent as the body of every reply, with a Content-Length that matches it.
    QByteArray answer;
    QList<Request> requests;
    // The first 16 bytes of the first data chunk on any connection. Filled even in Close mode, so
    // what a client opened with can be inspected after an abort.
    QByteArray firstBytes;

    // Port 0 lets the system pick a free port; hostAndPort() reads back the chosen one.
    bool start() { return listen(QHostAddress::LocalHost, 0); }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

protected:
    // The socket is parented to the server, so it dies with the server if it never disconnects;
    // otherwise it is deleted once the client disconnects.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    // A request may arrive over several readyRead signals, so partial bytes live in the socket's
    // "buffer" property between calls. Headers are parsed once the blank line arrives, and the
    // request is recorded once the whole body is there.
    void onData(QTcpSocket *socket)
    {
        // The property is unset on a fresh socket, which converts to an empty array.
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        if (firstBytes.isEmpty())
            firstBytes = buffer.left(16);
        // Aborting here, before anything is buffered or recorded, is what the client sees as a
        // closed connection with no answer.
        if (mode == Mode::Close) {
            socket->abort();
            return;
        }
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            socket->setProperty("buffer", buffer);
            return;
        }
        Request request;
        // Split on '\n' only, so the trimmed() calls are what strip each line's trailing '\r'.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        request.requestLine = lines.first().trimmed();
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            request.headers.append({lines.at(i).left(colon), lines.at(i).mid(colon + 1).trimmed()});
        }
        // Without a Content-Length header, toInt() of the empty value is 0, so the body is taken
        // as empty.
        const int length = request.header("Content-Length").toInt();
        // For example, a blank line found at end = 100 with length 50 needs 100 + 4 + 50 = 154
        // bytes before the request counts as complete.
        if (buffer.size() < end + 4 + length) {
            socket->setProperty("buffer", buffer);
            return;
        }
        request.raw = buffer.left(end + 4 + length);
        request.body = buffer.mid(end + 4, length);
        // Bytes past this request stay buffered for a next request on the same kept-alive
        // connection.
        socket->setProperty("buffer", buffer.mid(end + 4 + length));
        requests.append(request);
        // Silent mode still records the request first, so a test can see that exactly one was
        // sent.
        if (mode == Mode::Silent)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(status) +
                      (status == 200 ? " OK" : " Internal Server Error") +
                      "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
    }
};

// Builds a SOAP 1.1 envelope with the "soap" prefix around the given body content.
QByteArray envelope(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           body + "</soap:Body></soap:Envelope>";
}

// The response element carries the service namespace as its default namespace, as the service's
// own answers do.
QByteArray importAnswer(const QByteArray &result)
{
    return envelope("<ImportFileForUserV4Response xmlns=\"" + ServiceNamespace.toUtf8() + "\">" +
                    result + "</ImportFileForUserV4Response>");
}

// The code, text and detail end up, in that order, in the lastError() strings the tests expect.
QByteArray faultAnswer(const QByteArray &code, const QByteArray &text, const QByteArray &detail)
{
    return envelope("<soap:Fault><faultcode>" + code + "</faultcode><faultstring>" + text +
                    "</faultstring><detail>" + detail + "</detail></soap:Fault>");
}

// The parts of a request envelope the service reads.
struct Envelope
{
    // typeNamespace and type are the two halves of the argument's xsi:type, with the prefix
    // resolved to its URI.
    struct Argument
    {
        QString name;
        QString namespaceUri;
        QString typeNamespace;
        QString type;
        QString text;
    };
    QString envelopeNamespace;
    QString bodyNamespace;
    QString method;
    QString methodNamespace;
    QList<Argument> arguments;
    // Empty when the walk finished without finding a structural or XML error.
    QString error;
};

// Walks only the chain of first start elements: Envelope, then Body, then the method element, then
// each of its child elements as an argument. readElementText() consumes each argument up to its
// end tag, so the loop moves from sibling to sibling and stops at the method element's end tag.
Envelope parseEnvelope(const QByteArray &xml)
{
    Envelope parsed;
    QXmlStreamReader reader(xml);
    // Filled from every start element read and never scoped, so a later redeclaration of a prefix
    // overrides an earlier one.
    QMap<QString, QString> prefixes;
    const auto startElement = [&]() {
        if (!reader.readNextStartElement())
            return false;
        // Declarations are added before the element's attributes are read, so a prefix declared on
        // the argument itself resolves too.
        for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations())
            prefixes.insert(declaration.prefix().toString(), declaration.namespaceUri().toString());
        return true;
    };
    // Only local names are compared here; the tests check the namespaces separately.
    if (!startElement() || reader.name() != QLatin1String("Envelope")) {
        parsed.error = QStringLiteral("no Envelope");
        return parsed;
    }
    parsed.envelopeNamespace = reader.namespaceUri().toString();
    if (!startElement() || reader.name() != QLatin1String("Body")) {
        parsed.error = QStringLiteral("no Body");
        return parsed;
    }
    parsed.bodyNamespace = reader.namespaceUri().toString();
    if (!startElement()) {
        parsed.error = QStringLiteral("no method element");
        return parsed;
    }
    parsed.method = reader.name().toString();
    parsed.methodNamespace = reader.namespaceUri().toString();
    while (startElement()) {
        Envelope::Argument argument;
        argument.name = reader.name().toString();
        argument.namespaceUri = reader.namespaceUri().toString();
        // For example, "xsd:string" gives colon = 3, prefix "xsd" looked up to its URI, and type
        // "string". With no colon, colon is -1: left(0) looks up the empty prefix and mid(0) keeps
        // the whole value.
        const QString type = reader.attributes().value(XsiNs, QStringLiteral("type")).toString();
        const int colon = type.indexOf(QLatin1Char(':'));
        argument.typeNamespace = prefixes.value(type.left(qMax(colon, 0)));
        argument.type = type.mid(colon + 1);
        argument.text = reader.readElementText();
        parsed.arguments.append(argument);
    }
    // readNextStartElement() also returns false on malformed XML, so such an error ends the loop
    // and is recorded here.
    if (reader.hasError())
        parsed.error = reader.errorString();
    return parsed;
}

// A client on a system whose TLS support could not be loaded.
class WebServiceWithoutTls : public WebService
{
public:
    using WebService::WebService;

protected:
    // Acts as if TLS could not be loaded, whatever the Qt build supports, so the refusal path can
    // be tested.
    bool tlsAvailable() const override { return false; }
};

// A global, because a Qt message handler is a plain function with no place to keep state.
QStringList s_log;

// Only messages of the service's category are kept; all others are dropped rather than passed on.
void recordLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category) == "logbridge.webservice")
        s_log.append(message);
}

} // namespace

// Each test points a WebService at a RawHttpServer on localhost through QSettings, drives one or
// two calls, and checks what went over the wire and the returned value and lastError().
class TestVlWebService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void authenticateRequestOnTheWire();
    void importRequestOnTheWire();
    void importAnswers_data();
    void importAnswers();
    void authenticateAnswers_data();
    void authenticateAnswers();
    void transportFailuresAreFaults_data();
    void transportFailuresAreFaults();
    void waitIsBounded();
    void schemeAndPort_data();
    void schemeAndPort();
    void httpsWhenSslIsOn();
    void missingTlsRefusesInsteadOfPlainHttp_data();
    void missingTlsRefusesInsteadOfPlainHttp();
    void hostSetting_data();
    void hostSetting();
    void faultCodeNumbers_data();
    void faultCodeNumbers();
    void logLinesHidePasswordAndFileData();

private:
    void pointAt(const RawHttpServer &server);
};

void TestVlWebService::initTestCase()
{
    // Runs once, before init() and the tests make any QSettings.
    ProgramIdentity::apply();
}

void TestVlWebService::init()
{
    // Runs before every test function and every data row, so "unset" rows really see no
    // "network/host" or "network/usessl".
    QSettings().clear();
}

// usessl must be set to false explicitly, because an unset value means HTTPS (see the "unset" row
// of schemeAndPort).
void TestVlWebService::pointAt(const RawHttpServer &server)
{
    QSettings settings;
    settings.setValue(QStringLiteral("network/host"), server.hostAndPort());
    settings.setValue(QStringLiteral("network/usessl"), false);
}

// The password mixes a non-ASCII letter with '<', '>' and '&', so comparing the parsed text checks
// both XML escaping and UTF-8 encoding.
void TestVlWebService::authenticateRequestOnTheWire()
{
    RawHttpServer server;
    QVERIFY(server.start());
    server.answer = envelope("<AuthenticateAccountResponse><AuthenticateAccountResult>ok"
                             "</AuthenticateAccountResult></AuthenticateAccountResponse>");
    pointAt(server);

    WebService service(BrandingHost);
    QCOMPARE(service.AuthenticateAccount(QStringLiteral("alice"), QStringLiteral("pä<ss>&")),
             QStringLiteral("ok"));
    QCOMPARE(server.requests.size(), 1);
    const RawHttpServer::Request &request = server.requests.first();

    // The path is fixed whatever the host setting holds.
    QCOMPARE(request.requestLine, QByteArray("POST /VLWebServices/Service.asmx HTTP/1.1"));
    // The Host header must carry the test server's port as well as the address.
    QCOMPARE(request.header("Host"), server.hostAndPort().toLatin1());
    QCOMPARE(request.header("Content-Type"), QByteArray("text/xml;charset=utf-8"));
    QCOMPARE(request.header("User-Agent"), QByteArray("winLogbridge/3.0.93.14"));
    // One SOAPAction header, spelled so, unquoted.
    QVERIFY(request.raw.contains("\r\nSOAPAction: " + ServiceNamespace.toUtf8() +
                                 "AuthenticateAccount\r\n"));
    // Counting in lowercase also catches a second header that differs only in case.
    QCOMPARE(request.raw.toLower().count("soapaction:"), 1);

    const Envelope parsed = parseEnvelope(request.body);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QCOMPARE(parsed.envelopeNamespace, SoapEnvelopeNs);
    QCOMPARE(parsed.bodyNamespace, SoapEnvelopeNs);
    QCOMPARE(parsed.method, QStringLiteral("AuthenticateAccount"));
    QCOMPARE(parsed.methodNamespace, ServiceNamespace);
    // Both arguments must be unqualified, so their namespace is empty, and typed as xsd:string.
    QCOMPARE(parsed.arguments.size(), 2);
    const QStringList names = {QStringLiteral("username"), QStringLiteral("password")};
    const QStringList values = {QStringLiteral("alice"), QStringLiteral("pä<ss>&")};
    for (int i = 0; i < 2; ++i) {
        const Envelope::Argument &argument = parsed.arguments.at(i);
        QCOMPARE(argument.name, names.at(i));
        QCOMPARE(argument.namespaceUri, QString());
        QCOMPARE(argument.typeNamespace, XsdNs);
        QCOMPARE(argument.type, QStringLiteral("string"));
        QCOMPARE(argument.text, values.at(i));
    }
}

// Checks the argument list, order and types of an upload. The 1000 data bytes cycle through every
// byte value from 0 to 255, and they must arrive as Base64 text.
void TestVlWebService::importRequestOnTheWire()
{
    RawHttpServer server;
    QVERIFY(server.start());
    server.answer = importAnswer("<ImportFileForUserV4Result><Success>true</Success>"
                                 "</ImportFileForUserV4Result>");
    pointAt(server);

    QByteArray data;
    for (int i = 0; i < 1000; ++i)
        data.append(char(i % 256));
    WebService service(BrandingHost);
    QCOMPARE(
        service.ImportFileForUserV4(QStringLiteral("bob"), QStringLiteral("pw"), data, QString()),
        0);
    QCOMPARE(server.requests.size(), 1);
    const RawHttpServer::Request &request = server.requests.first();
    QVERIFY(request.raw.contains("\r\nSOAPAction: " + ServiceNamespace.toUtf8() +
                                 "ImportFileForUserV4\r\n"));
    QCOMPARE(request.header("User-Agent"), QByteArray("winLogbridge/3.0.93.14"));

    const Envelope parsed = parseEnvelope(request.body);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QCOMPARE(parsed.method, QStringLiteral("ImportFileForUserV4"));
    QCOMPARE(parsed.methodNamespace, ServiceNamespace);
    struct Expected
    {
        const char *name;
        const char *type;
        QString text;
    };
    // Order matters: arguments are compared by position. An empty hash is still sent as an
    // element, and the two flags go as int 0.
    const QList<Expected> expected = {
        {"username", "string", QStringLiteral("bob")},
        {"password", "string", QStringLiteral("pw")},
        {"byteData", "string", QString::fromLatin1(data.toBase64())},
        {"hash", "string", QString()},
        {"makePublic", "int", QStringLiteral("0")},
        {"shortenUrls", "int", QStringLiteral("0")},
    };
    QCOMPARE(parsed.arguments.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Envelope::Argument &argument = parsed.arguments.at(i);
        QCOMPARE(argument.name, QLatin1String(expected.at(i).name));
        QCOMPARE(argument.namespaceUri, QString());
        QCOMPARE(argument.typeNamespace, XsdNs);
        QCOMPARE(argument.type, QLatin1String(expected.at(i).type));
        QCOMPARE(argument.text, expected.at(i).text);
    }
    // Standard Base64 with padding and no line breaks.
    QVERIFY(!parsed.arguments.at(2).text.contains(QLatin1Char('\n')));
    // 1000 = 3 * 333 + 1, so the last Base64 group holds a single byte and ends in "=="; the whole
    // text is 334 * 4 = 1336 characters.
    QVERIFY(parsed.arguments.at(2).text.endsWith(QLatin1Char('=')));
}

// The result is 0 for accepted, 1 for refused and -1 for failure. On failure lastError() is
// "<text> <number> <detail>", where the number is faultCodeNumber() of the fault code, for example
// soap:Client gives 2 and soap:Server gives 3. Answers that are not SOAP, or empty, get number 2
// and an empty detail, hence the trailing space.
void TestVlWebService::importAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("error");

    const auto result = [](const QByteArray &children) {
        return importAnswer("<ImportFileForUserV4Result>" + children +
                            "</ImportFileForUserV4Result>");
    };
    QTest::newRow("accepted") << 200 << result("<Success>true</Success><Id>7</Id>") << 0
                              << QString();
    QTest::newRow("refused") << 200 << result("<Success>false</Success>") << 1 << QString();
    // Whitespace around the value is ignored, so this still counts as a refusal.
    QTest::newRow("refused, padded")
        << 200 << result("<Success> false\n</Success>") << 1 << QString();
    QTest::newRow("refused as 0") << 200 << result("<Success>0</Success>") << 1 << QString();
    // An empty Success element counts as a refusal, like "false" and "0".
    QTest::newRow("refused, empty") << 200 << result("<Success/>") << 1 << QString();
    // Only the result's first child is read, so an Id first means acceptance even though a Success
    // of false follows.
    QTest::newRow("first child decides")
        << 200 << result("<Id>7</Id><Success>false</Success>") << 0 << QString();
    // A result with no children at all counts as accepted.
    QTest::newRow("no children") << 200 << importAnswer("<ImportFileForUserV4Result/>") << 0
                                 << QString();
    QTest::newRow("client fault") << 500 << faultAnswer("soap:Client", "Bad data", "too big") << -1
                                  << QStringLiteral("Bad data 2 too big");
    QTest::newRow("server fault") << 500 << faultAnswer("soap:Server", "Down", "") << -1
                                  << QStringLiteral("Down 3 ");
    // The reader's position [1:6] is inside the "<html>" start tag, where an Envelope was
    // expected.
    QTest::newRow("not SOAP") << 200 << QByteArray("<html><body>Sign in</body></html>") << -1
                              << QStringLiteral("The service sent an unreadable answer to "
                                                "ImportFileForUserV4 (XML error: [1:6] Invalid "
                                                "SOAP Message, Envelope expected) 2 ");
    QTest::newRow("empty body") << 200 << QByteArray() << -1
                                << QStringLiteral("The service sent no answer to "
                                                  "ImportFileForUserV4 2 ");
}

// A fresh server for each row carries that row's status and answer.
void TestVlWebService::importAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(int, result);
    QFETCH(QString, error);
    RawHttpServer server;
    QVERIFY(server.start());
    server.status = status;
    server.answer = answer;
    pointAt(server);

    WebService service(BrandingHost);
    QCOMPARE(
        service.ImportFileForUserV4(QStringLiteral("a"), QStringLiteral("b"), "data", QString()),
        result);
    QCOMPARE(service.lastError(), error);
}

// An empty result and a missing result element both give an empty string with an empty
// lastError(); only a fault sets the error.
void TestVlWebService::authenticateAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("error");

    const auto result = [](const QByteArray &text) {
        return envelope("<AuthenticateAccountResponse><AuthenticateAccountResult>" + text +
                        "</AuthenticateAccountResult></AuthenticateAccountResponse>");
    };
    QTest::newRow("account") << 200 << result("12345") << QStringLiteral("12345") << QString();
    QTest::newRow("no account") << 200 << result("") << QString() << QString();
    QTest::newRow("no result element")
        << 200 << envelope("<AuthenticateAccountResponse/>") << QString() << QString();
    QTest::newRow("fault") << 500 << faultAnswer("soap:Client", "Denied", "user") << QString()
                           << QStringLiteral("Denied 2 user");
}

void TestVlWebService::authenticateAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, result);
    QFETCH(QString, error);
    RawHttpServer server;
    QVERIFY(server.start());
    server.status = status;
    server.answer = answer;
    pointAt(server);

    WebService service(BrandingHost);
    QCOMPARE(service.AuthenticateAccount(QStringLiteral("a"), QStringLiteral("b")), result);
    QCOMPARE(service.lastError(), error);
}

// %1 is filled with the server's host and port.
void TestVlWebService::transportFailuresAreFaults_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("description");
    QTest::newRow("nobody listening")
        << false << QStringLiteral("the service at %1 refused the connection");
    QTest::newRow("connection closed")
        << true << QStringLiteral("the service at %1 closed the connection before it answered");
}

// The server always starts in Close mode. For "nobody listening" it is closed after its port is
// read, so that port has no listener and the connection is refused.
void TestVlWebService::transportFailuresAreFaults()
{
    QFETCH(bool, serverUp);
    QFETCH(QString, description);
    RawHttpServer server;
    QVERIFY(server.start());
    server.mode = RawHttpServer::Mode::Close;
    pointAt(server);
    const QString where = server.hostAndPort();
    if (!serverUp)
        server.close();

    WebService service(BrandingHost);
    QCOMPARE(
        service.ImportFileForUserV4(QStringLiteral("a"), QStringLiteral("b"), "data", QString()),
        -1);
    QVERIFY2(service.lastError().startsWith(QLatin1String("Network transport error (")),
             qPrintable(service.lastError()));
    // Transport failures use the same format as a client fault: number 2 and an empty detail.
    QVERIFY(service.lastError().endsWith(QLatin1String(" 2 ")));
    // The user reads what failed, not the network library's code.
    QCOMPARE(service.lastErrorDescription(), description.arg(where));
    // The second call checks that authentication reports the same failure in the same way.
    QVERIFY(service.AuthenticateAccount(QStringLiteral("a"), QStringLiteral("b")).isEmpty());
    QVERIFY(service.lastError().startsWith(QLatin1String("Network transport error (")));
    QCOMPARE(service.lastErrorDescription(), description.arg(where));
}

// 120000 ms is the default; 300 ms is set so the silent server ends the call quickly. The lower
// bound of 250 ms allows for timer slack, and the upper bound shows the wait really stops.
void TestVlWebService::waitIsBounded()
{
    RawHttpServer server;
    QVERIFY(server.start());
    server.mode = RawHttpServer::Mode::Silent;
    pointAt(server);

    WebService service(BrandingHost);
    QCOMPARE(service.answerTimeout(), 120000);
    service.setAnswerTimeout(300);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(
        service.ImportFileForUserV4(QStringLiteral("a"), QStringLiteral("b"), "data", QString()),
        -1);
    QVERIFY(clock.elapsed() >= 250);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // The silent server makes the call end by its timeout, which is reported as code 4.
    QVERIFY2(service.lastError().startsWith(QLatin1String("Network transport error (4): ")),
             qPrintable(service.lastError()));
    // One request only: a timed-out call is not sent again.
    QCOMPARE(server.requests.size(), 1);

    // The instance serves the next call normally.
    server.mode = RawHttpServer::Mode::Answer;
    server.answer = importAnswer("<ImportFileForUserV4Result><Success>true</Success>"
                                 "</ImportFileForUserV4Result>");
    QCOMPARE(
        service.ImportFileForUserV4(QStringLiteral("a"), QStringLiteral("b"), "data", QString()),
        0);
    // A successful call clears the previous call's error.
    QCOMPARE(service.lastError(), QString());
}

// usessl may be stored as a bool or as text: the text "false" also means plain HTTP, while an
// unset value means HTTPS on port 443. A host may carry its own port.
void TestVlWebService::schemeAndPort_data()
{
    QTest::addColumn<QVariant>("useSsl");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<int>("port");
    // HTTPS whenever the setting asks for it, whether or not TLS can be loaded.
    const QString secure = QStringLiteral("https");
    const int securePort = 443;
    QTest::newRow("off") << QVariant(false) << QString()
                         << QStringLiteral("http://service.logbridge.example/VLWebServices/"
                                           "Service.asmx")
                         << 80;
    QTest::newRow("off, as text") << QVariant(QStringLiteral("false")) << QString()
                                  << QStringLiteral("http://service.logbridge.example/"
                                                    "VLWebServices/Service.asmx")
                                  << 80;
    QTest::newRow("unset") << QVariant() << QString()
                           << secure + QStringLiteral("://service.logbridge.example/"
                                                      "VLWebServices/Service.asmx")
                           << securePort;
    QTest::newRow("on, other host")
        << QVariant(true) << QStringLiteral("other.example")
        << secure + QStringLiteral("://other.example/VLWebServices/Service.asmx") << securePort;
    QTest::newRow("off, host and port")
        << QVariant(false) << QStringLiteral("127.0.0.1:8080")
        << QStringLiteral("http://127.0.0.1:8080/VLWebServices/Service.asmx") << 8080;
}

void TestVlWebService::schemeAndPort()
{
    QFETCH(QVariant, useSsl);
    QFETCH(QString, host);
    QFETCH(QString, endpoint);
    QFETCH(int, port);
    QSettings settings;
    // An invalid QVariant leaves the key unset, which is what the "unset" row needs.
    if (useSsl.isValid())
        settings.setValue(QStringLiteral("network/usessl"), useSsl);
    if (!host.isEmpty())
        settings.setValue(QStringLiteral("network/host"), host);

    const WebService service(BrandingHost);
    QCOMPARE(service.endpoint().toString(), endpoint);
    QCOMPARE(service.endpoint().port(service.useSSL() ? 443 : 80), port);
    QCOMPARE(service.useSSL(), endpoint.startsWith(QLatin1String("https:")));
    // The namespace belongs to the service, wherever the calls go.
    QCOMPARE(service.serviceNamespace(), ServiceNamespace);
}

// usessl is left unset, so HTTPS is used. The server aborts on the first data but keeps its first
// bytes: a TLS record starts with content type 0x16 (handshake) and then the version's major byte
// 0x03.
void TestVlWebService::httpsWhenSslIsOn()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("No TLS support in this Qt build");
    RawHttpServer server;
    QVERIFY(server.start());
    server.mode = RawHttpServer::Mode::Close;
    QSettings().setValue(QStringLiteral("network/host"), server.hostAndPort());

    WebService service(BrandingHost);
    QVERIFY(service.useSSL());
    QVERIFY(service.AuthenticateAccount(QStringLiteral("a"), QStringLiteral("b")).isEmpty());
    // What arrived is a TLS handshake record, not an HTTP request.
    QVERIFY(server.firstBytes.size() >= 2);
    QCOMPARE(quint8(server.firstBytes.at(0)), quint8(0x16));
    QCOMPARE(quint8(server.firstBytes.at(1)), quint8(0x03));
    QVERIFY(service.lastError().startsWith(QLatin1String("Network transport error (")));
}

void TestVlWebService::missingTlsRefusesInsteadOfPlainHttp_data()
{
    QTest::addColumn<QVariant>("useSsl");
    QTest::addColumn<bool>("sent");
    QTest::newRow("unset") << QVariant() << false;
    QTest::newRow("on") << QVariant(true) << false;
    QTest::newRow("off") << QVariant(false) << true;
}

// Only an explicit false may send over plain HTTP. Otherwise the call fails before anything is
// sent, and empty firstBytes shows that not even a TCP payload was written. A second call checks
// that the refusal persists.
void TestVlWebService::missingTlsRefusesInsteadOfPlainHttp()
{
    QFETCH(QVariant, useSsl);
    QFETCH(bool, sent);
    RawHttpServer server;
    QVERIFY(server.start());
    server.answer = importAnswer("<ImportFileForUserV4Result><Success>true</Success>"
                                 "</ImportFileForUserV4Result>");
    QSettings settings;
    settings.setValue(QStringLiteral("network/host"), server.hostAndPort());
    if (useSsl.isValid())
        settings.setValue(QStringLiteral("network/usessl"), useSsl);

    WebServiceWithoutTls service(BrandingHost);
    QCOMPARE(service.ImportFileForUserV4(QStringLiteral("a"), QStringLiteral("secret"), "data",
                                         QString()),
             sent ? 0 : -1);
    // Nothing at all goes over the wire when the connection cannot be encrypted.
    QCOMPARE(server.requests.size(), sent ? 1 : 0);
    // firstBytes is empty exactly when the request was not sent.
    QVERIFY(server.firstBytes.isEmpty() != sent);
    if (!sent) {
        QVERIFY(
            service.AuthenticateAccount(QStringLiteral("a"), QStringLiteral("secret")).isEmpty());
        QVERIFY(server.firstBytes.isEmpty());
        QVERIFY2(service.lastError().startsWith(
                     QLatin1String("Network transport error: no TLS support could be loaded")),
                 qPrintable(service.lastError()));
        QVERIFY2(service.lastErrorDescription().contains(QLatin1String("TLS support could not be "
                                                                       "loaded")),
                 qPrintable(service.lastErrorDescription()));
    }
}

// The value is trimmed. A setting with a path, with user info, with a port above 65535, or with no
// host name falls back to the default host.
void TestVlWebService::hostSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("host");
    QTest::newRow("unset") << QString() << BrandingHost;
    QTest::newRow("blank") << QStringLiteral("  ") << BrandingHost;
    QTest::newRow("host") << QStringLiteral("test.example") << QStringLiteral("test.example");
    QTest::newRow("host and port")
        << QStringLiteral(" 127.0.0.1:4711 ") << QStringLiteral("127.0.0.1:4711");
    QTest::newRow("with a path") << QStringLiteral("evil.example/x") << BrandingHost;
    QTest::newRow("with user") << QStringLiteral("me@evil.example") << BrandingHost;
    QTest::newRow("bad port") << QStringLiteral("host:99999") << BrandingHost;
    QTest::newRow("port only") << QStringLiteral(":80") << BrandingHost;
}

void TestVlWebService::hostSetting()
{
    QFETCH(QString, setting);
    QFETCH(QString, host);
    // A null string leaves the key unset, while a blank string is stored, so the "unset" and
    // "blank" rows test different paths.
    if (!setting.isNull())
        QSettings().setValue(QStringLiteral("network/host"), setting);
    QCOMPARE(WebService::serviceHost(BrandingHost), host);
}

// The prefix before ':' is ignored and a dotted refinement keeps its base code's number, so
// "Client.Authentication" gives 2. Any other code gives 4.
void TestVlWebService::faultCodeNumbers_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("number");
    QTest::newRow("version") << QStringLiteral("soap:VersionMismatch") << 0;
    QTest::newRow("must understand") << QStringLiteral("soap:MustUnderstand") << 1;
    QTest::newRow("client") << QStringLiteral("soap:Client") << 2;
    QTest::newRow("client, refined") << QStringLiteral("Client.Authentication") << 2;
    QTest::newRow("server") << QStringLiteral("s:Server") << 3;
    QTest::newRow("other") << QStringLiteral("soap:Receiver") << 4;
}

void TestVlWebService::faultCodeNumbers()
{
    QFETCH(QString, code);
    QFETCH(int, number);
    QCOMPARE(WebService::faultCodeNumber(code), number);
}

// Turns on the category's debug output and captures it while one upload and one authentication
// run. The service is scoped so that all its logging is over before the handler is restored.
void TestVlWebService::logLinesHidePasswordAndFileData()
{
    RawHttpServer server;
    QVERIFY(server.start());
    server.answer = importAnswer("<ImportFileForUserV4Result><Success>true</Success>"
                                 "</ImportFileForUserV4Result>");
    pointAt(server);

    const QString password = QStringLiteral("S3cret-Passw0rd");
    const QByteArray data = "unmistakable file contents that must not be logged";
    s_log.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("logbridge.webservice.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(recordLog);
    {
        WebService service(BrandingHost);
        service.ImportFileForUserV4(QStringLiteral("carol"), password, data, QString());
        service.AuthenticateAccount(QStringLiteral("carol"), password);
    }
    // Restored before any check, so a failing check, which returns at once, cannot leave recordLog
    // installed.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    const QString log = s_log.join(QLatin1Char('\n'));
    // Two request lines, one per call; the user name and argument names must still appear in the
    // log.
    QCOMPARE(log.count(QLatin1String("Request:")), 2);
    QVERIFY(log.contains(QLatin1String("carol")));
    QVERIFY(log.contains(QLatin1String("makePublic")));
    QVERIFY(!log.contains(password));
    // The first 24 Base64 characters encode the first 18 data bytes, which any logged copy of
    // byteData would contain.
    QVERIFY(!log.contains(QString::fromLatin1(data.toBase64().left(24))));
    // The password did go over the wire.
    QVERIFY(server.requests.first().body.contains(password.toUtf8()));
}

QTEST_GUILESS_MAIN(TestVlWebService)
#include "tst_vlwebservice.moc"
