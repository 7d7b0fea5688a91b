// Tests of CQueueUploadWorker against the local web service, a real database file and real
// folders: the filing step, the upload pass, its failures, and that no file is lost.
#include "ApplicationDatabase.h"
#include "AxoDelivery.h"
#include "CLogbridgeWorkout.h"
#include "CQueueUploadWorker.h"
#include "CSdxWorkout.h"
#include "FakeAxoReceiver.h"
#include "ProgramIdentity.h"
#include "SafeFolderName.h"
#include "SaveDestination.h"
#include "SimWebService.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The SOAPAction headers checked in uploadsEveryAccountsQueuedFiles are built from this name. The
// requests themselves reach the local service whose address init stores under network/host.
const QString BrandingHost = QStringLiteral("service.logbridge.example");

// One signal the worker emitted. a and b hold the two integers of progress and finished signals
// and stay 0 for the others, so comparing all four fields lets QCOMPARE check whole event lists.
struct Event
{
    QString kind;
    QString text;
    int a = 0;
    int b = 0;

    bool operator==(const Event &other) const
    {
        return kind == other.kind && text == other.text && a == other.a && b == other.b;
    }
};

// QTest calls this overload to print an Event when a comparison fails, and it frees the qstrdup
// copy itself.
char *toString(const Event &event)
{
    return qstrdup(QStringLiteral("%1(%2, %3, %4)")
                       .arg(event.kind, event.text)
                       .arg(event.a)
                       .arg(event.b)
                       .toUtf8()
                       .constData());
}

// What a run reported, in order, and what it ended with.
struct Run
{
    QList<Event> events;
    // Both stay -1 unless onUploadingFinished arrived, so a run that never finished cannot pass as
    // one that reported zero.
    int uploaded = -1;
    int total = -1;

    // Keeps only the error texts, in the order they were emitted.
    QStringList errors() const
    {
        QStringList texts;
        for (const Event &event : events) {
            if (event.kind == QLatin1String("error"))
                texts.append(event.text);
        }
        return texts;
    }
};

// A workout that writes a file of given bytes, or fails to, and tells when it is freed.
class FakeWorkout : public CLogbridgeWorkout
{
public:
    // The log is not owned, and the destructor writes to it, so the list must outlive every
    // FakeWorkout that points to it.
    FakeWorkout(const QString &athlete, int destination, const QString &fileName,
                const QByteArray &bytes, QStringList *log)
        : CLogbridgeWorkout(false)
        , m_fileName(fileName)
        , m_bytes(bytes)
        , m_log(log)
    {
        setAthleteName(athlete);
        setSaveDestination(destination);
    }
    // Logging the deletion lets filesEachDestination see which workouts the worker freed and in
    // what order relative to the writes.
    ~FakeWorkout() override { m_log->append(QStringLiteral("deleted ") + m_fileName); }

    // Records every write attempt with the version it was given. A null byte array stands for a
    // workout that cannot be written: it fails before any file is created, while empty but
    // non-null bytes would still write an empty file. path is set only on success.
    bool queueWorkout(QDir folder, QString &path, QString version) override
    {
        m_log->append(QStringLiteral("write %1 %2").arg(m_fileName, version));
        if (m_bytes.isNull())
            return false;
        QFile file(folder.absoluteFilePath(m_fileName));
        // A short write counts as a failure just like a failed open.
        if (!file.open(QIODevice::WriteOnly) || file.write(m_bytes) != m_bytes.size())
            return false;
        path = file.fileName();
        return true;
    }

private:
    QString m_fileName;
    QByteArray m_bytes;
    QStringList *m_log;
};

// The bytes depend only on the name, so a test can rebuild them later and compare them with what
// was saved or uploaded.
QByteArray workoutBytes(const QString &name)
{
    QByteArray bytes = "<?xml version=\"1.0\"?><workout name=\"" + name.toUtf8() + "\">";
    for (int i = 0; i < 200; ++i)
        bytes += "<s t=\"" + QByteArray::number(i) + "\" w=\"" + QByteArray::number(i * 7 % 300) +
                 "\"/>";
    return bytes + "</workout>";
}

// A short ride with power, heart rate and a position, starting at a given UTC time.
CLogbridgeSdxWorkout *folderSave(const QString &athlete, const QDateTime &start)
{
    // Three samples, one per second, match the 3-second duration. The fixed latitude and longitude
    // give the track formats a position to write.
    auto *ride = new CSdxWorkout;
    ride->setTime(start);
    ride->setDuration(3);
    ride->setSportType(QStringLiteral("Bike"));
    for (int i = 0; i < 3; ++i) {
        CSdxSample sample;
        sample.AddValue(SdxChannel::Power, float(200 + i));
        sample.AddValue(SdxChannel::HeartRate, float(130 + i));
        sample.AddValue(SdxChannel::TimeOffset, float(i));
        sample.AddValue(SdxChannel::Latitude, 46.5f);
        sample.AddValue(SdxChannel::Longitude, 7.25f);
        ride->SamplesAppend(sample);
    }
    auto *workout = new CLogbridgeSdxWorkout(false, ride);
    workout->setAthleteName(athlete);
    workout->setSaveDestination(SaveDestination::Folder);
    return workout;
}

} // namespace

// init gives every test function its own data folder, database and local service, and cleanup
// removes them, so no file or account carries over between tests.
class TestQueueUploadWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyQueueEndsAtOnce();
    void uploadsEveryAccountsQueuedFiles();
    void accountProblemsKeepFilesQueued_data();
    void accountProblemsKeepFilesQueued();
    void accountWithoutPasswordWaitsQuietly();
    void folderNameCaseDoesNotMatter();
    void pauseGrowsWithTheNumberOfFiles_data();
    void pauseGrowsWithTheNumberOfFiles();
    void uploadNeverReplacesADifferentSavedFile_data();
    void uploadNeverReplacesADifferentSavedFile();
    void diskSaveThenUploadOfTheSameRideKeepsBoth();
    void savedFolderThatCannotBeMadeIsNamed();
    void dataFolderPathMayContainQueued();
    void nothingIsLostUnderFaults_data();
    void nothingIsLostUnderFaults();
    void cancelStopsBeforeTheNextFile();
    void filesEachDestination();
    void filesRealWorkoutAndUploadsIt();
    void folderSavesWriteNewFiles_data();
    void folderSavesWriteNewFiles();
    void folderSaveFailuresKeepTheWorkout_data();
    void folderSaveFailuresKeepTheWorkout();

private:
    // Runs a worker to its end; the workouts it did not file go to unfiled when given.
    Run runWorker(const QList<CLogbridgeWorkout *> &workouts = {},
                  QList<CLogbridgeWorkout *> *unfiled = nullptr);
    // Built from the members on each call, so a test can change the timeout or export options
    // before it calls runWorker.
    CQueueUploadWorker::Settings settings() const;
    QString dataPath(const QString &relative) const
    {
        return QDir(m_dataFolder).filePath(relative);
    }

    // m_temp and m_runtime last for the whole test case as the TMPDIR and runtime folders, while
    // m_root is made again for every test.
    QTemporaryDir m_temp;
    QTemporaryDir m_runtime;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_dataFolder;
    std::unique_ptr<ApplicationDatabase> m_database;
    std::unique_ptr<SimWebService> m_service;
    // Reset in init because nothingIsLostUnderFaults lowers it to force slow answers to time out.
    int m_answerTimeoutMs = 10000;
    QString m_exportFolder;
    QString m_exportFormat;
};

void TestQueueUploadWorker::initTestCase()
{
    ProgramIdentity::apply();
    QVERIFY(m_temp.isValid());
    // Set before init makes any QTemporaryDir, so on Unix QDir::tempPath, and with it every
    // per-test root, falls inside m_temp.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    // The AXO sockets and copies live in the user's runtime folder: one of this test's own.
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestQueueUploadWorker::init()
{
    // A fresh root per test. cleanup resets it, which deletes the folder and everything the worker
    // wrote there.
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The data folder sits two levels below the root, so tests can show that nothing escapes to a
    // sibling such as Velantro/evil or to the root itself.
    m_dataFolder = m_root->filePath(QStringLiteral("Velantro/Logbridge"));
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("queued"))));
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("saved"))));
    m_database = std::make_unique<ApplicationDatabase>();
    // The database users carry the same passwords as the service accounts added below, so logging
    // in succeeds unless a test changes one side.
    QVERIFY(m_database->createDatabase(m_dataFolder));
    QVERIFY(m_database->setUser(QStringLiteral("alice"), QStringLiteral("pw-alice")));
    QVERIFY(m_database->setUser(QStringLiteral("bob"), QStringLiteral("pw-bob")));

    m_service = std::make_unique<SimWebService>();
    m_service->addAccount(QStringLiteral("alice"), QStringLiteral("pw-alice"));
    m_service->addAccount(QStringLiteral("bob"), QStringLiteral("pw-bob"));
    QVERIFY(m_service->start());
    QSettings settings;
    // Clearing first drops values left by earlier tests, such as the AppPaths entries
    // filesEachDestination sets. Only the host and plain HTTP are then stored, pointing the worker
    // at the local service.
    settings.clear();
    settings.setValue(QStringLiteral("network/host"), m_service->hostAndPort());
    settings.setValue(QStringLiteral("network/usessl"), false);
    m_answerTimeoutMs = 10000;
    m_exportFolder = m_root->filePath(QStringLiteral("exports"));
    m_exportFormat = QStringLiteral("fit");
}

void TestQueueUploadWorker::cleanup()
{
    // The service stops and the database closes before the root is deleted, because the database
    // file lives inside the root.
    m_service.reset();
    m_database.reset();
    m_root.reset();
}

CQueueUploadWorker::Settings TestQueueUploadWorker::settings() const
{
    CQueueUploadWorker::Settings settings;
    settings.dataFolder = m_dataFolder;
    settings.serviceHost = BrandingHost;
    settings.answerTimeoutMs = m_answerTimeoutMs;
    // Short AXO waits keep runs quick: five tries 50 ms apart bound each search and readiness
    // check.
    settings.axoTiming.startWaitMs = 50;
    settings.axoTiming.findTries = 5;
    settings.axoTiming.findIntervalMs = 50;
    settings.axoTiming.readyTries = 5;
    settings.axoTiming.readyIntervalMs = 50;
    settings.exportFolder = m_exportFolder;
    settings.exportFormat = m_exportFormat;
    return settings;
}

Run TestQueueUploadWorker::runWorker(const QList<CLogbridgeWorkout *> &workouts,
                                     QList<CLogbridgeWorkout *> *unfiled)
{
    Run run;
    // The worker frees the workouts it files. The ones it cannot file are handed back through
    // takeUnfiledWorkouts, and the caller then owns them.
    CQueueUploadWorker worker(workouts, settings());
    // The lambdas use this as their context, so signals emitted on the worker thread arrive as
    // queued calls. They land only when this thread processes events.
    connect(&worker, &CQueueUploadWorker::onUploading, this, [&](const QString &text) {
        run.events.append({QStringLiteral("uploading"), text});
    });
    connect(&worker, &CQueueUploadWorker::onUploadError, this, [&](const QString &text) {
        run.events.append({QStringLiteral("error"), text});
    });
    connect(&worker, &CQueueUploadWorker::onUploadingProgress, this,
            [&](const QString &text, int i, int n) {
                run.events.append({QStringLiteral("progress"), text, i, n});
            });
    connect(&worker, &CQueueUploadWorker::onUploadingFinished, this,
            [&](const QString &text, int uploaded, int total) {
                run.events.append({QStringLiteral("finished"), text, uploaded, total});
                run.uploaded = uploaded;
                run.total = total;
            });
    worker.start(QThread::HighestPriority);
    // The local service answers on this thread, so it keeps turning while the worker runs.
    while (!worker.wait(5))
        QCoreApplication::processEvents();
    // A last pass delivers signals queued just before the thread ended, onUploadingFinished among
    // them.
    QCoreApplication::processEvents();
    if (unfiled)
        *unfiled = worker.takeUnfiledWorkouts();
    return run;
}

// A folder holding only a non-workout file and an empty account folder lead to a single finished
// event with 0 of 0, and no login request is made at all.
void TestQueueUploadWorker::emptyQueueEndsAtOnce()
{
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/notes.txt")), "not a workout"));
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("queued/bob"))));
    const Run run = runWorker();
    QCOMPARE(run.events, QList<Event>({{QStringLiteral("finished"), QString(), 0, 0}}));
    QVERIFY(m_service->requests().isEmpty());
}

// Checks that .sdx, .srm and .axo files are all sent, while notes.txt is neither sent nor moved.
void TestQueueUploadWorker::uploadsEveryAccountsQueuedFiles()
{
    const QByteArray a = workoutBytes(QStringLiteral("a")), b = workoutBytes(QStringLiteral("b")),
                     c = workoutBytes(QStringLiteral("c"));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/a.sdx")), a));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/b.srm")), b));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/notes.txt")), "keep"));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/bob/c.axo")), c));

    const Run run = runWorker();
    // Each account first reports its login with 0 of 0, then one progress step per file counted
    // within that account. finished then reports the totals over all accounts, here 3 of 3.
    const QList<Event> expected = {
        {QStringLiteral("uploading"), QStringLiteral("Searching for files to upload...")},
        {QStringLiteral("progress"), QStringLiteral("Logging in alice"), 0, 0},
        {QStringLiteral("progress"), QStringLiteral("Uploading workouts for alice"), 1, 2},
        {QStringLiteral("progress"), QStringLiteral("Uploading workouts for alice"), 2, 2},
        {QStringLiteral("progress"), QStringLiteral("Logging in bob"), 0, 0},
        {QStringLiteral("progress"), QStringLiteral("Uploading workouts for bob"), 1, 1},
        {QStringLiteral("finished"), QString(), 3, 3},
    };
    QCOMPARE(run.events, expected);

    const QList<SimWebService::Upload> uploads = m_service->uploads();
    QCOMPARE(uploads.size(), 3);
    const QList<QPair<QString, QByteArray>> received = {
        {QStringLiteral("alice"), a}, {QStringLiteral("alice"), b}, {QStringLiteral("bob"), c}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(uploads.at(i).user, received.at(i).first);
        QVERIFY(uploads.at(i).validGzip);
        QCOMPARE(uploads.at(i).inflated, received.at(i).second);
        QCOMPARE(uploads.at(i).hash, QString());
        QCOMPARE(uploads.at(i).makePublic, QStringLiteral("0"));
        QCOMPARE(uploads.at(i).shortenUrls, QStringLiteral("0"));
    }
    // Each account logs in once, before its files, and every request carries our headers.
    const QList<SimWebService::Request> requests = m_service->requests();
    QStringList methods;
    for (const SimWebService::Request &request : requests) {
        methods.append(request.method + QLatin1Char(' ') + request.user);
        QCOMPARE(request.path, QByteArray("/VLWebServices/Service.asmx"));
        QCOMPARE(request.userAgent, QByteArray("winLogbridge/3.0.93.14"));
        QCOMPARE(request.soapAction, QByteArray("http://service.logbridge.example/VLWebServices/") +
                                         request.method.toLatin1());
    }
    QCOMPARE(methods, QStringList({QStringLiteral("AuthenticateAccount alice"),
                                   QStringLiteral("ImportFileForUserV4 alice"),
                                   QStringLiteral("ImportFileForUserV4 alice"),
                                   QStringLiteral("AuthenticateAccount bob"),
                                   QStringLiteral("ImportFileForUserV4 bob")}));

    // Sent files move into saved/<account> under the same name and with unchanged bytes. The
    // account's queued folder remains, now empty.
    QCOMPARE(readFile(dataPath(QStringLiteral("saved/alice/a.sdx"))), a);
    QCOMPARE(readFile(dataPath(QStringLiteral("saved/alice/b.srm"))), b);
    QCOMPARE(readFile(dataPath(QStringLiteral("saved/bob/c.axo"))), c);
    QCOMPARE(QDir(dataPath(QStringLiteral("queued/alice"))).entryList(QDir::Files),
             QStringList({QStringLiteral("notes.txt")}));
    QVERIFY(QDir(dataPath(QStringLiteral("queued/bob"))).isEmpty());
}

void TestQueueUploadWorker::accountProblemsKeepFilesQueued_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("storedPassword");
    QTest::addColumn<bool>("loginFault");
    QTest::addColumn<QString>("error");
    // zed has no database user at all. The other rows store a password for alice, replacing the
    // one init stored, and may add a login fault.
    QTest::newRow("unknown user")
        << QStringLiteral("zed") << QString() << false
        << QStringLiteral("Error: unknown username <zed>: the workouts in this queued folder "
                          "belong to no account. Add the account under Edit Login Accounts to "
                          "upload them.");
    // The service answers a wrong password with an empty result and no fault.
    QTest::newRow("wrong password")
        << QStringLiteral("alice") << QStringLiteral("wrong") << false
        << QStringLiteral("Error: cannot log in as alice: the web service did not accept the user "
                          "name or password. Correct the password under Edit Login Accounts; the "
                          "workouts stay queued.");
    QTest::newRow("log-in fault")
        << QStringLiteral("alice") << QStringLiteral("pw-alice") << true
        << QStringLiteral("Error: cannot log in as alice: the service reported a failure: "
                          "Simulated server failure. The workouts stay queued and are sent next "
                          "time.");
}

void TestQueueUploadWorker::accountProblemsKeepFilesQueued()
{
    QFETCH(QString, folder);
    QFETCH(QString, storedPassword);
    QFETCH(bool, loginFault);
    QFETCH(QString, error);
    if (folder != QLatin1String("zed"))
        QVERIFY(m_database->setUser(folder, storedPassword));
    if (loginFault)
        m_service->setAuthenticateFault(SimWebService::Fault::SoapFault, folder);
    const QString file = dataPath(QStringLiteral("queued/%1/ride.sdx").arg(folder));
    QVERIFY(writeFile(file, "ride"));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/bob/other.sdx")), "other"));

    const Run run = runWorker();
    // Exactly one error appears. The held-back file still counts in the total, so 1 of 2 are
    // uploaded.
    QCOMPARE(run.errors(), QStringList({error}));
    // The other account's file still goes.
    QCOMPARE(run.uploaded, 1);
    QCOMPARE(run.total, 2);
    QCOMPARE(readFile(file), QByteArray("ride"));
    QVERIFY(!QFileInfo::exists(dataPath(QStringLiteral("saved/%1/ride.sdx").arg(folder))));
    QVERIFY(QFileInfo::exists(dataPath(QStringLiteral("saved/bob/other.sdx"))));
}

// Two runs in a row: the first sends bob's file (total 1), the second finds nothing left to send
// (total 0). Both name the account without a password and report no error.
void TestQueueUploadWorker::accountWithoutPasswordWaitsQuietly()
{
    // As the first start leaves it without credentials: an account with no password.
    QVERIFY(m_database->setUser(QStringLiteral("unknown"), QString()));
    const QString file = dataPath(QStringLiteral("queued/unknown/ride.sdx"));
    QVERIFY(writeFile(file, "ride"));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/bob/other.sdx")), "other"));

    Run run;
    QStringList waiting;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // No workouts to file, so only the upload pass runs, at default priority.
        CQueueUploadWorker worker({}, settings());
        connect(&worker, &CQueueUploadWorker::onUploadError, this, [&run](const QString &text) {
            run.events.append({QStringLiteral("error"), text});
        });
        worker.start();
        while (!worker.wait(5))
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        waiting = worker.accountsWithoutPassword();
        run.uploaded = worker.uploadedCount();
        run.total = worker.totalCount();
        // No failure is reported at any run: the account is named for the window to tell once.
        QCOMPARE(run.errors(), QStringList());
        QCOMPARE(waiting, QStringList{QStringLiteral("unknown")});
        // total counts only files that could be sent, so the waiting account's ride never adds to
        // it.
        QCOMPARE(run.total, attempt == 0 ? 1 : 0);
    }
    QCOMPARE(readFile(file), QByteArray("ride"));
    // No request is ever made under the name of the account that has no password.
    for (const SimWebService::Request &request : m_service->requests())
        QCOMPARE(request.user, QStringLiteral("bob"));
}

void TestQueueUploadWorker::folderNameCaseDoesNotMatter()
{
    // The upper-case folder name still finds alice's account, and the upload goes out under the
    // account name. The progress text and the saved folder keep the folder name as written, ALICE.
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/ALICE/x.sdx")), "x"));
    const Run run = runWorker();
    QVERIFY(run.errors().isEmpty());
    QCOMPARE(run.uploaded, 1);
    QCOMPARE(m_service->uploads().first().user, QStringLiteral("alice"));
    QVERIFY(run.events.contains({QStringLiteral("progress"), QStringLiteral("Logging in ALICE")}));
    QCOMPARE(readFile(dataPath(QStringLiteral("saved/ALICE/x.sdx"))), QByteArray("x"));
}

void TestQueueUploadWorker::pauseGrowsWithTheNumberOfFiles_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("pause");
    // Pins pauseFor at its boundaries: no pause below 10 files, then slow growth, reaching 11 at
    // 100000 files.
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("9") << 9 << 0;
    QTest::newRow("10") << 10 << 1;
    QTest::newRow("100") << 100 << 2;
    QTest::newRow("500") << 500 << 4;
    QTest::newRow("1000") << 1000 << 5;
    QTest::newRow("100000") << 100000 << 11;
}

void TestQueueUploadWorker::pauseGrowsWithTheNumberOfFiles()
{
    QFETCH(int, files);
    QFETCH(int, pause);
    // pauseFor is static, so this needs no worker run.
    QCOMPARE(CQueueUploadWorker::pauseFor(files), pause);
}

void TestQueueUploadWorker::uploadNeverReplacesADifferentSavedFile_data()
{
    QTest::addColumn<QStringList>("savedBefore");
    QTest::addColumn<QStringList>("savedAfter");
    const QString upload = QStringLiteral("this upload");
    // Each row lists the contents of ride.sdx, ride_2.sdx, ride_3.sdx and so on, before and after
    // the upload. For example, in "different file" ride.sdx holds "disk save", so the upload must
    // land as ride_2.sdx. In "identical copy" no second file appears.
    QTest::newRow("nothing there") << QStringList() << QStringList{upload};
    QTest::newRow("identical copy") << QStringList{upload} << QStringList{upload};
    QTest::newRow("different file") << QStringList{QStringLiteral("disk save")}
                                    << QStringList{QStringLiteral("disk save"), upload};
    QTest::newRow("numbered name taken")
        << QStringList{QStringLiteral("disk save"), QStringLiteral("older upload")}
        << QStringList{QStringLiteral("disk save"), QStringLiteral("older upload"), upload};
    QTest::newRow("identical numbered copy") << QStringList{QStringLiteral("disk save"), upload}
                                             << QStringList{QStringLiteral("disk save"), upload};
}

void TestQueueUploadWorker::uploadNeverReplacesADifferentSavedFile()
{
    QFETCH(QStringList, savedBefore);
    QFETCH(QStringList, savedAfter);
    // ride.sdx, ride_2.sdx, ride_3.sdx: the names Disk saves give files of one start time.
    const auto savedName = [this](int index) {
        return dataPath(index == 0 ? QStringLiteral("saved/alice/ride.sdx")
                                   : QStringLiteral("saved/alice/ride_%1.sdx").arg(index + 1));
    };
    for (int i = 0; i < savedBefore.size(); ++i)
        QVERIFY(writeFile(savedName(i), savedBefore.at(i).toUtf8()));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/ride.sdx")), "this upload"));

    const Run run = runWorker();
    QCOMPARE(run.uploaded, 1);
    QVERIFY(run.errors().isEmpty());
    QVERIFY(!QFileInfo::exists(dataPath(QStringLiteral("queued/alice/ride.sdx"))));
    QStringList contents;
    // QDir sorts by name by default, and '.' sorts before '_', so ride.sdx comes before ride_2.sdx
    // and the list lines up with savedAfter.
    for (const QString &name : QDir(dataPath(QStringLiteral("saved/alice"))).entryList(QDir::Files))
        contents.append(
            QString::fromUtf8(readFile(dataPath(QStringLiteral("saved/alice/") + name))));
    QCOMPARE(contents, savedAfter);
    // Checking by name as well catches the right contents sitting under the wrong numbered file.
    for (int i = 0; i < savedAfter.size(); ++i)
        QCOMPARE(readFile(savedName(i)), savedAfter.at(i).toUtf8());
}

// Two runs file two rides of the same athlete and start time: the first to disk, the second
// through queued and the upload. Both must survive under distinct names.
void TestQueueUploadWorker::diskSaveThenUploadOfTheSameRideKeepsBoth()
{
    const auto ride = [](int destination, const QString &comment) {
        auto *workout = new CLogbridgeSdxWorkout(false);
        workout->setAthleteName(QStringLiteral("alice"));
        workout->setSaveDestination(destination);
        workout->setTime(QDateTime(QDate(2012, 5, 1), QTime(7, 30)));
        workout->setSportType(QStringLiteral("Bike"));
        workout->setComment(comment);
        return workout;
    };
    QVERIFY(runWorker({ride(SaveDestination::Disk, QStringLiteral("to disk"))}).errors().isEmpty());
    const Run upload = runWorker({ride(SaveDestination::Web, QStringLiteral("edited, then up"))});
    QVERIFY2(upload.errors().isEmpty(), qPrintable(upload.errors().join(QLatin1Char('\n'))));
    QCOMPARE(upload.uploaded, 1);

    const QDir saved(dataPath(QStringLiteral("saved/alice")));
    const QStringList files = saved.entryList({QStringLiteral("*.sdx")}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    // In name order the disk save comes first and the uploaded ride second, and the bytes sent
    // equal that second file.
    QVERIFY(readFile(saved.filePath(files.at(0))).contains("to disk"));
    QVERIFY(readFile(saved.filePath(files.at(1))).contains("edited, then up"));
    QCOMPARE(m_service->uploads().first().inflated, readFile(saved.filePath(files.at(1))));
}

void TestQueueUploadWorker::savedFolderThatCannotBeMadeIsNamed()
{
    // A plain file where the saved folder belongs makes saved/alice impossible to create.
    QVERIFY(QDir(dataPath(QStringLiteral("saved"))).removeRecursively());
    QVERIFY(writeFile(dataPath(QStringLiteral("saved")), "a file where the folder belongs"));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/ride.sdx")), "ride"));

    const Run run = runWorker();
    // Nothing counts as uploaded, the ride stays queued with its bytes intact, and the error names
    // the folder in native separators.
    QCOMPARE(run.uploaded, 0);
    QCOMPARE(run.total, 1);
    QCOMPARE(
        run.errors(),
        QStringList{QStringLiteral("Error: the workouts of alice stay queued: the folder %1 "
                                   "for uploaded workouts cannot be created.")
                        .arg(QDir::toNativeSeparators(dataPath(QStringLiteral("saved/alice"))))});
    QCOMPARE(readFile(dataPath(QStringLiteral("queued/alice/ride.sdx"))), QByteArray("ride"));
}

void TestQueueUploadWorker::dataFolderPathMayContainQueued()
{
    // Move everything under a data folder whose own path holds "queued" twice.
    m_database.reset();
    const QString moved = m_root->filePath(QStringLiteral("queued/queued/Logbridge"));
    QVERIFY(QDir().mkpath(QFileInfo(moved).absolutePath()));
    QVERIFY(QDir().rename(m_dataFolder, moved));
    m_dataFolder = moved;
    m_database = std::make_unique<ApplicationDatabase>();
    QVERIFY(m_database->openDatabase(m_dataFolder));

    QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/queued.sdx")), "q"));
    const Run run = runWorker();
    QCOMPARE(run.uploaded, 1);
    QCOMPARE(readFile(dataPath(QStringLiteral("saved/alice/queued.sdx"))), QByteArray("q"));
    // The file must land in the data folder's own saved folder. No saved folder may appear at the
    // root, where the first "queued" of the path sits.
    QVERIFY(!QFileInfo::exists(m_root->filePath(QStringLiteral("saved"))));
}

void TestQueueUploadWorker::nothingIsLostUnderFaults_data()
{
    QTest::addColumn<int>("fault");
    // fromCall is the 0-based import call from which the fault applies, uploaded is how many files
    // succeed, and moved is how many end in saved. For example, "SOAP fault" from call 2 lets
    // rides 0 and 1 through and keeps rides 2 and 3 queued. "refused" moves all four into saved
    // although none were uploaded.
    QTest::addColumn<int>("fromCall");
    QTest::addColumn<int>("uploaded");
    QTest::addColumn<int>("moved");
    QTest::addColumn<QString>("error");
    using F = SimWebService::Fault;
    // %1 stands for the data folder, known only when the test runs; %2 for the file's name.
    QTest::newRow("refused") << int(F::Reject) << 0 << 0 << 4
                             << QStringLiteral(
                                    "Error uploading workout: the web service rejected "
                                    "%1/queued/alice/%2; it was not uploaded and is kept in "
                                    "\"%1/saved/alice\".");
    QTest::newRow("SOAP fault")
        << int(F::SoapFault) << 2 << 2 << 2
        << QStringLiteral("Error uploading workout: %1/queued/alice/%2 was not sent: the service "
                          "reported a failure: Simulated server failure. It stays queued and is "
                          "sent again next time.");
    QTest::newRow("connection closed")
        << int(F::CloseConnection) << 1 << 1 << 1
        << QStringLiteral("Error uploading workout: %1/queued/alice/%2 was not sent: the service "
                          "at %3 closed the connection before it answered. It stays queued and is "
                          "sent again next time.");
    QTest::newRow("answer too slow")
        << int(F::SlowAnswer) << 3 << 3 << 3
        << QStringLiteral("Error uploading workout: %1/queued/alice/%2 was not sent: the service "
                          "at %3 did not answer within 0.4 seconds. It stays queued and is sent "
                          "again next time.");
}

void TestQueueUploadWorker::nothingIsLostUnderFaults()
{
    QFETCH(int, fault);
    QFETCH(int, fromCall);
    QFETCH(int, uploaded);
    QFETCH(int, moved);
    QFETCH(QString, error);
    // The 1500 ms delay against a 400 ms answer timeout makes a slow answer time out; the message
    // states 400 ms as 0.4 seconds.
    m_service->setImportFault(SimWebService::Fault(fault), fromCall);
    m_service->setSlowDelay(1500);
    m_answerTimeoutMs = 400;

    QStringList names;
    for (int i = 0; i < 4; ++i) {
        names.append(QStringLiteral("ride%1.sdx").arg(i));
        QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/") + names.last()),
                          workoutBytes(names.last())));
    }
    const Run run = runWorker();
    QCOMPARE(run.uploaded, uploaded);
    QCOMPARE(run.total, 4);
    QStringList expected;
    // One error per file from index uploaded onward. In the "answer too slow" row only ride3
    // fails.
    for (int i = uploaded; i < 4; ++i)
        expected.append(error.arg(QDir::toNativeSeparators(m_dataFolder), names.at(i),
                                  m_service->hostAndPort()));
    QCOMPARE(run.errors(), expected);

    // Every file is in exactly one place, whole; what left "queued" was answered.
    int inSaved = 0;
    for (const QString &name : std::as_const(names)) {
        const QString queued = dataPath(QStringLiteral("queued/alice/") + name);
        const QString saved = dataPath(QStringLiteral("saved/alice/") + name);
        // Comparing the two exists() results with != requires the file in exactly one of the two
        // folders.
        QVERIFY(QFileInfo::exists(queued) != QFileInfo::exists(saved));
        QCOMPARE(readFile(QFileInfo::exists(queued) ? queued : saved), workoutBytes(name));
        inSaved += QFileInfo::exists(saved);
    }
    QCOMPARE(inSaved, moved);

    // The next run sends what was left.
    m_service->setImportFault(SimWebService::Fault::None);
    const Run next = runWorker();
    QCOMPARE(next.total, 4 - moved);
    QCOMPARE(next.uploaded, 4 - moved);
    QCOMPARE(QDir(dataPath(QStringLiteral("saved/alice"))).entryList(QDir::Files).size(), 4);
}

void TestQueueUploadWorker::cancelStopsBeforeTheNextFile()
{
    for (int i = 0; i < 5; ++i)
        QVERIFY(writeFile(dataPath(QStringLiteral("queued/alice/r%1.sdx").arg(i)), "r"));
    QVERIFY(writeFile(dataPath(QStringLiteral("queued/bob/b.sdx")), "b"));

    Run run;
    CQueueUploadWorker worker({}, settings());
    // Cancel from the worker's thread at the second file, as a click would between two files.
    connect(
        &worker, &CQueueUploadWorker::onUploadingProgress, &worker,
        [&worker](const QString &, int i, int) {
            if (i == 2)
                worker.cancel();
        },
        Qt::DirectConnection);
    // onUploadingFinished is still emitted after a cancel, which gives the counts checked below.
    connect(&worker, &CQueueUploadWorker::onUploadingFinished, this,
            [&](const QString &, int uploaded, int total) {
                run.uploaded = uploaded;
                run.total = total;
            });
    worker.start();
    while (!worker.wait(5))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // The second file, whose progress triggered the cancel, is still sent; the other three stay
    // queued. total 5 and bob's untouched file show that bob's folder was never reached.
    QCOMPARE(run.uploaded, 2);
    QCOMPARE(run.total, 5);
    QCOMPARE(QDir(dataPath(QStringLiteral("queued/alice"))).entryList(QDir::Files).size(), 3);
    QVERIFY(QFileInfo::exists(dataPath(QStringLiteral("queued/bob/b.sdx"))));
}

void TestQueueUploadWorker::filesEachDestination()
{
    QSettings settings;
    // Both AXO program paths lead to /bin/true, which exits at once, so starting either program
    // cannot hang the test.
    settings.setValue(QStringLiteral("AppPaths/AxoDesk.exe"), QStringLiteral("/bin/true"));
    settings.setValue(QStringLiteral("AppPaths/AXO4.exe"), QStringLiteral("/bin/true"));
    FakeAxoReceiver axo3(2);
    FakeAxoReceiver axo4(3);
    QVERIFY(axo3.start());
    QVERIFY(axo4.start());

    QStringList log;
    // The file names give each destination's role. Destination 7 stands for one the worker does
    // not know, and null bytes make the write fail.
    const QList<CLogbridgeWorkout *> workouts = {
        new FakeWorkout(QStringLiteral("alice"), 0, QStringLiteral("disk.sdx"), "disk", &log),
        new FakeWorkout(QStringLiteral("alice"), 1, QStringLiteral("web.sdx"), "web", &log),
        new FakeWorkout(QStringLiteral("alice"), 2, QStringLiteral("axo3.srm"), "axo3", &log),
        new FakeWorkout(QStringLiteral("alice"), 3, QStringLiteral("axo4.sdx"), "axo4", &log),
        new FakeWorkout(QStringLiteral("alice"), 7, QStringLiteral("other.sdx"), "?", &log),
        new FakeWorkout(QStringLiteral("../evil"), 1, QStringLiteral("evil.sdx"), "evil", &log),
        new FakeWorkout(QStringLiteral("alice"), 0, QStringLiteral("broken.sdx"), QByteArray(),
                        &log),
    };
    QList<CLogbridgeWorkout *> unfiled;
    const Run run = runWorker(workouts, &unfiled);

    // Filed from the last to the first, each with the program version, and freed after
    // filing; the unknown destination and the one that could not be written come back.
    const QString v = QStringLiteral(" 3.0.93.14");
    // The unknown destination is never written. The failed write is never freed, because both come
    // back to the caller.
    QCOMPARE(log, QStringList(
                      {QStringLiteral("write broken.sdx") + v, QStringLiteral("write evil.sdx") + v,
                       QStringLiteral("deleted evil.sdx"), QStringLiteral("write axo4.sdx") + v,
                       QStringLiteral("deleted axo4.sdx"), QStringLiteral("write axo3.srm") + v,
                       QStringLiteral("deleted axo3.srm"), QStringLiteral("write web.sdx") + v,
                       QStringLiteral("deleted web.sdx"), QStringLiteral("write disk.sdx") + v,
                       QStringLiteral("deleted disk.sdx")}));
    // The returned workouts keep their order from the input list, although filing ran from last to
    // first.
    QCOMPARE(unfiled, QList<CLogbridgeWorkout *>({workouts.at(4), workouts.at(6)}));
    qDeleteAll(unfiled);

    QCOMPARE(readFile(dataPath(QStringLiteral("saved/alice/disk.sdx"))), QByteArray("disk"));
    QCOMPARE(readFile(dataPath(QStringLiteral("saved/alice/axo3.srm"))), QByteArray("axo3"));
    QCOMPARE(readFile(dataPath(QStringLiteral("saved/alice/axo4.sdx"))), QByteArray("axo4"));
    // The web workout went through "queued" and was uploaded in the same run.
    QCOMPARE(readFile(dataPath(QStringLiteral("saved/alice/web.sdx"))), QByteArray("web"));
    QCOMPARE(m_service->uploads().size(), 1);
    QCOMPARE(m_service->uploads().first().inflated, QByteArray("web"));
    QCOMPARE(run.uploaded, 1);

    // The odd athlete name stays a folder inside "queued"; it has no account, so it waits.
    const QString evilFolder = SafeFolderName::forName(QStringLiteral("../evil"));
    QCOMPARE(readFile(dataPath(QStringLiteral("queued/%1/evil.sdx").arg(evilFolder))),
             QByteArray("evil"));
    QVERIFY(!QFileInfo::exists(dataPath(QStringLiteral("evil"))));
    QVERIFY(!QFileInfo::exists(m_root->filePath(QStringLiteral("Velantro/evil"))));
    // The web ride and evil's ride are both counted, though only the web ride is sent.
    QCOMPARE(run.total, 2);

    const QStringList errors = run.errors();
    QCOMPARE(errors.size(), 2);
    // The saving error comes before the unknown-username error, because filing finishes before the
    // upload pass starts.
    QVERIFY2(errors.at(0).startsWith(QLatin1String("Error saving workout of alice: cannot write "
                                                   "into ")),
             qPrintable(errors.at(0)));
    QVERIFY2(
        errors.at(1).startsWith(QStringLiteral("Error: unknown username <%1>:").arg(evilFolder)),
        qPrintable(errors.at(1)));

    // The progress dialog came up before the filing and its hand-offs.
    QCOMPARE(run.events.first(),
             Event({QStringLiteral("uploading"), QStringLiteral("Saving workouts...")}));

    // Each AXO edition got the private copy of its own file.
    QTRY_COMPARE(axo3.texts().size(), 1);
    QTRY_COMPARE(axo4.texts().size(), 1);
    const QDir copies(AxoDelivery::copyFolder());
    // Each text is the native path of the copy in AxoDelivery::copyFolder, which lies under the
    // runtime folder set in initTestCase.
    QCOMPARE(axo3.texts().first(),
             QDir::toNativeSeparators(copies.filePath(QStringLiteral("axo3.srm"))).toLocal8Bit());
    QCOMPARE(axo4.texts().first(),
             QDir::toNativeSeparators(copies.filePath(QStringLiteral("axo4.sdx"))).toLocal8Bit());
}

void TestQueueUploadWorker::filesRealWorkoutAndUploadsIt()
{
    // An account whose name is no folder name uploads from its mapped folder.
    QVERIFY(m_database->setUser(QStringLiteral("a/b"), QStringLiteral("pw-ab")));
    m_service->addAccount(QStringLiteral("a/b"), QStringLiteral("pw-ab"));

    auto *workout = new CLogbridgeSdxWorkout(false);
    workout->setAthleteName(QStringLiteral("a/b"));
    workout->setSaveDestination(SaveDestination::Web);
    workout->setTime(QDateTime(QDate(2012, 5, 1), QTime(7, 30)));
    workout->setSportType(QStringLiteral("Bike"));
    workout->setComment(QStringLiteral("Morning ride"));
    const Run run = runWorker({workout});

    QVERIFY2(run.errors().isEmpty(), qPrintable(run.errors().join(QLatin1Char('\n'))));
    QCOMPARE(run.uploaded, 1);
    const QDir saved(
        dataPath(QStringLiteral("saved/") + SafeFolderName::forName(QStringLiteral("a/b"))));
    const QStringList files = saved.entryList({QStringLiteral("*.sdx")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QList<SimWebService::Upload> uploads = m_service->uploads();
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().user, QStringLiteral("a/b"));
    // The uploaded bytes must equal the file kept in saved, and they must hold the comment set on
    // the workout.
    QCOMPARE(uploads.first().inflated, readFile(saved.filePath(files.first())));
    QVERIFY(uploads.first().inflated.contains("Morning ride"));
}

void TestQueueUploadWorker::folderSavesWriteNewFiles_data()
{
    // marker is a byte string each format's output must contain.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("marker");
    QTest::newRow("fit") << "fit" << QByteArray(".FIT");
    QTest::newRow("tcx") << "tcx" << QByteArray("TrainingCenterDatabase");
    QTest::newRow("gpx") << "gpx" << QByteArray("<gpx ");
    QTest::newRow("csv") << "csv" << QByteArray("time (s),power (W)");
}

void TestQueueUploadWorker::folderSavesWriteNewFiles()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, marker);
    m_exportFormat = format;
    const QDateTime start(QDate(2024, 6, 2), QTime(9, 15, 30));
    // The stamp reads "2024-06-02_09-15-30", so the first save would want
    // "2024-06-02_09-15-30.fit" for the fit row.
    const QString stamp = start.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QDir exports(m_exportFolder);
    // A file of someone else's under the name the first save wants stays as it is.
    QVERIFY(writeFile(exports.filePath(stamp + QLatin1Char('.') + format), "someone else's"));

    const Run run = runWorker(
        {folderSave(QStringLiteral("alice"), start), folderSave(QStringLiteral("bob"), start)});
    QVERIFY2(run.errors().isEmpty(), qPrintable(run.errors().join(QLatin1Char('\n'))));
    QCOMPARE(readFile(exports.filePath(stamp + QLatin1Char('.') + format)),
             QByteArray("someone else's"));
    // The taken name forces alice's save to _2 and bob's to _3.
    for (const QString &name : {QStringLiteral("_2."), QStringLiteral("_3.")}) {
        const QByteArray bytes = readFile(exports.filePath(stamp + name + format));
        QVERIFY2(bytes.contains(marker), qPrintable(stamp + name + format));
    }
    // Exactly three files: the other file untouched and one new file per save.
    QCOMPARE(exports.entryList(QDir::Files).size(), 3);
    // Folder saves file under no account and are not uploaded.
    QVERIFY(QDir(dataPath(QStringLiteral("saved"))).isEmpty());
    QVERIFY(QDir(dataPath(QStringLiteral("queued"))).isEmpty());
    QCOMPARE(m_service->uploads().size(), 0);
}

void TestQueueUploadWorker::folderSaveFailuresKeepTheWorkout_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("withRide");
    QTest::addColumn<QString>("reason");
    // folder is relative to the root, and an empty one means no export folder is set. withRide
    // false files a FakeWorkout, whose record has no samples, with the Folder destination.
    QTest::newRow("unknown format") << "exports"
                                    << "pdf" << true << "unknown format pdf";
    QTest::newRow("no folder set") << ""
                                   << "fit" << true << "no folder is set";
    QTest::newRow("folder is a file") << "taken"
                                      << "fit" << true << "cannot create a file in";
    QTest::newRow("record without samples") << "exports"
                                            << "gpx" << false << "no samples";
}

void TestQueueUploadWorker::folderSaveFailuresKeepTheWorkout()
{
    QFETCH(QString, folder);
    QFETCH(QString, format);
    QFETCH(bool, withRide);
    QFETCH(QString, reason);
    // Written in every row, so "taken" is a file for the row that uses it as the folder.
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("taken")), "a file"));
    m_exportFolder = folder.isEmpty() ? QString() : m_root->filePath(folder);
    m_exportFormat = format;
    QStringList log;
    // The cast gives both branches of the conditional the common base type.
    CLogbridgeWorkout *workout =
        withRide ? static_cast<CLogbridgeWorkout *>(
                       folderSave(QStringLiteral("alice"), QDateTime::currentDateTime()))
                 : new FakeWorkout(QStringLiteral("alice"), SaveDestination::Folder,
                                   QStringLiteral("fake.sdx"), "fake", &log);
    QList<CLogbridgeWorkout *> unfiled;
    const Run run = runWorker({workout}, &unfiled);
    // A workout that cannot be saved comes back to the caller, who must delete it.
    QCOMPARE(unfiled, QList<CLogbridgeWorkout *>({workout}));
    qDeleteAll(unfiled);
    QCOMPARE(run.errors().size(), 1);
    QVERIFY2(run.errors().first().startsWith(QLatin1String("Error saving workout of alice: ")) &&
                 run.errors().first().contains(reason),
             qPrintable(run.errors().first()));
    // A failed save leaves no file in the export folder, whether or not that folder was created.
    QVERIFY(!QDir(m_root->filePath(QStringLiteral("exports"))).exists() ||
            QDir(m_root->filePath(QStringLiteral("exports"))).isEmpty());
}

QTEST_GUILESS_MAIN(TestQueueUploadWorker)
#include "tst_queueuploadworker.moc"
