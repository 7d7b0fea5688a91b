/*
 * Resolves the program's data folder: the user's documents folder, or the home folder when Qt
 * reports none, with "Velantro/Logbridge" appended.
 */
#include "DataFolder.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcDataFolder, "logbridge.datafolder", QtInfoMsg)

QString DataFolder::documentsPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        return documents;
    qCDebug(lcDataFolder)
        << "Unable to query CSIDL_PERSONAL. Defaulting DataDirectory to QDir::homePath().";
    return QDir::homePath();
}

QString DataFolder::path()
{
    // filePath only joins the two parts; the folder is neither checked nor created here.
    return QDir(documentsPath()).filePath(QStringLiteral("Velantro/Logbridge"));
}
