// The main window built from the real branding and device plug-ins of the build tree.
#include "CMainWindowImpl.h"
#include "IBranding.h"
#include "PluginLoader.h"
#include "Startup.h"
#include "VLAppContext.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstStartCreatesTheDataFolder();
    void showsBrandingAndTheDeviceBox();
    void remembersSelections();
    void forcedDestination_data();
    void forcedDestination();
    void damagedDatabaseIsKeptAside();

private:
    QString dataFolder() const
    {
        return QDir(m_home->path()).filePath(QStringLiteral("Documents/Velantro/Logbridge"));
    }
    // Accepts the next message box that opens, keeping its title.
    void answerNextMessageBox();

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<VLAppContext> m_context;
    IBranding *m_branding = nullptr;
    QString m_messageBoxTitle;
};

void TestMainWindow::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Corvexa, LLC."));
    QCoreApplication::setApplicationName(QStringLiteral("Velantro Logbridge"));
    const QString devices =
        QDir(qEnvironmentVariable("LOGBRIDGE_BIN_DIR")).filePath(QStringLiteral("devices"));
    QString error;
    m_branding = Startup::loadBranding(QString(), devices, &error);
    QVERIFY2(m_branding, qPrintable(error));
    PluginLoader::instance()->setPluginFolder(devices);
    PluginLoader::instance()->loadAllPlugins();
}

void TestMainWindow::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", m_home->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home->path() + QStringLiteral("/.config")).toLocal8Bit());
    m_context = std::make_unique<VLAppContext>(false);
    m_context->setBranding(m_branding);
    m_messageBoxTitle.clear();
}

void TestMainWindow::cleanup()
{
    m_context.reset();
    m_home.reset();
}

void TestMainWindow::answerNextMessageBox()
{
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            m_messageBoxTitle = box->windowTitle();
            box->accept();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

void TestMainWindow::firstStartCreatesTheDataFolder()
{
    CMainWindowImpl window;
    QVERIFY(window.isInitialised());
    QVERIFY(QFile::exists(dataFolder() + QStringLiteral("/application.dat")));
    QVERIFY(QDir(dataFolder() + QStringLiteral("/queued")).exists());
    QVERIFY(QDir(dataFolder() + QStringLiteral("/saved")).exists());

    auto *user = window.findChild<QComboBox *>(QStringLiteral("cbUser"));
    QCOMPARE(user->count(), 1);
    QCOMPARE(user->currentText(), QStringLiteral("unknown"));
    QVERIFY(m_context->currentUserId() > 0);
}

void TestMainWindow::showsBrandingAndTheDeviceBox()
{
    CMainWindowImpl window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), m_branding->title);
    QCOMPARE(window.size(), QSize(1019, 600));
    QVERIFY(!window.findChild<QLabel *>(QStringLiteral("lblBannerLeft"))
                 ->pixmap(Qt::ReturnByValue)
                 .isNull());

    auto *device = window.findChild<QComboBox *>(QStringLiteral("cbDevice"));
    QVERIFY(device->findText(QStringLiteral("Velantro SDX")) >= 0);
    device->setCurrentIndex(device->findText(QStringLiteral("Velantro SDX")));
    auto *port = window.findChild<QComboBox *>(QStringLiteral("cbDevicePort"));
    QCOMPARE(port->currentText(), QStringLiteral("Workouts"));
    QVERIFY(port->isEnabled());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblDevicePort"))->text(),
             QStringLiteral("Browse:"));
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("btnDeviceDownload"))->text(),
             QStringLiteral("Open Files"));
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("btnSave"))->isEnabled());
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("btnKioskFinished"))->isVisible());

    // Lets anyone look at the window: LOGBRIDGE_SCREENSHOT_DIR=folder ctest -R tst_mainwindow
    const QString screenshots = qEnvironmentVariable("LOGBRIDGE_SCREENSHOT_DIR");
    if (!screenshots.isEmpty())
        QVERIFY(window.grab().save(QDir(screenshots).filePath(QStringLiteral("main-window.png"))));
}

void TestMainWindow::remembersSelections()
{
    {
        CMainWindowImpl window;
        auto *device = window.findChild<QComboBox *>(QStringLiteral("cbDevice"));
        device->setCurrentIndex(device->findText(QStringLiteral("Velantro SDX")));
        window.close();
    }
    ApplicationDatabase::Settings main;
    m_context->database().loadSettings(QStringLiteral("MAIN"), main);
    QCOMPARE(main.value(QStringLiteral("user")), QStringLiteral("0"));
    QVERIFY(main.contains(QStringLiteral("device")));
    ApplicationDatabase::Settings sdx;
    m_context->database().loadSettings(QStringLiteral("Velantro SDX"), sdx);
    QCOMPARE(sdx.value(QStringLiteral("port")), QStringLiteral("Workouts"));

    m_context->database().saveSettings(
        QStringLiteral("MAIN"), {{QStringLiteral("user"), QStringLiteral("5")},
                                 {QStringLiteral("device"), main.value(QStringLiteral("device"))}});
    m_context.reset();
    m_context = std::make_unique<VLAppContext>(false);
    m_context->setBranding(m_branding);
    CMainWindowImpl again;
    QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("cbDevice"))->currentText(),
             QStringLiteral("Velantro SDX"));
    QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("cbUser"))->currentIndex(), 0);
}

void TestMainWindow::forcedDestination_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("forced");
    QTest::addColumn<int>("destination");
    QTest::newRow("no hand-off keeps the option") << QStringLiteral("/opt/logbridge|-x") << 0 << 1;
    QTest::newRow("AXO") << QStringLiteral("/opt/logbridge|-AXO") << 2 << 2;
    QTest::newRow("slash AXO4") << QStringLiteral("/opt/logbridge|/AXO4") << 3 << 3;
    QTest::newRow("both pick AXO") << QStringLiteral("-AXO4||-AXO") << 2 << 2;
    QTest::newRow("case matters") << QStringLiteral("-axo") << 0 << 1;
}

void TestMainWindow::forcedDestination()
{
    QFETCH(QString, message);
    CMainWindowImpl window;
    window.handleMessage(message);
    QTEST(window.forcedDestination(), "forced");
    QTEST(window.defaultDestination(), "destination");
}

void TestMainWindow::damagedDatabaseIsKeptAside()
{
    QVERIFY(QDir().mkpath(dataFolder()));
    const QByteArray damaged("this is no database, but the user's file all the same");
    QFile file(dataFolder() + QStringLiteral("/application.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    answerNextMessageBox();
    CMainWindowImpl window;
    QVERIFY(window.isInitialised());
    QCOMPARE(m_messageBoxTitle, QStringLiteral("Application database replaced"));

    const QStringList kept =
        QDir(dataFolder()).entryList({QStringLiteral("application.dat.*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QFile aside(dataFolder() + QLatin1Char('/') + kept.first());
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), damaged);
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("cbUser"))->currentText(),
             QStringLiteral("unknown"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
