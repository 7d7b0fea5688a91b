// Read-only access to the accounts of "application.dat" through a connection of its own.
#include "AccountDirectory.h"

#include "SafeFolderName.h"

#include <QAtomicInt>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

Q_LOGGING_CATEGORY(lcAccounts, "logbridge.upload.accounts", QtInfoMsg)

namespace {

QString uniqueConnectionName()
{
    // fetchAndAddRelaxed returns the value before the increment, so names run UploadWorker-0,
    // UploadWorker-1 and on, distinct even when objects are made in several threads at once.
    static QAtomicInt counter;
    return QStringLiteral("UploadWorker-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

AccountDirectory::AccountDirectory(const QString &databaseFile)
    : m_connectionName(uniqueConnectionName())
{
    // A failed open is only logged; the object still exists, isOpen then reports false and
    // readAccounts returns false.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.setDatabaseName(databaseFile);
    if (!db.open())
        qCWarning(lcAccounts) << "Cannot open" << databaseFile << db.lastError().text();
}

AccountDirectory::~AccountDirectory()
{
    {
        // The handle lives in this inner scope so it is gone before removeDatabase, which would
        // otherwise find the connection still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool AccountDirectory::isOpen() const
{
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

bool AccountDirectory::readAccounts(QList<Account> &accounts) const
{
    // Cleared first, so on any failure the list comes back empty.
    accounts.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT username, password FROM user ORDER BY userid ASC;"))) {
        qCWarning(lcAccounts) << "Cannot read the accounts:" << query.lastError().text();
        return false;
    }
    while (query.next())
        accounts.append({query.value(0).toString(), query.value(1).toString()});
    return true;
}

const AccountDirectory::Account *AccountDirectory::accountForFolder(const QList<Account> &accounts,
                                                                    const QString &folderName)
{
    // An exact match wins, so accounts that differ only in capitals keep their own folders;
    // folders spelled with other capitals still find their account.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        // Example: with accounts "Rider" then "rider", folder "rider" matches the second on the
        // exact pass, while "RIDER" matches only on the second pass and gets "Rider", the first in
        // list order.
        for (const Account &account : accounts) {
            if (account.userName.compare(folderName, sensitivity) == 0 ||
                SafeFolderName::forName(account.userName).compare(folderName, sensitivity) == 0)
                return &account;
        }
    }
    // A returned pointer points into accounts and stays valid only while that list is unchanged.
    return nullptr;
}
