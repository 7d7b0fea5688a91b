// Start-up of the real program: usage, branding, translation, and the single instance.
#include "ApplicationDatabase.h"
#include "IBranding.h"
#include "SingleInstance.h"
#include "Startup.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Folder of the built program, from LOGBRIDGE_BIN_DIR; program() and devicesFolder() are both
// built on it.
QString binFolder()
{
    return qEnvironmentVariable("LOGBRIDGE_BIN_DIR");
}

QString program()
{
    return QDir(binFolder()).filePath(QStringLiteral("logbridge"));
}

// Folder searched for plug-ins, branding plug-ins included; the branding error is expected to name
// it.
QString devicesFolder()
{
    return QDir(binFolder()).filePath(QStringLiteral("devices"));
}
} // namespace

// Runs the real program as a child process for its command-line paths, and calls Startup and
// SingleInstance directly for branding, translation and the hand-off between instances.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpPrintsUsageAndNeedsNoDisplay();
    void missingBrandingEndsWithOneLine();
    void loadBranding();
    void brandingFileThatIsNoBranding();
    void translationByLocale_data();
    void translationByLocale();
    void messagesReachTheFirstInstance();
    void secondStartHandsOverAndExits();
    void noLockFileIsNoOtherInstance_data();
    void noLockFileIsNoOtherInstance();

private:
    // Gives a child process a copy of this environment whose home and XDG config and data folders
    // lie inside a temporary folder, so no run touches the real user's settings or data.
    QProcessEnvironment environmentWithHome(const QString &home) const;
    // Temporary home that is shared by the child processes and by the plain file in
    // noLockFileIsNoOtherInstance.
    QTemporaryDir m_home;
};

void TestStartup::initTestCase()
{
    // Every slot needs the built program; a missing binary stops the whole run, and the message
    // shows the path that was looked for.
    QVERIFY2(QFile::exists(program()), qPrintable(program()));
    QVERIFY(m_home.isValid());
}

QProcessEnvironment TestStartup::environmentWithHome(const QString &home) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    return environment;
}

void TestStartup::helpPrintsUsageAndNeedsNoDisplay()
{
    QProcess process;
    QProcessEnvironment environment = environmentWithHome(m_home.path());
    // Without a platform plug-in setting or a display, a GUI start would fail, so exit code 0
    // shows that help is handled before any window is needed.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    // Help is matched without regard to case and as a prefix, so "--HELPme" counts as help (see
    // TestStartupOptions).
    process.start(program(), {QStringLiteral("--HELPme")});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    // The usage line names the program exactly as it was started, here the full path from
    // program().
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()),
             QStringLiteral("USAGE: %1 [--branding=brand] [--locale=ISO_639] [--kiosk] "
                            "[--help]\n")
                 .arg(program()));
}

void TestStartup::missingBrandingEndsWithOneLine()
{
    QProcess process;
    process.setProcessEnvironment(environmentWithHome(m_home.path()));
    // The later branding option replaces the earlier one, so the only error is expected to be
    // about brandzz.so and not about "x".
    process.start(program(), {QStringLiteral("--branding=x"), QStringLiteral("--branding=zz")});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 1);
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Other lines on standard error may come from Qt; exactly one is expected to carry the
    // program's prefix.
    const QStringList ours = lines.filter(QStringLiteral("logbridge:"));
    QCOMPARE(ours.size(), 1);
    QVERIFY2(ours.first().contains(QStringLiteral("brandzz.so")), qPrintable(ours.first()));
    QVERIFY2(ours.first().contains(devicesFolder()), qPrintable(ours.first()));
    // The program stops before it creates its data folder under the home folder.
    QVERIFY(!QDir(m_home.filePath(QStringLiteral("Documents"))).exists());
}

void TestStartup::loadBranding()
{
    QString error;
    // An empty brand name asks for the default branding in the devices folder; on failure the
    // result is null and error says why.
    IBranding *branding = Startup::loadBranding(QString(), devicesFolder(), &error);
    QVERIFY2(branding, qPrintable(error));
    QVERIFY(!branding->title.isEmpty());
    QVERIFY(!branding->icon.isNull());
    QVERIFY(!branding->bannerLeft.isNull() && !branding->bannerRight.isNull());
    QVERIFY(!branding->bannerFill.isNull() && !branding->splashPicture.isNull());
    QVERIFY(branding->helpAddress.startsWith(QStringLiteral("https://")));
}

void TestStartup::brandingFileThatIsNoBranding()
{
    QTemporaryDir folder;
    // A device plug-in copied under a branding file name: it is found by the "brand" + name +
    // ".so" pattern, but the load has to refuse it because it offers no branding.
    QVERIFY(QFile::copy(QStringLiteral(LOGBRIDGE_TEST_PLUGIN_DIR "/fakedevice.so"),
                        folder.filePath(QStringLiteral("brandfake.so"))));
    QString error;
    QVERIFY(!Startup::loadBranding(QStringLiteral("fake"), folder.path(), &error));
    QVERIFY2(error.contains(QStringLiteral("brandfake.so")) &&
                 error.contains(QStringLiteral("not a branding plug-in")),
             qPrintable(error));
}

void TestStartup::translationByLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("shipped") << QStringLiteral("de") << true;
    // A bare "--locale" reaches this call as the locale itself (see TestStartupOptions); no
    // translation has that name, so nothing loads.
    QTest::newRow("an option without value") << QStringLiteral("--locale") << false;
    QTest::newRow("unknown") << QStringLiteral("xx") << false;
}

void TestStartup::translationByLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, loaded);
    // Translations are looked up in the program's folder; the result tells whether one was
    // installed, and for "de" a known source text then comes back in German.
    QCOMPARE(Startup::loadTranslation(locale, binFolder()), loaded);
    if (loaded)
        QCOMPARE(QCoreApplication::translate("CMainWindowImpl", "Loading Plugins..."),
                 QStringLiteral("Plug-ins werden geladen..."));
}

void TestStartup::messagesReachTheFirstInstance()
{
    // The process id in the key keeps parallel test runs from meeting each other's instances.
    const QString key = QStringLiteral("logbridge-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    // Nobody holds the key before listen(), so the first object is not running; after listen() a
    // second object with the same key sees it as running.
    QVERIFY(!first.isRunning());
    QVERIFY(first.listen());
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    SingleInstance second(key);
    QVERIFY(second.isRunning());
    // The message carries "|" separators, an empty field and non-ASCII letters, so the check shows
    // that it arrives unchanged.
    const QString message = QStringLiteral("/opt/logbridge|-AXO4||\u00e9t\u00e9");
    QVERIFY(second.sendMessage(message, 5000));
    QVERIFY(received.wait(5000));
    QCOMPARE(received.first().first().toString(), message);

    // Nobody listens under another key: the hand-off gives up when its time is up.
    SingleInstance lonely(key + QStringLiteral("-nobody"));
    // A short timeout keeps this failing hand-off from slowing the test down.
    QVERIFY(!lonely.sendMessage(message, 200));
}

void TestStartup::secondStartHandsOverAndExits()
{
    QTemporaryDir home;
    // A data folder that is set up already, so the first instance opens without its wizard.
    const QString dataFolder = home.filePath(QStringLiteral("Documents/Velantro/Logbridge"));
    // Creating the database and a user before the start is what lets the first instance open
    // without its wizard.
    QVERIFY(QDir().mkpath(dataFolder));
    {
        ApplicationDatabase database;
        QVERIFY(database.createDatabase(dataFolder));
        QVERIFY(database.setUser(QStringLiteral("ann"), QString()));
    }
    // The instance key belongs to the user and the home folder the program sees.
    const QByteArray ownHome = qgetenv("HOME");
    // defaultKey depends on HOME, so HOME points at the test home only while the key is built and
    // is then set back for this process.
    qputenv("HOME", home.path().toLocal8Bit());
    const QString key = SingleInstance::defaultKey(QStringLiteral("Logbridge"));
    // The lock file lives in the temporary folder under the key's name; its appearance is the sign
    // that the first instance holds the key.
    const QString lock = QDir::temp().filePath(key + QStringLiteral(".lock"));
    qputenv("HOME", ownHome);

    QProcess first;
    QProcessEnvironment firstEnvironment = environmentWithHome(home.path());
    // The first instance logs each message it receives.
    firstEnvironment.insert(QStringLiteral("QT_LOGGING_RULES"),
                            QStringLiteral("logbridge.instance.debug=true"));
    first.setProcessEnvironment(firstEnvironment);
    first.start(program(), QStringList());
    QVERIFY(first.waitForStarted());
    // The second start must wait for the lock, or it would find no first instance and become the
    // first itself.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 15000);

    QProcess second;
    second.setProcessEnvironment(environmentWithHome(home.path()));
    // Although "--help" is passed, nothing is printed and the exit code is 0: the second start
    // hands its arguments over before it acts on any option.
    second.start(program(), {QStringLiteral("-AXO4"), QStringLiteral("--help")});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardOutput().isEmpty());
    QCOMPARE(first.state(), QProcess::Running);
    // The second start's arguments reached the first instance, joined with "|".
    QByteArray firstLog;
    // Standard error is read in pieces as it arrives, so each retry adds the new bytes to firstLog
    // before searching again.
    QTRY_VERIFY_WITH_TIMEOUT((firstLog += first.readAllStandardError())
                                 .contains(QFile::encodeName(program()) + "|-AXO4|--help"),
                             10000);

    first.terminate();
    QVERIFY(first.waitForFinished(10000));
    // A terminated instance leaves its lock and socket behind; later starts would clean them.
    QFile::remove(lock);
    // Removes the socket that terminate() left behind, so later runs do not find a stale server
    // under this key.
    QLocalServer::removeServer(key);
}

void TestStartup::noLockFileIsNoOtherInstance_data()
{
    QTest::addColumn<QString>("temporary");
    QTest::addColumn<QString>("warning");
    // Both rows leave no folder in which a lock file could be created: one path does not exist and
    // the other is a plain file.
    QTest::newRow("missing folder")
        << QStringLiteral("missing/folder") << QStringLiteral("there is no temporary folder");
    QTest::newRow("a file, no folder")
        << QStringLiteral("plain-file")
        << QStringLiteral("cannot create the lock file .*plain-file");
}

void TestStartup::noLockFileIsNoOtherInstance()
{
    QFETCH(QString, temporary);
    QFETCH(QString, warning);
    // No temporary folder to hold the lock: nobody else can hold it either, so this start goes
    // on (and says why the hand-off is off) instead of handing over to nobody.
    QFile plain(m_home.filePath(QStringLiteral("plain-file")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QByteArray ownTemporary = qgetenv("TMPDIR");
    // TMPDIR is changed only for the lock look-up and is set back before any check can fail, so a
    // failed check cannot leave it pointing at a bad folder.
    qputenv("TMPDIR", QFile::encodeName(m_home.filePath(temporary)));
    // The expected warning has to be registered before isRunning() sends it; the pattern fixes the
    // prefix and lets the row supply the reason.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Single-instance "
                                                                         "hand-off is off: ") +
                                                          warning));
    SingleInstance instance(QStringLiteral("logbridge-test-nolock"));
    const bool running = instance.isRunning();
    // A null value means TMPDIR was not set at all, so it is removed again rather than set to an
    // empty string.
    if (ownTemporary.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", ownTemporary);
    QVERIFY(!running);
    // The relative name checks that the lock has not been written to the current folder when the
    // temporary folder could not take it.
    QVERIFY(!QFile::exists(QStringLiteral("logbridge-test-nolock.lock")));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
