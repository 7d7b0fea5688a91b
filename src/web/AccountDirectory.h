// Read-only access to the accounts of "application.dat" through a connection of its own, for
// a thread other than the GUI thread.
#pragma once

#include <QList>
#include <QString>

class AccountDirectory
{
public:
    struct Account
    {
        QString userName;
        QString password;
    };

    // Opens the database file read-only on a connection whose name is unique to this object.
    // The object must be used and destroyed in the thread that created it.
    explicit AccountDirectory(const QString &databaseFile);
    ~AccountDirectory();
    AccountDirectory(const AccountDirectory &) = delete;
    AccountDirectory &operator=(const AccountDirectory &) = delete;

    bool isOpen() const;
    // Every account in userid order; false when the table cannot be read.
    bool readAccounts(QList<Account> &accounts) const;

    // The account that owns a folder under "queued": the account whose user name or safe folder
    // name is the folder's name, an exact match before one without regard to case. Null when
    // there is none.
    static const Account *accountForFolder(const QList<Account> &accounts,
                                           const QString &folderName);

private:
    QString m_connectionName;
};
