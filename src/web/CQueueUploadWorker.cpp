// The background run that files the workouts being saved and uploads the queued ones.
#include "CQueueUploadWorker.h"
#include "ProgramIdentity.h"

#include "AccountDirectory.h"
#include "CLogbridgeWorkout.h"
#include "QueueFolders.h"
#include "SafeFolderName.h"
#include "SaveDestination.h"
#include "VlWebService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <zlib.h>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcUpload, "logbridge.upload", QtInfoMsg)

namespace {

// The fixed gzip header: magic, deflate, no flags, no time, best compression, system 0B.
const char GzipHeader[] = {'\x1f', '\x8b', '\x08', '\x00', '\x00',
                           '\x00', '\x00', '\x00', '\x02', '\x0b'};

// Raw deflate data of bytes at level 9, as a zlib stream carries it between its 2-byte
// header and its Adler-32 trailer; appended to out.
bool deflateRaw(const QByteArray &bytes, QByteArray &out)
{
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    const int start = out.size();
    out.resize(start + int(deflateBound(&stream, uLong(bytes.size()))));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data() + start);
    stream.avail_out = uInt(out.size() - start);
    const int result = deflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return false;
    out.resize(start + int(produced));
    return true;
}

void appendLittleEndian32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

CQueueUploadWorker::CQueueUploadWorker(const QList<CLogbridgeWorkout *> &workouts,
                                       const Settings &settings, QObject *parent)
    : QThread(parent)
    , m_workouts(workouts)
    , m_settings(settings)
{
}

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
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // deflate() takes its input length as a 32-bit count.
    if (bytes.isEmpty() || file.error() != QFileDevice::NoError ||
        quint64(bytes.size()) > std::numeric_limits<uInt>::max())
        return QString();

    QByteArray packed(GzipHeader, sizeof(GzipHeader));
    if (!deflateRaw(bytes, packed))
        return QString();
    const uLong crc = crc32(crc32(0L, Z_NULL, 0),
                            reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
    appendLittleEndian32(packed, quint32(crc));
    appendLittleEndian32(packed, quint32(quint64(bytes.size()) & 0xffffffffu));
    data = packed;
    return QString();
}

int CQueueUploadWorker::pauseFor(int fileCount)
{
    if (fileCount < 1)
        return 0;
    return int(std::pow(std::log10(double(fileCount)), 1.5));
}

void CQueueUploadWorker::run()
{
    m_cancelled.store(false);
    m_filingErrors.clear();
    m_total = 0;
    m_uploaded = 0;

    fileWorkouts();

    if (QueueFolders::hasQueuedFiles(m_settings.dataFolder)) {
        uploadQueue();
    } else {
        for (const QString &error : std::as_const(m_filingErrors))
            emit onUploadError(error);
    }
    emit onUploadingFinished(QString(), m_uploaded, m_total);
}

void CQueueUploadWorker::fileWorkouts()
{
    QStringList axo3;
    QStringList axo4;
    for (int i = m_workouts.size() - 1; i >= 0; --i) {
        CLogbridgeWorkout *workout = m_workouts.at(i);
        const int destination = workout->saveDestination();
        if (destination < SaveDestination::Disk || destination > SaveDestination::Axo4)
            continue;
        // A workout that could not be written stays with the worker rather than being lost.
        if (!fileWorkout(workout, axo3, axo4))
            continue;
        delete workout;
        m_workouts.removeAt(i);
    }
    if (!axo3.isEmpty())
        handOffToAxo(axo3, SaveDestination::Axo3);
    if (!axo4.isEmpty())
        handOffToAxo(axo4, SaveDestination::Axo4);
}

bool CQueueUploadWorker::fileWorkout(CLogbridgeWorkout *workout, QStringList &axo3,
                                     QStringList &axo4)
{
    const int destination = workout->saveDestination();
    const QString base = destination == SaveDestination::Web ? QueueFolders::queuedName()
                                                             : QueueFolders::savedName();
    const QString athlete = workout->getAthleteName();
    const QDir folder(QDir(m_settings.dataFolder)
                          .filePath(base + QLatin1Char('/') + SafeFolderName::forName(athlete)));
    if (!folder.exists() && !folder.mkpath(QStringLiteral("."))) {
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
    if (destination == SaveDestination::Axo3)
        axo3.append(QDir::toNativeSeparators(path));
    else if (destination == SaveDestination::Axo4)
        axo4.append(QDir::toNativeSeparators(path));
    return true;
}

QList<CLogbridgeWorkout *> CQueueUploadWorker::takeUnfiledWorkouts()
{
    if (isRunning())
        return {};
    QList<CLogbridgeWorkout *> unfiled;
    unfiled.swap(m_workouts);
    return unfiled;
}

void CQueueUploadWorker::handOffToAxo(const QStringList &paths, int edition)
{
    AxoDelivery(m_settings.axoTiming).handOffToAxo(paths, edition);
}

void CQueueUploadWorker::uploadQueue()
{
    emit onUploading(tr("Searching for files to upload..."));
    for (const QString &error : std::as_const(m_filingErrors))
        emit onUploadError(error);

    const QDir queued(QDir(m_settings.dataFolder).filePath(QueueFolders::queuedName()));
    const QFileInfoList folders =
        queued.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &folder : folders) {
        if (isCancelled())
            break;
        if (!m_settings.onlyAccount.isEmpty() &&
            folder.fileName() != SafeFolderName::forName(m_settings.onlyAccount))
            continue;
        const QStringList files = QueueFolders::workoutFiles(folder.absoluteFilePath());
        m_total += files.size();
        if (!files.isEmpty())
            uploadForUser(folder.fileName(), files);
    }
}

bool CQueueUploadWorker::uploadForUser(const QString &folderName, const QStringList &files)
{
    VlWebService::VlWebService service(m_settings.serviceHost);
    service.setAnswerTimeout(m_settings.answerTimeoutMs);

    const QDir data(m_settings.dataFolder);
    if (!data.mkpath(QueueFolders::savedName() + QLatin1Char('/') + folderName))
        return false;

    QList<AccountDirectory::Account> accounts;
    {
        const AccountDirectory directory(data.filePath(QStringLiteral("application.dat")));
        if (!directory.readAccounts(accounts)) {
            emit onUploadError(tr("Error: cannot read the accounts"));
            return false;
        }
    }
    const AccountDirectory::Account *account =
        AccountDirectory::accountForFolder(accounts, folderName);
    if (!account) {
        emit onUploadError(tr("Error: unknown username <%1>").arg(folderName));
        return false;
    }
    const QString userName = account->userName;
    const QString password = account->password;
    if (password.isEmpty()) {
        emit onUploadError(tr("Error: invalid username or password <%1>").arg(userName));
        return false;
    }

    emit onUploadingProgress(tr("Logging in %1").arg(folderName), 0, 0);
    if (service.AuthenticateAccount(userName, password).isEmpty()) {
        emit onUploadError(tr("Error: %1").arg(service.lastError()));
        return false;
    }

    const int count = files.size();
    const int pause = pauseFor(count);
    for (int i = 0; i < count && !isCancelled(); ++i) {
        const QString &path = files.at(i);
        QThread::msleep(pause);
        emit onUploadingProgress(tr("Uploading workouts for %1").arg(folderName), i + 1, count);
        QByteArray packed;
        const QString hash = packFile(path, packed);
        if (packed.isEmpty()) {
            qCDebug(lcUpload) << "Skipping unreadable or empty file" << path;
            continue;
        }
        switch (service.ImportFileForUserV4(userName, password, packed, hash)) {
        case 0:
            ++m_uploaded;
            moveToSaved(path);
            break;
        case 1:
            emit onUploadError(tr("Error uploading workout: %1 %2").arg(path, service.lastError()));
            moveToSaved(path);
            break;
        default:
            emit onUploadError(tr("Error uploading workout: %1").arg(service.lastError()));
            break;
        }
    }
    return true;
}

bool CQueueUploadWorker::moveToSaved(const QString &path)
{
    const QString destination = QueueFolders::savedPathFor(m_settings.dataFolder, path);
    if (destination.isEmpty()) {
        qCWarning(lcUpload) << "Not moving" << path << "which is outside the queued folder";
        return false;
    }
    QDir().mkpath(QFileInfo(destination).absolutePath());
    if (QFileInfo::exists(destination))
        QFile::remove(destination);
    if (!QFile::rename(path, destination)) {
        // The file stays queued: sent again next run rather than lost.
        emit onUploadError(tr("Error moving uploaded workout %1 to %2").arg(path, destination));
        return false;
    }
    return true;
}
