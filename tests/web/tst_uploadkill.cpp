// Upload passes killed with SIGKILL at every step (before the log-in, before each request, once
// the service has a file but before it answered, after the answer, before and after each move
// into "saved"), then run again to the end against the local web service. After the kill and
// after the next pass, every file is in "queued" or in "saved" whole, and each file in "saved"
// reached the service; a file reaches the service twice only when the kill came between its
// reception and its move, and then the next pass's answer decides where it goes.
#include "ApplicationDatabase.h"
#include "ProgramIdentity.h"
#include "SimWebService.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

constexpr int FileCount = 3;
// Far above a pass's few seconds, under the test function's time limit.
constexpr int PassTimeoutMs = 120000;
// The kill that comes from outside: the service holds the file and has not answered yet.
const QString ServiceHasFile = QStringLiteral("service-has-file");

QByteArray workoutBytes(int index)
{
    QByteArray bytes = "<?xml version=\"1.0\"?><workout n=\"" + QByteArray::number(index) + "\">";
    for (int i = 0; i < 300; ++i)
        bytes += "<s t=\"" + QByteArray::number(i) + "\" w=\"" +
                 QByteArray::number((i * 7 + index) % 300) + "\"/>";
    return bytes + "</workout>";
}

QString fileName(int index)
{
    return QStringLiteral("2026-05-0%1 ride.sdx").arg(index + 1);
}

} // namespace

class TestUploadKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void killedPassLosesNothing_data();
    void killedPassLosesNothing();

private:
    // Runs one pass; with a step, the pass kills itself there. True when it ended as asked.
    bool runPass(const QString &step = QString(), int occurrence = 0);
    // Every file under "queued" and "saved", relative to the data folder.
    QStringList filesInDataFolder() const;
    // How often the service accepted these bytes.
    int timesAccepted(const QByteArray &bytes) const;
    // Each file is in "queued" or in "saved", whole, exactly once, and each saved one reached
    // the service; nothing else is there.
    void checkNothingLostOrHalfWritten(bool allSaved);
    QString dataPath(const QString &relative) const
    {
        return QDir(m_dataFolder).filePath(relative);
    }

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_dataFolder;
    std::unique_ptr<SimWebService> m_service;
};

void TestUploadKill::initTestCase()
{
    ProgramIdentity::apply();
}

void TestUploadKill::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_dataFolder = m_root->filePath(QStringLiteral("Logbridge"));
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("saved"))));
    {
        ApplicationDatabase database;
        QVERIFY(database.createDatabase(m_dataFolder));
        QVERIFY(database.setUser(QStringLiteral("alice"), QStringLiteral("pw-alice")));
    }
    for (int index = 0; index < FileCount; ++index)
        QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/") + fileName(index)),
                          workoutBytes(index)));

    m_service = std::make_unique<SimWebService>();
    m_service->addAccount(QStringLiteral("alice"), QStringLiteral("pw-alice"));
    m_service->setAcknowledgeAtOnce(true);
    QVERIFY(m_service->start());
    QSettings settings;
    settings.clear();
    settings.setValue(QStringLiteral("network/host"), m_service->hostAndPort());
    settings.setValue(QStringLiteral("network/usessl"), false);
    settings.sync();
}

void TestUploadKill::cleanup()
{
    m_service.reset();
    m_root.reset();
}

bool TestUploadKill::runPass(const QString &step, int occurrence)
{
    QProcess pass;
    pass.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{m_dataFolder};
    const bool killedInside = !step.isEmpty() && step != ServiceHasFile;
    if (killedInside)
        arguments << step << QString::number(occurrence);
    if (step == ServiceHasFile) {
        // The answer to this upload is held back; the pass dies as the service stores the file.
        m_service->setSlowDelay(3000);
        m_service->setImportFault(SimWebService::Fault::SlowAnswer, occurrence - 1);
        auto received = std::make_shared<int>(0);
        connect(
            m_service.get(), &SimWebService::uploadReceived, &pass,
            [&pass, received, occurrence] {
                if (++*received == occurrence)
                    pass.kill();
            },
            Qt::QueuedConnection);
    }
    pass.start(QStringLiteral(UPLOAD_PASS), arguments);
    if (!pass.waitForStarted())
        return false;
    // The service answers on this thread: keep it turning while the pass runs. The pass's end
    // may be noticed by the event loop as well as by the wait, so only the state says when it is
    // over; a wait that returned false cannot tell a pass still running from one already ended.
    const QDeadlineTimer deadline(PassTimeoutMs);
    while (pass.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        pass.waitForFinished(5);
        QCoreApplication::processEvents();
    }
    if (pass.state() != QProcess::NotRunning) {
        qWarning("upload_pass did not end within %d ms", PassTimeoutMs);
        pass.kill();
        pass.waitForFinished();
        return false;
    }
    QCoreApplication::processEvents();
    disconnect(m_service.get(), &SimWebService::uploadReceived, &pass, nullptr);
    if (step.isEmpty())
        return pass.exitStatus() == QProcess::NormalExit && pass.exitCode() == 0;
    return pass.exitStatus() == QProcess::CrashExit;
}

QStringList TestUploadKill::filesInDataFolder() const
{
    QStringList files;
    for (const QString &top : {QStringLiteral("queued"), QStringLiteral("saved")}) {
        QDirIterator it(dataPath(top), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(m_dataFolder).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

int TestUploadKill::timesAccepted(const QByteArray &bytes) const
{
    int count = 0;
    for (const SimWebService::Upload &upload : m_service->uploads())
        count += upload.accepted && upload.inflated == bytes ? 1 : 0;
    return count;
}

void TestUploadKill::checkNothingLostOrHalfWritten(bool allSaved)
{
    QStringList expected;
    for (int index = 0; index < FileCount; ++index) {
        const QString queued = QStringLiteral("queued/alice/") + fileName(index);
        const QString saved = QStringLiteral("saved/alice/") + fileName(index);
        const bool isQueued = QFile::exists(dataPath(queued));
        QVERIFY2(isQueued != QFile::exists(dataPath(saved)),
                 qPrintable(fileName(index) + QStringLiteral(": in neither or in both")));
        QVERIFY2(!allSaved || !isQueued, qPrintable(fileName(index) + QStringLiteral(" queued")));
        const QString where = isQueued ? queued : saved;
        QCOMPARE(readFile(dataPath(where)), workoutBytes(index));
        if (!isQueued)
            QVERIFY2(timesAccepted(workoutBytes(index)) >= 1,
                     qPrintable(where + QStringLiteral(" never reached the service")));
        expected.append(where);
    }
    expected.sort();
    QCOMPARE(filesInDataFolder(), expected);
}

void TestUploadKill::killedPassLosesNothing_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("occurrence");
    // The file (from 0) that the service has but the queue has not moved at the kill; -1: none.
    QTest::addColumn<int>("receivedNotMoved");
    QTest::addColumn<bool>("nextAnswerRejects");

    QTest::newRow("before the log-in") << QStringLiteral("before-login") << 1 << -1 << false;
    for (int file = 0; file < FileCount; ++file) {
        const int n = file + 1;
        QTest::addRow("file %d: before its request", n)
            << QStringLiteral("before-request") << n << -1 << false;
        for (bool rejects : {false, true}) {
            const char *next = rejects ? "service refuses the copy" : "service takes the copy";
            QTest::addRow("file %d: service has it, no answer yet, %s", n, next)
                << ServiceHasFile << n << file << rejects;
            QTest::addRow("file %d: after the answer, %s", n, next)
                << QStringLiteral("answer-received") << n << file << rejects;
            QTest::addRow("file %d: its move into saved about to happen, %s", n, next)
                << QStringLiteral("before-move") << n << file << rejects;
        }
        QTest::addRow("file %d: just moved into saved", n)
            << QStringLiteral("after-move") << n << -1 << false;
    }
}

void TestUploadKill::killedPassLosesNothing()
{
    QFETCH(QString, step);
    QFETCH(int, occurrence);
    QFETCH(int, receivedNotMoved);
    QFETCH(bool, nextAnswerRejects);

    QVERIFY2(runPass(step, occurrence), "the pass was not killed at its step");
    checkNothingLostOrHalfWritten(false);
    if (receivedNotMoved >= 0) {
        QCOMPARE(timesAccepted(workoutBytes(receivedNotMoved)), 1);
        QVERIFY(
            QFile::exists(dataPath(QStringLiteral("queued/alice/") + fileName(receivedNotMoved))));
    }

    // The next pass, with the service answering at once: every file ends in "saved".
    m_service->setImportFault(SimWebService::Fault::None);
    m_service->setRejectDuplicates(nextAnswerRejects);
    QVERIFY(runPass());
    checkNothingLostOrHalfWritten(true);
    for (int index = 0; index < FileCount; ++index) {
        // A file the service had before the kill went again: the service took it twice, or,
        // knowing it, refused the second copy; either way it is in "saved" once.
        const int expected = index == receivedNotMoved && !nextAnswerRejects ? 2 : 1;
        QCOMPARE(timesAccepted(workoutBytes(index)), expected);
    }
}

QTEST_GUILESS_MAIN(TestUploadKill)
#include "tst_uploadkill.moc"
