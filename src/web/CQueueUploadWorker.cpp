// The background run that files the workouts being saved and uploads the queued ones.
#include "CQueueUploadWorker.h"

#include "AccountDirectory.h"
#include "CLogbridgeWorkout.h"
#include "Gzip.h"
#include "ProgramIdentity.h"
#include "QueueFolders.h"
#include "SafeFolderName.h"
#include "SaveDestination.h"
#include "SavedFileSlot.h"
#include "VlWebService.h"
#include "WorkoutFolderExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcUpload, "logbridge.upload", QtInfoMsg)

CQueueUploadWorker::CQueueUploadWorker(const QList<CLogbridgeWorkout *> &workouts,
                                       const Settings &settings, QObject *parent)
    : QThread(parent)
    , m_workouts(workouts)
    , m_settings(settings)
{
}

// Cancels first so a running pass stops at its next account folder or file. It then waits before
// freeing, because the thread still reads and removes entries of m_workouts while it runs.
// Whatever takeUnfiledWorkouts() did not take is freed here.
CQueueUploadWorker::~CQueueUploadWorker()
{
    cancel();
    wait();
    qDeleteAll(m_workouts);
}

QString CQueueUploadWorker::programVersion()
{
    return ProgramIdentity::version();
}

void CQueueUploadWorker::cancel()
{
    m_cancelled.store(true);
}

QString CQueueUploadWorker::packFile(const QString &path, QByteArray &data)
{
    data.clear();
    QFile file(path);
    // An unreadable or zero-length file leaves data empty, which uploadForUser takes as the sign
    // to skip the file and leave it queued.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return QString();
    QBuffer packed(&data);
    packed.open(QIODevice::WriteOnly);
    QString error;
    // On a failed deflate the partial output is dropped, so a half-packed file is never sent; the
    // file then counts like an unreadable one.
    if (!Gzip::deflate(file, packed, &error)) {
        qCWarning(lcUpload) << "Cannot pack" << path << ":" << error;
        data.clear();
    }
    // The hash text sent with each upload is empty whatever happened above.
    return QString();
}

int CQueueUploadWorker::pauseFor(int fileCount)
{
    if (fileCount < 1)
        return 0;
    // The logarithm is raised to the power before the cast truncates. For example, 1 file gives
    // log10 1 = 0 and so 0 ms, 10 files give 1 ms, 100 files give 2^1.5 ≈ 2.83 and so 2 ms, and
    // 1000 files give 3^1.5 ≈ 5.2 and so 5 ms.
    return int(std::pow(std::log10(double(fileCount)), 1.5));
}

void CQueueUploadWorker::run()
{
    // Every counter and list is reset when the run starts, so the after-run getters report this
    // run alone.
    m_cancelled.store(false);
    m_filingErrors.clear();
    m_accountsWithoutPassword.clear();
    m_total = 0;
    m_uploaded = 0;

    // The dialog (and its Cancel) is up before the filing, whose AXO hand-off may wait long.
    if (!m_workouts.isEmpty())
        emit onUploading(tr("Saving workouts..."));
    fileWorkouts();

    // Filing errors are reported exactly once. uploadQueue() emits them itself after its searching
    // text, so they are emitted here only when nothing is queued.
    if (QueueFolders::hasQueuedFiles(m_settings.dataFolder)) {
        uploadQueue();
    } else {
        for (const QString &error : std::as_const(m_filingErrors))
            emit onUploadError(error);
    }
    // Sent on every path, a cancelled run included, with the files answered with success and the
    // files counted for sending.
    emit onUploadingFinished(QString(), m_uploaded, m_total);
}

void CQueueUploadWorker::fileWorkouts()
{
    QStringList axo3;
    QStringList axo4;
    // Walking from the end lets removeAt(i) drop a filed workout without shifting the entries
    // still to be visited.
    for (int i = m_workouts.size() - 1; i >= 0; --i) {
        CLogbridgeWorkout *workout = m_workouts.at(i);
        const int destination = workout->saveDestination();
        // A destination outside the Disk..Folder range is neither filed nor freed. It stays in
        // m_workouts for takeUnfiledWorkouts() or the destructor.
        if (destination < SaveDestination::Disk || destination > SaveDestination::Folder)
            continue;
        // A workout that could not be written stays with the worker rather than being lost.
        if (!fileWorkout(workout, axo3, axo4))
            continue;
        delete workout;
        m_workouts.removeAt(i);
    }
    // The AXO hand-offs come after every workout is written, one batch per edition, so each AXO
    // application gets all its files in one call.
    if (!axo3.isEmpty())
        handOffToAxo(axo3, SaveDestination::Axo3);
    if (!axo4.isEmpty())
        handOffToAxo(axo4, SaveDestination::Axo4);
}

bool CQueueUploadWorker::fileWorkout(CLogbridgeWorkout *workout, QStringList &axo3,
                                     QStringList &axo4)
{
    const int destination = workout->saveDestination();
    if (destination == SaveDestination::Folder)
        return exportWorkout(workout);
    // Web saves go to the queued tree, where the upload pass of this same run finds them; Disk and
    // AXO saves go straight to saved.
    const QString base = destination == SaveDestination::Web ? QueueFolders::queuedName()
                                                             : QueueFolders::savedName();
    const QString athlete = workout->getAthleteName();
    const QString accountFolder = SafeFolderName::forName(athlete);
    const QDir folder(
        QDir(m_settings.dataFolder).filePath(base + QLatin1Char('/') + accountFolder));
    // The folder is made before writing, so a missing folder gives its own message apart from a
    // failed write. Both leave the workout unfiled and add one error.
    if (!QueueFolders::makeFolder(m_settings.dataFolder, base, accountFolder)) {
        m_filingErrors.append(tr("Error saving workout of %1: cannot create %2")
                                  .arg(athlete, QDir::toNativeSeparators(folder.absolutePath())));
        return false;
    }
    QString path;
    if (!workout->queueWorkout(folder, path, programVersion())) {
        m_filingErrors.append(tr("Error saving workout of %1: cannot write into %2")
                                  .arg(athlete, QDir::toNativeSeparators(folder.absolutePath())));
        return false;
    }
    qCDebug(lcUpload) << "Filed" << path;
    // Only AXO saves are remembered, in native form, for the hand-off; a Disk or Web save needs
    // nothing more once written.
    if (destination == SaveDestination::Axo3)
        axo3.append(QDir::toNativeSeparators(path));
    else if (destination == SaveDestination::Axo4)
        axo4.append(QDir::toNativeSeparators(path));
    return true;
}

bool CQueueUploadWorker::exportWorkout(CLogbridgeWorkout *workout)
{
    const QString athlete = workout->getAthleteName();
    const auto *record = dynamic_cast<const CLogbridgeSdxWorkout *>(workout);
    QString error;
    QString path;
    // Only a workout of the SDX type that holds samples can be exported. The first error that
    // applies is the one kept.
    if (!record || !record->workout())
        error = tr("it holds no samples to write");
    else if (m_settings.exportFolder.isEmpty())
        error = tr("no folder is set for Folder saves in Options");
    else
        WorkoutFolderExport::save(*record->workout(), QDir(m_settings.exportFolder),
                                  m_settings.exportFormat, path, error);
    // Success is judged by whether save() filled in a path, not by the error text.
    if (path.isEmpty()) {
        m_filingErrors.append(tr("Error saving workout of %1: %2").arg(athlete, error));
        return false;
    }
    qCDebug(lcUpload) << "Exported" << path;
    return true;
}

QList<CLogbridgeWorkout *> CQueueUploadWorker::takeUnfiledWorkouts()
{
    // Returns nothing while the thread runs, since the run still removes entries from the list.
    // Afterwards the swap leaves m_workouts empty, so the destructor does not free what the caller
    // now owns.
    if (isRunning())
        return {};
    QList<CLogbridgeWorkout *> unfiled;
    unfiled.swap(m_workouts);
    return unfiled;
}

void CQueueUploadWorker::handOffToAxo(const QStringList &paths, int edition)
{
    // An index and count of 0 mark a step with no measurable progress; only the text says what is
    // happening.
    emit onUploadingProgress(tr("Handing %n workout(s) to AXO...", nullptr, paths.size()), 0, 0);
    // The hand-off polls the cancel flag through this callback, so cancel() can end a long wait
    // for the AXO application.
    AxoDelivery(m_settings.axoTiming).handOffToAxo(paths, edition, [this] {
        return isCancelled();
    });
}

void CQueueUploadWorker::uploadQueue()
{
    emit onUploading(tr("Searching for files to upload..."));
    // Filing errors go out after the searching text and before any upload error, in the order the
    // run met them.
    for (const QString &error : std::as_const(m_filingErrors))
        emit onUploadError(error);

    const QDir data(m_settings.dataFolder);
    QList<AccountDirectory::Account> accounts;
    {
        // Read here only to hold back accounts without a password. When nothing is read, no folder
        // is held back here, and uploadForUser reads the directory again and reports its own
        // failure.
        const AccountDirectory directory(data.filePath(QStringLiteral("application.dat")));
        directory.readAccounts(accounts);
    }
    const QDir queued(data.filePath(QueueFolders::queuedName()));
    const QFileInfoList folders =
        queued.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &folder : folders) {
        if (isCancelled())
            break;
        // The filter compares folder names, so onlyAccount is put through the same SafeFolderName
        // mapping that named the folder.
        if (!m_settings.onlyAccount.isEmpty() &&
            folder.fileName() != SafeFolderName::forName(m_settings.onlyAccount))
            continue;
        const QStringList files = QueueFolders::workoutFiles(folder.absoluteFilePath());
        if (files.isEmpty())
            continue;
        // An account without a password cannot log in: its files wait, untried and uncounted,
        // until the user gives it one.
        const AccountDirectory::Account *account =
            AccountDirectory::accountForFolder(accounts, folder.fileName());
        // A folder with no matching account is not held back here; uploadForUser reports it as an
        // unknown username.
        if (account && account->password.isEmpty()) {
            m_accountsWithoutPassword.append(account->userName);
            continue;
        }
        // Files are counted before the login, so those of a folder whose login fails count in the
        // total but not as uploaded. For example, 3 files refused at login give 0 of 3.
        m_total += files.size();
        uploadForUser(folder.fileName(), files);
    }
}

bool CQueueUploadWorker::uploadForUser(const QString &folderName, const QStringList &files)
{
    // Each account gets its own client, created in the worker's thread; this matters because the
    // client refuses calls from any thread but its own.
    VlWebService::VlWebService service(m_settings.serviceHost);
    service.setAnswerTimeout(m_settings.answerTimeoutMs);

    const QDir data(m_settings.dataFolder);
    // The saved folder is made before logging in, since every answered file is moved there;
    // without it nothing is sent at all.
    if (!QueueFolders::makeFolder(m_settings.dataFolder, QueueFolders::savedName(), folderName)) {
        emit onUploadError(
            tr("Error: the workouts of %1 stay queued: the folder %2 for uploaded workouts "
               "cannot be created.")
                .arg(folderName, QDir::toNativeSeparators(data.filePath(
                                     QueueFolders::savedName() + QLatin1Char('/') + folderName))));
        return false;
    }

    QList<AccountDirectory::Account> accounts;
    {
        const AccountDirectory directory(data.filePath(QStringLiteral("application.dat")));
        // The accounts are read again because this method can also be called on its own. A read
        // failure leaves all of the folder's files queued.
        if (!directory.readAccounts(accounts)) {
            emit onUploadError(tr("Error: the workouts of %1 stay queued: the accounts cannot be "
                                  "read from the application database.")
                                   .arg(folderName));
            return false;
        }
    }
    const AccountDirectory::Account *account =
        AccountDirectory::accountForFolder(accounts, folderName);
    if (!account) {
        emit onUploadError(tr("Error: unknown username <%1>: the workouts in this queued folder "
                              "belong to no account. Add the account under Edit Login Accounts "
                              "to upload them.")
                               .arg(folderName));
        return false;
    }
    const QString userName = account->userName;
    const QString password = account->password;
    if (password.isEmpty()) {
        emit onUploadError(tr("Error: invalid username or password <%1>: the account has no "
                              "password. Add its password under Edit Login Accounts to upload "
                              "its workouts.")
                               .arg(userName));
        return false;
    }

    emit onUploadingProgress(tr("Logging in %1").arg(folderName), 0, 0);
    reached(UploadPassObserver::Step::BeforeLogin,
            data.filePath(QueueFolders::queuedName() + QLatin1Char('/') + folderName));
    // An empty result with no description means the service answered but without a value, which is
    // taken as a refused user name or password. A description means a transport or SOAP failure.
    if (service.AuthenticateAccount(userName, password).isEmpty()) {
        const QString reason = service.lastErrorDescription();
        if (reason.isEmpty())
            emit onUploadError(tr("Error: cannot log in as %1: the web service did not accept "
                                  "the user name or password. Correct the password under Edit "
                                  "Login Accounts; the workouts stay queued.")
                                   .arg(userName));
        else
            emit onUploadError(tr("Error: cannot log in as %1: %2. The workouts stay queued and "
                                  "are sent next time.")
                                   .arg(userName, reason));
        return false;
    }

    const int count = files.size();
    const int pause = pauseFor(count);
    // The cancel flag is checked before each file, so a cancelled run leaves the remaining files
    // queued for next time.
    for (int i = 0; i < count && !isCancelled(); ++i) {
        const QString &path = files.at(i);
        // The pause comes before every file, the first one included.
        QThread::msleep(pause);
        emit onUploadingProgress(tr("Uploading workouts for %1").arg(folderName), i + 1, count);
        QByteArray packed;
        const QString hash = packFile(path, packed);
        // An empty or unreadable file is skipped without a message to the user; it stays queued
        // and is not counted as uploaded.
        if (packed.isEmpty()) {
            qCDebug(lcUpload) << "Skipping unreadable or empty file" << path;
            continue;
        }
        reached(UploadPassObserver::Step::BeforeRequest, path);
        const int answer = service.ImportFileForUserV4(userName, password, packed, hash);
        reached(UploadPassObserver::Step::AnswerReceived, path);
        // 0 is success and 1 a rejection by the service. Both move the file to saved so that it is
        // not sent again, but only 0 counts as uploaded. Any other answer, -1 for any fault,
        // leaves the file queued. For example, 3 files answered 0, 1 and -1 raise the count by 1,
        // move two files and leave one queued.
        switch (answer) {
        case 0:
            ++m_uploaded;
            moveToSaved(path);
            break;
        case 1: {
            const QString reason = service.lastErrorDescription();
            const QString kept = QDir::toNativeSeparators(
                data.filePath(QueueFolders::savedName() + QLatin1Char('/') + folderName));
            emit onUploadError(
                (reason.isEmpty() ? tr("Error uploading workout: the web service rejected %1; it "
                                       "was not uploaded and is kept in \"%2\".")
                                        .arg(path, kept)
                                  : tr("Error uploading workout: the web service rejected %1 (%3); "
                                       "it was not uploaded and is kept in \"%2\".")
                                        .arg(path, kept, reason)));
            moveToSaved(path);
            break;
        }
        default:
            emit onUploadError(tr("Error uploading workout: %1 was not sent: %2. It stays queued "
                                  "and is sent again next time.")
                                   .arg(path, service.lastErrorDescription()));
            break;
        }
    }
    // True once the login succeeded, whatever became of the single files.
    return true;
}

bool CQueueUploadWorker::moveToSaved(const QString &path)
{
    // An empty destination means the path lies outside the queued tree; the file is then left
    // where it is.
    const QString destination = QueueFolders::savedPathFor(m_settings.dataFolder, path);
    if (destination.isEmpty()) {
        qCWarning(lcUpload) << "Not moving" << path << "which is outside the queued folder";
        return false;
    }
    const QString folder = QFileInfo(destination).absolutePath();
    // The folder is made from the destination's parent name, so the move does not rely on
    // uploadForUser having made it.
    if (!QueueFolders::makeFolder(m_settings.dataFolder, QueueFolders::savedName(),
                                  QFileInfo(folder).fileName())) {
        emit onUploadError(tr("Error: the uploaded workout %1 stays in the queue: the folder %2 "
                              "cannot be created. It may be sent again next time.")
                               .arg(path, QDir::toNativeSeparators(folder)));
        return false;
    }
    const SavedFileSlot slot = SavedFileSlot::find(path, destination);
    // Reported before either branch below changes anything on disk.
    reached(UploadPassObserver::Step::BeforeMove, path);
    if (slot.identicalCopyExists) {
        // The same bytes are kept already: the queued copy has nothing more to give.
        if (!QFile::remove(path))
            qCWarning(lcUpload) << "Cannot remove the uploaded file" << path;
        reached(UploadPassObserver::Step::AfterMove, path);
        return true;
    }
    // A file of that name that differs (a Disk save of the same ride, say) is never replaced.
    if (slot.path.isEmpty() || !QFile::rename(path, slot.path)) {
        // The file stays queued: sent again next run rather than lost.
        emit onUploadError(tr("Error: the uploaded workout %1 stays in the queue: it cannot be "
                              "moved into %2. It may be sent again next time.")
                               .arg(path, QDir::toNativeSeparators(folder)));
        return false;
    }
    // AfterMove follows only a successful rename; a failed one has already returned above.
    reached(UploadPassObserver::Step::AfterMove, path);
    return true;
}
