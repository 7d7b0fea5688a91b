// Folder names for athletes and accounts under "queued" and "saved" that never leave that folder.
#include "SafeFolderName.h"

#include <QCryptographicHash>

namespace {

// The longest file name the common Linux file systems accept, in bytes.
constexpr int MaxNameBytes = 255;
// Room kept for "-" and the eight hex digits of the hash.
constexpr int HashSuffixBytes = 9;

bool isUnsafeCharacter(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
           c.unicode() == 0x7f;
}

// The readable part of a mapped name, cut so that it and the hash suffix fit in one name.
QString readablePart(const QString &name)
{
    QString readable;
    for (const QChar c : name)
        readable.append(isUnsafeCharacter(c) ? QLatin1Char('_') : c);
    while (readable.startsWith(QLatin1Char('.')))
        readable.remove(0, 1);
    while (readable.toUtf8().size() > MaxNameBytes - HashSuffixBytes)
        readable.chop(1);
    // Chopping may split a surrogate pair; drop a lone high surrogate left at the end.
    if (!readable.isEmpty() && readable.at(readable.size() - 1).isHighSurrogate())
        readable.chop(1);
    return readable.isEmpty() ? QStringLiteral("unnamed") : readable;
}

} // namespace

bool SafeFolderName::isValid(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    return name.toUtf8().size() <= MaxNameBytes;
}

QString SafeFolderName::forName(const QString &name)
{
    if (isValid(name))
        return name;
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    return readablePart(name) + QLatin1Char('-') + QString::fromLatin1(hash.left(4).toHex());
}
