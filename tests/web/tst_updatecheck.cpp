// The update check against the local web service's version document: which entry is reported,
// how often the document is handed over, and which versions count as newer.
#include "CheckForUpdateRequest.h"
#include "SimWebService.h"
#include "UpdateVersion.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace {
// Product name given to every request; the documentAnswers rows expect an entry to match it with
// letter case ignored, so "VELANTRO logbridge" is reported.
const QString Product = QStringLiteral("Velantro Logbridge");
// Own version has four parts; rows treat a three-part published version such as "3.0.93" as equal
// to it, not newer.
const QString Own = QStringLiteral("3.0.93.14");
} // namespace

// Lets QVariant and QSignalSpy hold the fourth argument of updateCheckDidComplete, which
// documentAnswers reads back with value<QDomDocument *>().
Q_DECLARE_METATYPE(QDomDocument *)

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void newerVersion_data();
    void newerVersion();

    void documentAnswers_data();
    void documentAnswers();
    void unansweredCheckIsAbandoned();
    void unreachableServer();

private:
    // Started once for the whole test case and shared by every documentAnswers row; each row
    // replaces the document and clears the records first.
    SimWebService m_service;
};

void TestUpdateCheck::initTestCase()
{
    // Registered before any spy exists, so the spies can record the pointer argument.
    qRegisterMetaType<QDomDocument *>();
    QVERIFY(m_service.start());
}

void TestUpdateCheck::newerVersion_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<bool>("newer");
    // Builds one row, converting the Latin-1 literals to QString in column order.
    const auto row = [](const char *name, const char *published, bool silent, const char *skipped,
                        bool newer) {
        QTest::newRow(name) << QString::fromLatin1(published) << silent
                            << QString::fromLatin1(skipped) << newer;
    };
    row("three numbers equal to the own four", "3.0.93", false, "", false);
    row("higher build", "3.0.94", false, "", true);
    row("lower minor", "2.9.99", false, "", false);
    // Parts compare as numbers: 100 > 93 makes "3.0.100" newer, while text order would rank "100"
    // below "93".
    row("numbers, not text order", "3.0.100", false, "", true);
    // A silent check with a skipped version compares against that skip rather than the own
    // version, so the same version stays quiet.
    row("skipped keeps a silent check quiet", "3.0.94.1", true, "3.0.94.1", false);
    row("skipped: equal over three numbers", "3.0.94", true, "3.0.94.1", false);
    row("above the skipped one", "3.0.95", true, "3.0.94.1", true);
    row("the menu ignores the skipped one", "3.0.94.1", false, "3.0.94.1", true);
    // An older skip does not lower the base: the own version stays the floor, so the own version
    // itself is not newer.
    row("an older skip never offers the own version", "3.0.93.14", true, "3.0.90", false);
    row("an older skip still lets newer ones through", "3.0.94", true, "3.0.90", true);
    row("damaged skip falls back to the own version", "3.0.94", true, "x.y", true);
    // Malformed published versions are never reported as newer.
    row("non-numeric part", "3.x.99", false, "", false);
    row("negative part", "3.0.-1", false, "", false);
    row("empty parts", "..", false, "", false);
}

void TestUpdateCheck::newerVersion()
{
    QFETCH(QString, published);
    QFETCH(bool, silent);
    QFETCH(QString, skipped);
    QFETCH(bool, newer);
    QCOMPARE(UpdateVersion::isNewer(UpdateVersion::parts(published), silent, skipped, Own), newer);
}

void TestUpdateCheck::documentAnswers_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("version");
    QTest::addColumn<QString>("url");

    // The "Other" entry has the highest numbers but is ignored; the nested Group entry comes first
    // in document order, so build 94 is reported, not 95.
    const QByteArray several =
        "<Products><Product name=\"Other\" major=\"9\" minor=\"9\" build=\"9\" url=\"o\"/>"
        "<Group><Product name=\"VELANTRO logbridge\" major=\"3\" minor=\"0\" build=\"94\" "
        "url=\"https://a.example/\"/></Group>"
        "<Product name=\"Velantro Logbridge\" major=\"3\" minor=\"0\" build=\"95\" "
        "url=\"https://b.example/\"/></Products>";
    QTest::newRow("first match, case ignored, nested")
        << several << QStringList{QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("94")}
        << QStringLiteral("https://a.example/");
    QTest::newRow("no matching product")
        << QByteArray("<Products><Product name=\"Other\" major=\"3\"/></Products>") << QStringList()
        << QString();
    QTest::newRow("no attributes")
        << QByteArray("<Products><Product/></Products>") << QStringList() << QString();
    // Size given explicitly so the leading NUL byte is kept; 16 bytes in all.
    QTest::newRow("not XML") << QByteArray("\x00\xff<Product name=", 16) << QStringList()
                             << QString();
    QTest::newRow("empty") << QByteArray() << QStringList() << QString();
}

void TestUpdateCheck::documentAnswers()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, version);
    QFETCH(QString, url);
    m_service.setVersionDocument(document);
    // Cleared so requests() below counts only this row's fetch.
    m_service.clearRecords();

    CheckForUpdateRequest request(Product, QUrl(m_service.versionDocumentAddress()));
    QSignalSpy completed(&request, &CheckForUpdateRequest::updateCheckDidComplete);
    QSignalSpy failed(&request, &CheckForUpdateRequest::updateCheckFailed);
    // Silent run; the third completion argument is then expected to be true.
    request.executeSilent();
    // Waits until the service has logged the single request for the version document path.
    QTRY_COMPARE(m_service.requests().size(), 1);
    QCOMPARE(m_service.requests().first().path, SimWebService::versionDocumentPath().toUtf8());
    // The answer has come once the reply is gone; give a second signal time to show.
    QTest::qWait(200);
    // Every row, including broken or empty documents, must produce no failure signal; a document
    // without a match simply yields no completion.
    QCOMPARE(failed.count(), 0);
    if (version.isEmpty()) {
        QCOMPARE(completed.count(), 0);
        return;
    }
    QCOMPARE(completed.count(), 1);
    const QList<QVariant> arguments = completed.takeFirst();
    QCOMPARE(arguments.at(0).toStringList(), version);
    QCOMPARE(arguments.at(1).toString(), url);
    QCOMPARE(arguments.at(2).toBool(), true);
    // The test takes the document and deletes it through unique_ptr.
    const std::unique_ptr<QDomDocument> received(arguments.at(3).value<QDomDocument *>());
    QVERIFY(received);
    // The whole document is handed over, with all three Product elements, not just the matching
    // entry.
    QCOMPARE(received->elementsByTagName(QStringLiteral("Product")).count(), 3);
}

void TestUpdateCheck::unansweredCheckIsAbandoned()
{
    // A server that accepts the connection and never answers.
    QTcpServer silentServer;
    // The socket accepts connections but nothing ever reads or replies.
    QVERIFY(silentServer.listen(QHostAddress::LocalHost));
    CheckForUpdateRequest request(
        Product, QUrl(QStringLiteral("http://127.0.0.1:%1/v.xml").arg(silentServer.serverPort())));
    // 300 ms keeps the abandonment well inside QTRY_COMPARE's default wait.
    request.setAnswerTimeout(300);
    QSignalSpy completed(&request, &CheckForUpdateRequest::updateCheckDidComplete);
    QSignalSpy failed(&request, &CheckForUpdateRequest::updateCheckFailed);
    request.execute();
    QTRY_COMPARE(failed.count(), 1);
    // After execute() the failure signal's flag is false; after executeSilent() below it is true.
    QCOMPARE(failed.first().first().toBool(), false);
    QCOMPARE(completed.count(), 0);
}

void TestUpdateCheck::unreachableServer()
{
    // A port is bound and then closed, so connecting to it is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    CheckForUpdateRequest request(Product,
                                  QUrl(QStringLiteral("http://127.0.0.1:%1/v.xml").arg(port)));
    QSignalSpy failed(&request, &CheckForUpdateRequest::updateCheckFailed);
    request.executeSilent();
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toBool(), true);
}

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
