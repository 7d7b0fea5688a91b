// File work on the watch's drive.
#include "DriveFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// Three failed pieces end a write; resetOnSuccess decides whether they must come in a row or may
// be spread over the whole write.
constexpr int MaximumFailures = 3;

bool syncPath(const QString &path, int flags)
{
    // O_CLOEXEC keeps the descriptor out of any child process started meanwhile. The descriptor is
    // closed even when fsync fails, and success needs both calls to succeed.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// Empties path depth first. Only at the top level is folderDone told, before each real sub-folder,
// how many are finished so far, and finished grows once that folder is gone. Symbolic links to
// folders take the file branch, so they are unlinked and never entered. Stops at the first entry
// that cannot be removed, leaving the rest in place.
bool removeEntries(const QString &path, int *finished, int count,
                   const std::function<void(int, int)> &folderDone, bool top)
{
    QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            if (top && folderDone)
                folderDone(*finished, count);
            if (!removeEntries(entry.filePath(), finished, count, folderDone, false) ||
                !dir.rmdir(entry.fileName()))
                return false;
            if (top)
                ++*finished;
        } else if (!dir.remove(entry.fileName())) {
            return false;
        }
    }
    return true;
}
} // namespace

bool DriveFiles::writeInPieces(QIODevice &out, const QByteArray &bytes, int pieceSize,
                               bool resetOnSuccess, const Progress &progress)
{
    // The write offset is derived from the bytes still left, so a short write resumes right after
    // the last byte taken. Example: 10 bytes in pieces of 4 are written as 4, 4, 2 and reported as
    // 40, 80 and 100 percent. Empty input skips the loop and returns true without any progress
    // call.
    qint64 left = bytes.size();
    int failures = 0;
    while (left > 0 && failures < MaximumFailures) {
        const qint64 piece = qMin<qint64>(left, pieceSize);
        const qint64 written = out.write(bytes.constData() + (bytes.size() - left), piece);
        if (written <= 0) {
            ++failures;
            continue;
        }
        left -= written;
        if (resetOnSuccess)
            failures = 0;
        if (progress)
            progress(double(bytes.size() - left) / double(bytes.size()) * 100.0);
    }
    return left == 0;
}

bool DriveFiles::replaceFile(const QString &path, const QByteArray &bytes, int pieceSize,
                             bool resetOnSuccess, const Progress &progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // cancelWriting makes the following commit discard the temporary file, so the old file stays
    // untouched.
    if (!writeInPieces(file, bytes, pieceSize, resetOnSuccess, progress) || !file.flush() ||
        ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit() && syncFolder(QFileInfo(path).absolutePath());
}

bool DriveFiles::removeTree(const QString &path,
                            const std::function<void(int finished, int count)> &folderDone)
{
    const QFileInfo top(path);
    // A dangling link does not exist but is still a link, so it is removed rather than taken as
    // already gone.
    if (!top.exists() && !top.isSymLink())
        return true;
    if (top.isSymLink() || !top.isDir())
        return QFile::remove(path);
    const int count = QDir(path)
                          .entryList(QDir::Dirs | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot | QDir::NoSymLinks)
                          .size();
    int finished = 0;
    return removeEntries(path, &finished, count, folderDone, true) &&
           QDir(top.absolutePath()).rmdir(top.fileName());
}

bool DriveFiles::syncFolder(const QString &path)
{
    return syncPath(path, O_RDONLY | O_DIRECTORY);
}

bool DriveFiles::syncFileSystem(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    return ::close(fd) == 0 && synced;
}

qint64 DriveFiles::bytesAvailable(const QString &path)
{
    struct statvfs status;
    if (::statvfs(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.f_bavail) * qint64(status.f_frsize);
}
