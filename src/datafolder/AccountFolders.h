// Keeps an account's folders under "queued" and "saved" named with the account's own capitals.
#pragma once

#include <QString>
#include <QStringList>

namespace AccountFolders {

// In each of the data folder's "queued" and "saved": when the account's folder (the safe folder
// name of name) is there only written with other capitals, renames it to exactly that name
// through a temporary name, which also works where the file system ignores case. Nothing is
// renamed when the exact name is there already, when several spellings are there, when the
// folder found is exactly that of one of otherAccounts (it holds their workouts), or when the
// temporary name is taken. Returns the folders renamed, as their new native paths.
QStringList matchNameCase(const QString &dataFolder, const QString &name,
                          const QStringList &otherAccounts = QStringList());

} // namespace AccountFolders
