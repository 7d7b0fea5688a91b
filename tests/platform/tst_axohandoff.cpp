// Tests of the AXO hand-off: the local-socket link against the fake receiver, and the whole
// delivery (copies, start, waits, message) with short waits.
#include "AxoDelivery.h"
#include "AxoHandOff.h"
#include "FakeAxoReceiver.h"
#include "ProgramIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// Runs fn on a thread of its own while this thread's event loop serves the fake receiver;
// the hand-off blocks, as it does in the upload worker.
template <typename Result> Result runAside(std::function<Result()> fn)
{
    // The result is value-initialised and written only by the worker thread. It is read after
    // wait() has returned true, once the thread has finished.
    Result result{};
    std::unique_ptr<QThread> thread(QThread::create([&] { result = fn(); }));
    thread->start();
    // Polling in 10 ms steps keeps this thread's event loop running, so the fake receiver living
    // here can accept connections while the hand-off blocks on the other thread.
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    return result;
}

// Returns an empty string when the file cannot be opened, otherwise its path in native separators.
// The QFile closes on return, so the bytes are on disk before the caller uses the path.
QString makeFile(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return QDir::toNativeSeparators(file.fileName());
}

// Short waits for the tests: finding the window gets 10 tries 50 ms apart, about 0.5 s, and
// readiness gets 20 tries, about 1 s.
AxoDelivery::Timing quick()
{
    AxoDelivery::Timing timing;
    timing.startWaitMs = 50;
    timing.findTries = 10;
    timing.findIntervalMs = 50;
    timing.readyTries = 20;
    timing.readyIntervalMs = 50;
    return timing;
}

} // namespace

class TestAxoHandOff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void namesAndSettings();
    void messageLayout();
    void linkAgainstReceiver();
    void deliversCopiesOfNonAxoFiles();
    void waitsUntilReady();
    void waitsForTheWindowAfterStarting();
    void givesUpWithoutWindow();
    void nothingWithoutApplicationOrFiles();
    void startsTheApplication();
    void linkStaysInTheUsersRuntimeFolder();
    void waitEndsAtItsBoundOrOnCancel_data();
    void waitEndsAtItsBoundOrOnCancel();

private:
    // Three private folders. m_temp replaces the system temporary folder, m_runtime the user's
    // runtime folder, and m_files holds the originals handed to the delivery.
    QTemporaryDir m_temp;
    QTemporaryDir m_runtime;
    QTemporaryDir m_files;
};

void TestAxoHandOff::initTestCase()
{
    ProgramIdentity::apply();
    // The temporary folder holds the local sockets and the copies: one of this test's own.
    QVERIFY(m_temp.isValid());
    // QDir::tempPath follows TMPDIR. The check compares canonical paths, since a temporary path
    // may reach the folder through a symbolic link.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    QCOMPARE(QDir(QDir::tempPath()).canonicalPath(), QDir(m_temp.path()).canonicalPath());
    // The user's runtime folder holds the sockets and the copies: one of this test's own too.
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestAxoHandOff::init()
{
    // Clearing before each case keeps one case's executable paths from reaching the next.
    QSettings().clear();
}

void TestAxoHandOff::namesAndSettings()
{
    // Only editions 2 and 3 have a server name. Others, such as 1, get an empty one.
    QCOMPARE(AxoHandOff(2).serverName(), QStringLiteral("CORVEXA_AXO_WNDCLASS"));
    QCOMPARE(AxoHandOff(3).serverName(), QStringLiteral("CORVEXA_AXO4_WNDCLASS"));
    QCOMPARE(AxoHandOff(1).serverName(), QString());
    // Without a setting there is no executable path.
    QCOMPARE(AxoHandOff(3).executablePath(), QString());
    QSettings settings;
    // Each edition reads its own AppPaths key. Edition 4 has none, so it stays empty even with
    // both keys set.
    settings.setValue(QStringLiteral("AppPaths/AxoDesk.exe"), QStringLiteral("/opt/axo/axo3"));
    settings.setValue(QStringLiteral("AppPaths/AXO4.exe"), QStringLiteral("/opt/axo/axo4"));
    QCOMPARE(AxoHandOff(2).executablePath(), QStringLiteral("/opt/axo/axo3"));
    QCOMPARE(AxoHandOff(3).executablePath(), QStringLiteral("/opt/axo/axo4"));
    QCOMPARE(AxoHandOff(4).executablePath(), QString());
}

void TestAxoHandOff::messageLayout()
{
    // The first four header bytes are fixed. The next four hold the text length, least significant
    // byte first: 17 characters give 11000000, and 300 gives 2c010000. The text follows unchanged.
    QCOMPARE(AxoHandOff::encodeMessage("/t/a.sdx|/t/b.srm").toHex(),
             QByteArray("7319000011000000") + QByteArray("/t/a.sdx|/t/b.srm").toHex());
    QCOMPARE(AxoHandOff::encodeMessage(QByteArray(300, 'x')).left(8).toHex(),
             QByteArray("731900002c010000"));
}

void TestAxoHandOff::linkAgainstReceiver()
{
    const AxoHandOff link(3, 500);
    // Before the receiver starts, both finding the window and sending fail instead of blocking.
    QVERIFY(!runAside<bool>([&] { return link.findWindow(); }));
    QVERIFY(!runAside<bool>([&] { return link.send("x"); }));

    FakeAxoReceiver receiver(3);
    QVERIFY(receiver.start());
    QVERIFY(runAside<bool>([&] { return link.findWindow(); }));
    // The other edition's window is a different one.
    QVERIFY(!runAside<bool>([] { return AxoHandOff(2, 500).findWindow(); }));

    receiver.setReady(false);
    QVERIFY(!runAside<bool>([&] { return link.isReady(); }));
    receiver.setReady(true);
    QVERIFY(runAside<bool>([&] { return link.isReady(); }));
    // Each isReady call counts as one probe, so the two calls give exactly 2.
    QCOMPARE(receiver.probeCount(), 2);

    const QByteArray text = "/tmp/ride one.sdx|/tmp/ride-2.srm";
    QVERIFY(runAside<bool>([&] { return link.send(text); }));
    // The receiver reads on this thread, so QTRY_COMPARE keeps the event loop running until the
    // text arrives.
    QTRY_COMPARE(receiver.texts().size(), 1);
    QCOMPARE(receiver.texts().first(), text);
    QCOMPARE(receiver.rawMessages().first(), AxoHandOff::encodeMessage(text));
}

void TestAxoHandOff::deliversCopiesOfNonAxoFiles()
{
    // /bin/true stands in as an installed program that exits at once. The receiver started in the
    // test serves the window.
    QSettings().setValue(QStringLiteral("AppPaths/AXO4.exe"), QStringLiteral("/bin/true"));
    const QDir files(m_files.path());
    const QStringList paths = {makeFile(files, QStringLiteral("ride.sdx"), "sdx"),
                               makeFile(files, QStringLiteral("power.SRM"), "srm"),
                               makeFile(files, QStringLiteral("done.AXO"), "axo")};
    // A stale copy of the same name is replaced.
    QVERIFY(!AxoDelivery::copyFolder().isEmpty());
    makeFile(QDir(AxoDelivery::copyFolder()), QStringLiteral("ride.sdx"), "old");

    FakeAxoReceiver receiver(3);
    QVERIFY(receiver.start());
    // Only ride.sdx and power.SRM are sent. done.AXO is left out even in upper case, while the
    // upper-case .SRM still goes.
    QVERIFY(runAside<bool>([&] { return AxoDelivery(quick()).handOffToAxo(paths, 3); }));
    QTRY_COMPARE(receiver.texts().size(), 1);

    const QDir copies(AxoDelivery::copyFolder());
    QCOMPARE(QFileInfo(copies.path()).absolutePath(), m_runtime.path());
    // Only the user may read the copies.
    QCOMPARE(QFile::permissions(copies.path()) & 0x0777,
             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    const QString copy1 = copies.filePath(QStringLiteral("ride.sdx"));
    const QString copy2 = copies.filePath(QStringLiteral("power.SRM"));
    // The receiver gets the copies, not the originals: native paths joined by '|' in local 8-bit
    // encoding.
    QCOMPARE(receiver.texts().first(),
             (QDir::toNativeSeparators(copy1) + QLatin1Char('|') + QDir::toNativeSeparators(copy2))
                 .toLocal8Bit());
    QFile copy(copy1);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The copy holds "sdx", not the stale "old" written before delivery.
    QCOMPARE(copy.readAll(), QByteArray("sdx"));
    QVERIFY(!QFileInfo::exists(copies.filePath(QStringLiteral("done.AXO"))));
    // The originals stay where they were saved.
    QVERIFY(QFileInfo::exists(paths.at(0)));
}

void TestAxoHandOff::waitsUntilReady()
{
    QSettings().setValue(QStringLiteral("AppPaths/AxoDesk.exe"), QStringLiteral("/bin/true"));
    const QStringList paths = {makeFile(QDir(m_files.path()), QStringLiteral("a.sdx"), "a")};
    FakeAxoReceiver receiver(2);
    QVERIFY(receiver.start());
    receiver.setReady(false);
    // The receiver turns ready after 300 ms, inside the roughly 1 s of ready tries that quick()
    // allows.
    QTimer::singleShot(300, &receiver, [&receiver] { receiver.setReady(true); });

    QVERIFY(runAside<bool>([&] { return AxoDelivery(quick()).handOffToAxo(paths, 2); }));
    QTRY_COMPARE(receiver.texts().size(), 1);
    // More than two probes shows the delivery kept polling readiness instead of giving up after
    // the first refusal.
    QVERIFY(receiver.probeCount() > 2);
}

void TestAxoHandOff::waitsForTheWindowAfterStarting()
{
    QSettings().setValue(QStringLiteral("AppPaths/AXO4.exe"), QStringLiteral("/bin/true"));
    const QStringList paths = {makeFile(QDir(m_files.path()), QStringLiteral("b.sdx"), "b")};
    FakeAxoReceiver receiver(3);
    // The window appears only 200 ms after delivery starts, so the delivery must keep searching
    // (10 tries × 50 ms) after starting the program.
    QTimer::singleShot(200, &receiver, [&receiver] { QVERIFY(receiver.start()); });

    QVERIFY(runAside<bool>([&] { return AxoDelivery(quick()).handOffToAxo(paths, 3); }));
    QTRY_COMPARE(receiver.texts().size(), 1);
}

void TestAxoHandOff::givesUpWithoutWindow()
{
    QSettings().setValue(QStringLiteral("AppPaths/AXO4.exe"), QStringLiteral("/bin/true"));
    const QStringList paths = {makeFile(QDir(m_files.path()), QStringLiteral("c.sdx"), "c")};
    AxoDelivery::Timing timing = quick();
    // Three tries of 50 ms with no receiver at all make the delivery give up and return false.
    timing.findTries = 3;
    QVERIFY(!runAside<bool>([&] { return AxoDelivery(timing).handOffToAxo(paths, 3); }));
    // The copy stays in the copy folder.
    QVERIFY(QFileInfo::exists(QDir(AxoDelivery::copyFolder()).filePath(QStringLiteral("c.sdx"))));
}

void TestAxoHandOff::nothingWithoutApplicationOrFiles()
{
    const QStringList paths = {makeFile(QDir(m_files.path()), QStringLiteral("d.sdx"), "d")};
    FakeAxoReceiver receiver(3);
    QVERIFY(receiver.start());
    // Not installed: no executable path.
    QVERIFY(!runAside<bool>([&] { return AxoDelivery(quick()).handOffToAxo(paths, 3); }));
    QVERIFY(!QFileInfo::exists(QDir(AxoDelivery::copyFolder()).filePath(QStringLiteral("d.sdx"))));

    QSettings().setValue(QStringLiteral("AppPaths/AXO4.exe"), QStringLiteral("/bin/true"));
    // No files, or only AXO files: nothing to send.
    QVERIFY(!runAside<bool>([&] { return AxoDelivery(quick()).handOffToAxo({}, 3); }));
    const QStringList axoOnly = {makeFile(QDir(m_files.path()), QStringLiteral("e.axo"), "e")};
    QVERIFY(!runAside<bool>([&] { return AxoDelivery(quick()).handOffToAxo(axoOnly, 3); }));
    // With nothing to send, the receiver is never even probed.
    QCOMPARE(receiver.probeCount(), 0);
    QVERIFY(receiver.texts().isEmpty());
}

void TestAxoHandOff::startsTheApplication()
{
    // The fake receiver program, started by the hand-off with "-Logbridge", serves the window.
    const QString program = QDir(qEnvironmentVariable("LOGBRIDGE_BIN_DIR"))
                                .filePath(QStringLiteral("logbridge-fakeaxo"));
    // The program's folder comes from LOGBRIDGE_BIN_DIR. The case is skipped when that executable
    // is missing.
    if (!QFileInfo(program).isExecutable())
        QSKIP("logbridge-fakeaxo is not built");
    QSettings().setValue(QStringLiteral("AppPaths/AxoDesk.exe"), program);
    const QStringList paths = {makeFile(QDir(m_files.path()), QStringLiteral("f.sdx"), "f")};
    AxoDelivery::Timing timing = quick();
    timing.startWaitMs = 200;
    // A real process needs longer to come up, so the window search gets 40 tries of 50 ms after a
    // 200 ms start wait.
    timing.findTries = 40;
    QVERIFY(runAside<bool>([&] { return AxoDelivery(timing).handOffToAxo(paths, 2); }));
    // Having received its list, the program ends and its window goes away.
    QTRY_VERIFY(!AxoHandOff(2, 200).findWindow());
}

void TestAxoHandOff::linkStaysInTheUsersRuntimeFolder()
{
    const AxoHandOff link(3, 500);
    // The link's socket lies in XDG_RUNTIME_DIR, which initTestCase pointed at m_runtime.
    QCOMPARE(link.socketPath(),
             QDir(m_runtime.path()).filePath(QStringLiteral("CORVEXA_AXO4_WNDCLASS")));
    // Another local user posing as the application in the shared temporary folder is not
    // reached.
    QLocalServer impostor;
    QVERIFY(
        impostor.listen(QDir(QDir::tempPath()).filePath(QStringLiteral("CORVEXA_AXO4_WNDCLASS"))));
    // A server listening under the same name in the temporary folder is neither found nor
    // connected to.
    QVERIFY(!runAside<bool>([&] { return link.findWindow(); }));
    QVERIFY(!impostor.hasPendingConnections());
}

void TestAxoHandOff::waitEndsAtItsBoundOrOnCancel_data()
{
    QTest::addColumn<int>("totalWaitMs");
    QTest::addColumn<int>("cancelAfterMs");
    QTest::addColumn<bool>("sent");
    // Unbounded, these waits would take 60 s; the test ends long before.
    QTest::newRow("bound reached: sent anyway") << 400 << -1 << true;
    // A cancel after 300 ms must end a wait bounded at five minutes. A 400 ms bound ends the other
    // wait and still sends.
    QTest::newRow("cancelled: nothing sent") << 5 * 60 * 1000 << 300 << false;
}

void TestAxoHandOff::waitEndsAtItsBoundOrOnCancel()
{
    QFETCH(int, totalWaitMs);
    QFETCH(int, cancelAfterMs);
    QFETCH(bool, sent);
    QSettings().setValue(QStringLiteral("AppPaths/AXO4.exe"), QStringLiteral("/bin/true"));
    const QStringList paths = {makeFile(QDir(m_files.path()), QStringLiteral("g.sdx"), "g")};
    FakeAxoReceiver receiver(3);
    QVERIFY(receiver.start());
    receiver.setReady(false);
    AxoDelivery::Timing timing = quick();
    // 1200 ready tries of 50 ms make the 60 s wait, so only totalWaitMs or cancellation can end it
    // in time.
    timing.readyTries = 1200;
    timing.totalWaitMs = totalWaitMs;
    // Atomic because the timer sets it on this thread while the delivery reads it on the worker
    // thread.
    std::atomic_bool cancelled{false};
    if (cancelAfterMs >= 0)
        QTimer::singleShot(cancelAfterMs, &receiver, [&cancelled] { cancelled = true; });

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(runAside<bool>([&] {
                 return AxoDelivery(timing).handOffToAxo(paths, 3,
                                                         [&cancelled] { return cancelled.load(); });
             }),
             sent);
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    // More than one probe shows the receiver was polled repeatedly before the bound or the cancel
    // ended the wait.
    QVERIFY(receiver.probeCount() > 1);
    if (sent)
        QTRY_COMPARE(receiver.texts().size(), 1);
    else
        QVERIFY(receiver.texts().isEmpty());
}

QTEST_GUILESS_MAIN(TestAxoHandOff)
#include "tst_axohandoff.moc"
