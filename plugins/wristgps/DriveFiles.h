// File work on the watch's drive: writing a file whole or not at all, removing a folder tree
// without following links, and making sure that what was written has reached the drive before
// the watch takes its storage back.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

class DriveFiles
{
public:
    // Reports the percentage written after each piece.
    using Progress = std::function<void(double percent)>;

    // Writes bytes to out in pieces of at most pieceSize. A piece that writes nothing or fails
    // counts as a failure; when resetOnSuccess is false the failures of the whole write add up,
    // otherwise only failures in a row do; writing stops at the third. True when all was written.
    static bool writeInPieces(QIODevice &out, const QByteArray &bytes, int pieceSize,
                              bool resetOnSuccess, const Progress &progress);
    // Writes the file beside the old one and replaces it only when all bytes were written and
    // reached the disk; a failure leaves the old file as it was.
    static bool replaceFile(const QString &path, const QByteArray &bytes, int pieceSize,
                            bool resetOnSuccess, const Progress &progress);

    // Removes a folder tree, folders first; symbolic links are removed, never followed.
    // folderDone is told after each top-level sub-folder (finished, count).
    static bool removeTree(const QString &path,
                           const std::function<void(int finished, int count)> &folderDone);

    // Flushes a folder's entries and then the whole file system that holds path to the disk.
    static bool syncFolder(const QString &path);
    static bool syncFileSystem(const QString &path);

    // The bytes free for this user on the file system that holds path, or -1 when that cannot
    // be told. Asks the file system itself, so it works whether or not the mount is listed
    // where this process can see it.
    static qint64 bytesAvailable(const QString &path);
};
