// The "queued" and "saved" folders of the data folder: which files wait, and where they go.
#pragma once

#include <QString>
#include <QStringList>

namespace QueueFolders {

QString queuedName();
QString savedName();

// The name patterns of workout files that count as queued: "*.sdx", "*.axo" and "*.srm".
QStringList workoutNameFilters();

// The queued workout files of one account folder, as native absolute paths in name order.
QStringList workoutFiles(const QString &accountFolder);

// The number of workout files waiting in every sub-folder of the data folder's "queued".
int queuedFileCount(const QString &dataFolder);

// The number of workout files waiting in the account's own folder of "queued".
int queuedFileCount(const QString &dataFolder, const QString &account);

// Whether some sub-folder of the data folder's "queued" holds a workout file.
bool hasQueuedFiles(const QString &dataFolder);

// Where a file under the data folder's "queued" goes once uploaded: the same place under
// "saved". Only the data folder's own "queued" component is replaced; "" for a path that does
// not lie inside the data folder's "queued".
QString savedPathFor(const QString &dataFolder, const QString &queuedPath);

// Makes the data folder's "queued" or "saved" (base) when it is missing, readable by the user
// alone (0700) since its files are the user's workouts, and the account folder inside it when
// one is named. False when either cannot be made.
bool makeFolder(const QString &dataFolder, const QString &base,
                const QString &accountFolder = QString());

} // namespace QueueFolders
