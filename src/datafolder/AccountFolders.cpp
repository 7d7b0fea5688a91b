// Keeps an account's folders under "queued" and "saved" named with the account's own capitals.
#include "AccountFolders.h"

#include "QueueFolders.h"
#include "SafeFolderName.h"

#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAccountFolders, "logbridge.accounts.folders", QtInfoMsg)

namespace {

// The one folder whose name is folderName written with other capitals, or "" when the exact
// name is present, none is, or several are.
QString otherSpelling(const QDir &parent, const QString &folderName)
{
    const QStringList entries =
        parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QString found;
    for (const QString &entry : entries) {
        if (entry == folderName)
            return QString();
        if (entry.compare(folderName, Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return QString();
        found = entry;
    }
    return found;
}

} // namespace

QStringList AccountFolders::matchNameCase(const QString &dataFolder, const QString &name,
                                          const QStringList &otherAccounts)
{
    QStringList renamed;
    if (name.isEmpty())
        return renamed;
    // A safe folder name is one path component, so both renames stay inside parent.
    const QString folderName = SafeFolderName::forName(name);
    const QString temporaryName = folderName + QLatin1Char('_');
    QStringList owners;
    for (const QString &other : otherAccounts)
        owners.append(SafeFolderName::forName(other));
    for (const QString &sub : {QueueFolders::queuedName(), QueueFolders::savedName()}) {
        QDir parent(QDir(dataFolder).filePath(sub));
        if (!parent.exists())
            continue;
        const QString current = otherSpelling(parent, folderName);
        if (current.isEmpty() || parent.exists(temporaryName) || owners.contains(current))
            continue;
        if (!parent.rename(current, temporaryName)) {
            qCDebug(lcAccountFolders) << "Cannot rename" << parent.filePath(current);
            continue;
        }
        if (!parent.rename(temporaryName, folderName)) {
            qCDebug(lcAccountFolders) << "Cannot rename" << parent.filePath(temporaryName);
            parent.rename(temporaryName, current);
            continue;
        }
        renamed.append(QDir::toNativeSeparators(parent.filePath(folderName)));
    }
    return renamed;
}
