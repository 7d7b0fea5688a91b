// Where a file leaving "queued" goes in "saved" without replacing a different file there.
#include "SavedFileSlot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// As many numbered names as a Disk save tries.
constexpr int MaxNumberedNames = 10000;
// Each comparison step reads 64 KiB from each file.
constexpr qint64 CompareChunk = 64 * 1024;

// For example, "/s/ride.sdx" with 3 gives "/s/ride_3.sdx". completeBaseName keeps everything
// before the last suffix, so "ride.tar.gz" gives "ride.tar_3.gz", and a name without a suffix,
// such as "notes", gives "notes_3".
QString numberedName(const QFileInfo &wanted, int number)
{
    const QString suffix = wanted.suffix();
    const QString name =
        suffix.isEmpty()
            ? QStringLiteral("%1_%2").arg(wanted.fileName()).arg(number)
            : QStringLiteral("%1_%2.%3").arg(wanted.completeBaseName()).arg(number).arg(suffix);
    return wanted.dir().filePath(name);
}

} // namespace

bool SavedFileSlot::sameBytes(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    // Files of different sizes are settled without reading any bytes.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        const QByteArray chunk = a.read(CompareChunk);
        // An empty chunk before the end means a read failed, so the files count as different.
        if (chunk.isEmpty() || chunk != b.read(CompareChunk))
            return false;
    }
    return b.atEnd() && a.error() == QFileDevice::NoError && b.error() == QFileDevice::NoError;
}

SavedFileSlot SavedFileSlot::find(const QString &source, const QString &wanted)
{
    const QFileInfo wantedInfo(QDir::fromNativeSeparators(wanted));
    for (int number = 1; number <= MaxNumberedNames; ++number) {
        // Number 1 is the wanted name itself, so the tries run wanted, then _2 up to _10000.
        const QString candidate =
            number == 1 ? wantedInfo.filePath() : numberedName(wantedInfo, number);
        const QFileInfo info(candidate);
        // A dangling symlink reports that it does not exist but is still a link, so it is not
        // taken as free. Directories, links and files with other bytes are all passed over.
        if (!info.exists() && !info.isSymLink())
            return {candidate, false};
        if (info.isFile() && !info.isSymLink() && sameBytes(source, candidate))
            return {candidate, true};
    }
    // When every numbered name is taken, the slot's path is empty.
    return {};
}
