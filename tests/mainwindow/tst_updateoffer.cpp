// The main window's update check against the local web service: the offer box and what each of
// its buttons stores, silent and menu checks, and the version document the plug-ins read.
#include "AddressRecorder.h"
#include "CMainWindowImpl.h"
#include "DevicePluginInterface.h"
#include "MainWindowFixture.h"
#include "SimWebService.h"
#include "TestDeviceScript.h"
#include "WidgetLookup.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDomDocument>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {
const QString Product = QStringLiteral("Velantro Logbridge");
const QString Offer =
    QStringLiteral("Logbridge|A new version of Logbridge is available for download");
const QString NoUpdates = QStringLiteral("Logbridge|No updates found.");
const QString Ignored = QStringLiteral("IgnoredUpdateVersion");

} // namespace

class TestUpdateOffer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void offerButtons_data();
    void offerButtons();
    void silentAndMenuChecks_data();
    void silentAndMenuChecks();
    void unreachableServerFromTheMenu();
    void documentReachesThePlugins();

private:
    void publish(const QString &version,
                 const QString &url = QStringLiteral("https://dl.example/"));
    // Shows the window and waits until its silent check has been answered.
    void showAndWaitForCheck(CMainWindowImpl &window);
    int versionRequests() const;

    MainWindowFixture m_fixture;
    std::unique_ptr<SimWebService> m_service;
    AddressRecorder m_recorder;
    DevicePluginInterface *m_device = nullptr;
    ITestDeviceControl *m_control = nullptr;
};

void TestUpdateOffer::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.loadPlugins(
                 {QStringLiteral(LOGBRIDGE_MAINWINDOW_PLUGIN_DIR "/testdevice.so")}, &error),
             qPrintable(error));
    m_device = qobject_cast<DevicePluginInterface *>(m_fixture.plugin(0));
    m_control = qobject_cast<ITestDeviceControl *>(m_fixture.plugin(0));
    QVERIFY(m_device && m_control);
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_recorder, "open");
}

void TestUpdateOffer::init()
{
    QVERIFY(m_fixture.startTest());
    QVERIFY(m_fixture.prepareDataFolder({{QStringLiteral("unknown"), QString()}}));
    m_service = std::make_unique<SimWebService>();
    QVERIFY(m_service->start());
    QSettings().setValue(QStringLiteral("update/url"), m_service->versionDocumentAddress());
    m_recorder.opened.clear();
    m_control->script() = TestDeviceScript();
}

void TestUpdateOffer::cleanup()
{
    m_fixture.endTest();
    // The service frees a connection only once it has seen the client hang up; a service
    // destroyed before that would leave the connection behind.
    QTRY_COMPARE(m_service->numConnectedSockets(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_service.reset();
}

void TestUpdateOffer::publish(const QString &version, const QString &url)
{
    m_service->publishProducts(
        {{QStringLiteral("Other"), QStringLiteral("9.9.9"), url}, {Product, version, url}});
}

int TestUpdateOffer::versionRequests() const
{
    return m_service->requests().size();
}

void TestUpdateOffer::showAndWaitForCheck(CMainWindowImpl &window)
{
    const int before = versionRequests();
    window.show();
    QTRY_COMPARE(versionRequests(), before + 1);
    // The answer is read on this thread once the request was served.
    QTest::qWait(300);
}

void TestUpdateOffer::offerButtons_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QVariant>("ignoredAfter");
    QTest::addColumn<QList<QUrl>>("opened");

    const QString page = QStringLiteral("https://dl.example/logbridge");
    QTest::newRow("download opens the page and forgets the skip")
        << page << QStringLiteral("Download Now") << QVariant() << QList<QUrl>{QUrl(page)};
    QTest::newRow("download of a non-web address opens nothing")
        << QStringLiteral("file:///etc/passwd") << QStringLiteral("Download Now") << QVariant()
        << QList<QUrl>();
    QTest::newRow("skip stores the version") << page << QStringLiteral("Skip this Update")
                                             << QVariant(QStringLiteral("3.0.95")) << QList<QUrl>();
    QTest::newRow("remind me later keeps the skip")
        << page << QStringLiteral("Remind Me Later") << QVariant(QStringLiteral("3.0.94.1"))
        << QList<QUrl>();
}

void TestUpdateOffer::offerButtons()
{
    QFETCH(QString, url);
    QFETCH(QString, button);
    QFETCH(QVariant, ignoredAfter);
    QFETCH(QList<QUrl>, opened);
    QSettings().setValue(Ignored, QStringLiteral("3.0.94.1"));
    publish(QStringLiteral("3.0.95"), url);

    CMainWindowImpl window;
    m_fixture.driver().answerNext(button);
    showAndWaitForCheck(window);
    QCOMPARE(m_fixture.driver().titlesAndTexts(), QStringList{Offer});
    QSettings settings;
    QCOMPARE(settings.value(Ignored), ignoredAfter);
    QCOMPARE(m_recorder.opened, opened);
}

void TestUpdateOffer::silentAndMenuChecks_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QStringList>("silentBoxes");
    QTest::addColumn<QStringList>("menuBoxes");

    QTest::newRow("skipped version: quiet when silent, offered from the menu")
        << QStringLiteral("3.0.94.1") << QStringLiteral("3.0.94.1") << QStringList()
        << QStringList{Offer};
    QTest::newRow("three numbers equal to the own version")
        << QStringLiteral("3.0.93") << QString() << QStringList() << QStringList{NoUpdates};
    QTest::newRow("an old skip does not offer the installed version")
        << QStringLiteral("3.0.93.14") << QStringLiteral("3.0.1") << QStringList()
        << QStringList{NoUpdates};
    QTest::newRow("newer version offered both ways")
        << QStringLiteral("4.0.0") << QString() << QStringList{Offer} << QStringList{Offer};
    QTest::newRow("damaged version offers nothing")
        << QStringLiteral("3.zero.99") << QString() << QStringList() << QStringList{NoUpdates};
}

void TestUpdateOffer::silentAndMenuChecks()
{
    QFETCH(QString, published);
    QFETCH(QString, skipped);
    QFETCH(QStringList, silentBoxes);
    QFETCH(QStringList, menuBoxes);
    if (!skipped.isEmpty())
        QSettings().setValue(Ignored, skipped);
    publish(published);

    CMainWindowImpl window;
    m_fixture.driver().answerNext(QStringLiteral("Remind Me Later"));
    showAndWaitForCheck(window);
    QCOMPARE(m_fixture.driver().titlesAndTexts(), silentBoxes);

    m_fixture.driver().boxes.clear();
    m_fixture.driver().answerNext(QStringLiteral("Remind Me Later"));
    QAction *menu = child<QAction>(window, "actionCheck_for_Updates");
    QVERIFY(menu->isEnabled());
    menu->trigger();
    QTRY_COMPARE(m_fixture.driver().titlesAndTexts(), menuBoxes);
}

void TestUpdateOffer::unreachableServerFromTheMenu()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QSettings().setValue(QStringLiteral("update/url"),
                         QStringLiteral("http://127.0.0.1:%1/v.xml").arg(port));

    CMainWindowImpl window;
    window.show();
    QTest::qWait(300);
    QVERIFY(m_fixture.driver().boxes.isEmpty());
    child<QAction>(window, "actionCheck_for_Updates")->trigger();
    QTRY_COMPARE(m_fixture.driver().titlesAndTexts(),
                 QStringList{QStringLiteral("Logbridge|The update server could not be reached.")});
}

void TestUpdateOffer::documentReachesThePlugins()
{
    publish(QStringLiteral("3.0.93"), QStringLiteral("https://first.example/"));
    CMainWindowImpl window;
    QVERIFY(choose(child<QComboBox>(window, "cbDevice"), QStringLiteral("Testing Unit")));
    QVERIFY(!m_device->versionDocument);
    showAndWaitForCheck(window);
    QDomDocument *first = m_device->versionDocument;
    QVERIFY(first);
    QVERIFY(first->toString().contains(QStringLiteral("https://first.example/")));

    // An answer that comes while a download runs leaves the plug-in's document alone until the
    // download is over.
    publish(QStringLiteral("3.0.93"), QStringLiteral("https://second.example/"));
    QString seenDuringCall;
    bool samePointer = false;
    m_control->script().during = [&] {
        const int before = versionRequests();
        child<QAction>(window, "actionCheck_for_Updates")->trigger();
        QTRY_COMPARE(versionRequests(), before + 1);
        QTest::qWait(300);
        samePointer = m_device->versionDocument == first;
        seenDuringCall = m_device->versionDocument->toString();
    };
    child<QPushButton>(window, "btnDeviceDownload")->click();
    QVERIFY(m_control->script().versionDocumentSet);
    QVERIFY(samePointer);
    QVERIFY(seenDuringCall.contains(QStringLiteral("https://first.example/")));
    QVERIFY(m_device->versionDocument);
    QVERIFY(
        m_device->versionDocument->toString().contains(QStringLiteral("https://second.example/")));
}

QTEST_MAIN(TestUpdateOffer)
#include "tst_updateoffer.moc"
