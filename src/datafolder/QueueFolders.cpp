// The "queued" and "saved" folders of the data folder: which files wait, and where they go.
#include "QueueFolders.h"

#include "SafeFolderName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString QueueFolders::queuedName()
{
    return QStringLiteral("queued");
}

QString QueueFolders::savedName()
{
    return QStringLiteral("saved");
}

QStringList QueueFolders::workoutNameFilters()
{
    return {QStringLiteral("*.sdx"), QStringLiteral("*.axo"), QStringLiteral("*.srm")};
}

QStringList QueueFolders::workoutFiles(const QString &accountFolder)
{
    // Lists only files lying directly in the folder, hidden ones included, that match the
    // patterns; sub-folders are not searched. A missing folder gives an empty list.
    const QDir folder(accountFolder);
    QStringList paths;
    const QFileInfoList files =
        folder.entryInfoList(workoutNameFilters(), QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files)
        paths.append(QDir::toNativeSeparators(file.absoluteFilePath()));
    return paths;
}

namespace {

// Every sub-folder of "queued", hidden ones included, counts as an account folder. A missing
// "queued" gives none, so counts are 0 and hasQueuedFiles is false. Files lying directly in
// "queued" are never counted.
QFileInfoList accountFolders(const QString &dataFolder)
{
    const QDir queued(QDir(dataFolder).filePath(QueueFolders::queuedName()));
    return queued.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

int QueueFolders::queuedFileCount(const QString &dataFolder)
{
    int count = 0;
    const QFileInfoList folders = accountFolders(dataFolder);
    for (const QFileInfo &folder : folders)
        count += workoutFiles(folder.absoluteFilePath()).size();
    return count;
}

int QueueFolders::queuedFileCount(const QString &dataFolder, const QString &account)
{
    // Uses the same SafeFolderName mapping used when the folders are made, so a name holding "/"
    // still finds its own folder.
    return workoutFiles(
               QDir(dataFolder)
                   .filePath(queuedName() + QLatin1Char('/') + SafeFolderName::forName(account)))
        .size();
}

bool QueueFolders::hasQueuedFiles(const QString &dataFolder)
{
    const QFileInfoList folders = accountFolders(dataFolder);
    // Stops at the first account folder holding a workout file, without listing the rest.
    for (const QFileInfo &folder : folders) {
        if (!workoutFiles(folder.absoluteFilePath()).isEmpty())
            return true;
    }
    return false;
}

QString QueueFolders::savedPathFor(const QString &dataFolder, const QString &queuedPath)
{
    const QDir data(dataFolder);
    const QDir queued(data.filePath(queuedName()));
    // For example, data "/d" and queued path "/d/queued/alice/ride.sdx" give "alice/ride.sdx", and
    // so "/d/saved/alice/ride.sdx". A path such as "/d/other/x" gives "../other/x" and is refused.
    const QString relative = queued.relativeFilePath(QDir::fromNativeSeparators(queuedPath));
    if (relative.isEmpty() || relative == QLatin1String(".") ||
        relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") ||
        QDir::isAbsolutePath(relative))
        return QString();
    return QDir::toNativeSeparators(QDir(data.filePath(savedName())).filePath(relative));
}

bool QueueFolders::makeFolder(const QString &dataFolder, const QString &base,
                              const QString &accountFolder)
{
    const QDir data(dataFolder);
    const QString basePath = data.filePath(base);
    // Permissions are set only when base is newly made; an existing base keeps its own. mkpath
    // also makes the data folder if it is missing.
    if (!QFileInfo(basePath).isDir()) {
        if (!data.mkpath(base))
            return false;
        QFile::setPermissions(basePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // With no account folder named, success depends only on base existing.
    return accountFolder.isEmpty() || QDir(basePath).mkpath(accountFolder);
}
