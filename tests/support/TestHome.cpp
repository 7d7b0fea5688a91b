/*
 * Gives each test its own temporary home. The constructor points HOME and the XDG config and data
 * variables into a QTemporaryDir and empties the settings store, and the destructor empties the
 * store again; the folder goes away with the object. prepareDataFolder then lays out a data folder
 * with the database and accounts.
 */
#include "TestHome.h"

#include "ApplicationDatabase.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace testsupport {

namespace {
void pointAt(const char *variable, const QString &path)
{
    qputenv(variable, QFile::encodeName(path));
}
} // namespace

TestHome::TestHome()
{
    // If the temporary folder could not be made, the environment and settings are left alone, so
    // callers check isValid() first.
    if (!m_folder.isValid())
        return;
    pointAt("HOME", m_folder.path());
    pointAt("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral(".config")));
    pointAt("XDG_DATA_HOME", m_folder.filePath(QStringLiteral(".local/share")));
    // QSettings fixes its folder at first use, so the store is emptied rather than moved.
    QSettings().clear();
}

TestHome::~TestHome()
{
    QSettings().clear();
}

QString TestHome::dataFolder() const
{
    return m_folder.filePath(QStringLiteral("Documents/Velantro/Logbridge"));
}

QString TestHome::dataPath(const QString &relative) const
{
    return QDir(dataFolder()).filePath(relative);
}

bool prepareDataFolder(ApplicationDatabase &database, const QString &folder,
                       const QList<Account> &accounts)
{
    const QDir data(folder);
    if (!QDir().mkpath(data.filePath(QStringLiteral("queued"))) ||
        !QDir().mkpath(data.filePath(QStringLiteral("saved"))) || !database.createDatabase(folder))
        return false;
    for (const Account &account : accounts) {
        // The first account that cannot be set ends the loop; accounts set before it stay in the
        // database.
        if (!database.setUser(account.first, account.second))
            return false;
    }
    return true;
}

} // namespace testsupport
