// What the account, options and first-run dialog tests share: a branding object, the settings
// store's names and a look into "application.dat" through a connection of the test's own.
#pragma once

#include "IBranding.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace AccountTestSupport {

const QString ServiceName = QStringLiteral("Test Online");
const QString SignUpAddress = QStringLiteral("https://signup.logbridge.example/new");

class TestBranding : public IBranding
{
public:
    TestBranding()
    {
        title = QStringLiteral("Logbridge");
        serviceName = ServiceName;
        signUpAddress = SignUpAddress;
        webServiceHost = QStringLiteral("service.logbridge.example");
    }
};

using Account = QPair<QString, QString>;

// The accounts stored in the file, as (username, password) in userid order; read through a
// connection of its own so that only what reached the file counts.
inline QList<Account> storedAccounts(const QString &databaseFile)
{
    QList<Account> accounts;
    const QString connection = QStringLiteral("verify");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT username, password FROM user ORDER BY userid"))) {
                while (query.next())
                    accounts.append({query.value(0).toString(), query.value(1).toString()});
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return accounts;
}

} // namespace AccountTestSupport
