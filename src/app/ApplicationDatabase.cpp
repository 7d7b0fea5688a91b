// The program's own persistent state in "application.dat": schema, accounts, devices, settings.
#include "ApplicationDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStringList>
#include <QVariant>

#include <utility>

Q_LOGGING_CATEGORY(lcDatabase, "logbridge.database", QtInfoMsg)

namespace {

const char *const DriverName = "QSQLITE";

// The full schema of a new file, executed in this order inside one transaction.
const char *const SchemaStatements[] = {
    "CREATE TABLE version (objectId INTEGER PRIMARY KEY AUTOINCREMENT,objectname TEXT,version "
    "INTEGER);",
    "INSERT INTO version (objectname, version) values ('database', 1);",
    "INSERT INTO version (objectname, version) values ('user', 2);",
    "CREATE TABLE user (userid INTEGER PRIMARY KEY AUTOINCREMENT,username TEXT,password TEXT);",
    "CREATE INDEX userIdIndex ON user (userid ASC);",
    "CREATE INDEX userIndex ON user (username ASC);",
    "INSERT INTO version (objectname, version) values ('device', 1);",
    "CREATE TABLE device (deviceid INTEGER PRIMARY KEY,manufacturer TEXT,model TEXT,isusb "
    "INTEGER,isserial INTEGER,isConfigurable INTEGER);",
    "CREATE INDEX deviceIndex ON device (deviceid ASC);",
    "INSERT INTO version (objectname, version) values ('setting', 1);",
    "CREATE TABLE setting (section TEXT, key TEXT, value TEXT);",
    "INSERT INTO version (objectname, version) values ('workout', 1);",
    "CREATE TABLE workout (workoutid INTEGER PRIMARY KEY AUTOINCREMENT,userid INTEGER,deviceid "
    "INTEGER,date INTEGER,duration INTEGER,sporttype INTEGER,isuploaded INTEGER DEFAULT "
    "0,filename TEXT,comment TEXT);",
    "CREATE INDEX workoutindex ON workout (userid ASC, date DESC, workoutid DESC);",
    "INSERT INTO version (objectname, version) values ('sport', 1);",
    "CREATE TABLE sport (sporttype INTEGER PRIMARY KEY,sport TEXT);",
    "INSERT INTO sport (sporttype, sport) VALUES (1, 'Swim');",
    "INSERT INTO sport (sporttype, sport) VALUES (2, 'Bike');",
    "INSERT INTO sport (sporttype, sport) VALUES (3, 'Run');",
    "INSERT INTO sport (sporttype, sport) VALUES (4, 'Brick');",
    "INSERT INTO sport (sporttype, sport) VALUES (5, 'X-Train');",
    "INSERT INTO sport (sporttype, sport) VALUES (6, 'Race');",
    "INSERT INTO sport (sporttype, sport) VALUES (7, 'Day off');",
    "INSERT INTO sport (sporttype, sport) VALUES (8, 'Mtn Bike');",
    "INSERT INTO sport (sporttype, sport) VALUES (9, 'Strength');",
    "INSERT INTO sport (sporttype, sport) VALUES (10, 'Custom');",
    "INSERT INTO sport (sporttype, sport) VALUES (11, 'XC-Ski');",
    "INSERT INTO sport (sporttype, sport) VALUES (12, 'Rowing');",
    "INSERT INTO sport (sporttype, sport) VALUES (100, 'Other');",
};

// SQLite's primary result codes that say the file is not (or not our) database, as opposed
// to codes that say it cannot be read right now (busy, locked, permissions, I/O).
constexpr int SqliteError = 1;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

enum class FileState { Usable, NotOurs, Unavailable };

// The connection's database name for a data folder: empty when the folder does not exist.
QString databasePath(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    return QDir::toNativeSeparators(canonical) + QDir::separator() +
           ApplicationDatabase::fileName();
}

bool exec(QSqlQuery &query)
{
    if (query.exec())
        return true;
    qCWarning(lcDatabase) << "SQL failed:" << query.lastQuery() << query.lastError().text();
    return false;
}

bool exec(QSqlQuery &query, const QString &statement)
{
    if (query.exec(statement))
        return true;
    qCWarning(lcDatabase) << "SQL failed:" << statement << query.lastError().text();
    return false;
}

bool prepare(QSqlQuery &query, const QString &statement)
{
    if (query.prepare(statement))
        return true;
    qCWarning(lcDatabase) << "SQL prepare failed:" << statement << query.lastError().text();
    return false;
}

// Runs statements(db) as one write: inside a transaction when one can be begun, committed when
// every statement succeeded and rolled back otherwise.
template <typename Statements> bool runWrite(QSqlDatabase db, Statements statements)
{
    if (!db.isOpen())
        return false;
    const bool begun = db.transaction();
    const bool ok = statements(db);
    if (!begun)
        return ok;
    if (ok && db.commit())
        return true;
    if (ok)
        qCWarning(lcDatabase) << "Commit failed:" << db.lastError().text();
    if (!db.rollback())
        qCWarning(lcDatabase) << "Rollback failed:" << db.lastError().text();
    return false;
}

// Tells whether an open connection reaches one of our databases: it must read the "database"
// row of the version table. Reading changes nothing in the file.
FileState probe(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (query.prepare(QStringLiteral("SELECT version FROM version WHERE objectname = ?;"))) {
        query.addBindValue(QStringLiteral("database"));
        if (query.exec())
            return query.next() ? FileState::Usable : FileState::NotOurs;
    }
    const QSqlError error = query.lastError();
    qCDebug(lcDatabase) << "Not a usable database:" << db.databaseName() << error.text();
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SqliteError:
    case SqliteCorrupt:
    case SqliteNotADatabase:
        return FileState::NotOurs;
    default:
        return FileState::Unavailable;
    }
}

void closeAndForget(QSqlDatabase &db)
{
    db.close();
    db.setDatabaseName(QString());
}

// Opens the file at path on the connection and checks that it is one of our databases; the
// connection is left closed and without a file name unless the file is usable.
FileState openFile(QSqlDatabase &db, const QString &path)
{
    if (!db.isValid())
        return FileState::Unavailable;
    if (db.isOpen())
        db.close();
    db.setDatabaseName(path);
    if (!db.open()) {
        qCWarning(lcDatabase) << "Cannot open" << path << db.lastError().text();
        closeAndForget(db);
        return FileState::Unavailable;
    }
    const FileState state = probe(db);
    if (state != FileState::Usable)
        closeAndForget(db);
    return state;
}

bool writeVersion(QSqlDatabase &db, const QString &objectName, int version)
{
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT version FROM version WHERE objectname=?;")))
        return false;
    query.addBindValue(objectName);
    if (!exec(query))
        return false;
    const bool exists = query.next();
    query.finish();
    if (exists) {
        if (!prepare(query, QStringLiteral("UPDATE version SET version=? WHERE objectname=?;")))
            return false;
        query.addBindValue(version);
        query.addBindValue(objectName);
    } else {
        if (!prepare(query,
                     QStringLiteral("INSERT INTO version (objectname, version) values (?, ?);")))
            return false;
        query.addBindValue(objectName);
        query.addBindValue(version);
    }
    return exec(query);
}

// Version 1 of the user table kept passwords lightly scrambled; version 2 keeps them as typed.
// Every row is converted once, in the same transaction that raises the version, so a file is
// never left half converted. A row that fails keeps its old text.
bool convertPasswords(QSqlDatabase &db)
{
    if (!writeVersion(db, QStringLiteral("user"), 2))
        return false;
    QList<std::pair<QVariant, QString>> rows;
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("SELECT userid, password FROM user ORDER BY userid ASC;")))
        return true;
    while (query.next())
        rows.append({query.value(0), query.value(1).toString()});
    query.finish();
    for (const auto &row : std::as_const(rows)) {
        QSqlQuery update(db);
        if (!prepare(update, QStringLiteral("UPDATE user SET password=? WHERE userid=?;")))
            continue;
        update.addBindValue(ApplicationDatabase::convertVersion1Password(row.second));
        update.addBindValue(row.first);
        exec(update);
    }
    return true;
}

int readVersion(const QSqlDatabase &db, const QString &objectName)
{
    if (!db.isOpen())
        return 0;
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT version FROM version WHERE objectname = ?;")))
        return 0;
    query.addBindValue(objectName);
    if (!exec(query) || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Brings an opened file up to the current schema versions. Its outcome does not decide
// whether the file opened.
void upgrade(QSqlDatabase &db)
{
    if (readVersion(db, QStringLiteral("user")) == 1)
        runWrite(db, convertPasswords);
}

bool createSchema(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA encoding = \"UTF-16le\";"))) {
        qCDebug(lcDatabase) << "PRAGMA encoding failed.";
        return false;
    }
    for (const char *statement : SchemaStatements) {
        if (!exec(query, QString::fromLatin1(statement)))
            return false;
    }
    return true;
}

// Moves a file that is not our database out of the way under a dated name beside it, together
// with any journal or write-ahead log beside it: those may hold part of its contents, and
// SQLite deletes them when it creates the new file. Returns the new path, or "" when the file
// could not be moved.
QString moveAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QStringList companions = {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                    QStringLiteral("-shm")};
    const QString base = path + QStringLiteral(".broken-") + stamp;
    QString target = base;
    for (int n = 2;; ++n) {
        bool taken = QFileInfo::exists(target);
        for (const QString &suffix : companions)
            taken = taken || QFileInfo::exists(target + suffix);
        if (!taken)
            break;
        target = base + QLatin1Char('-') + QString::number(n);
    }
    if (!QFile::rename(path, target)) {
        qCWarning(lcDatabase) << "Cannot move" << path << "aside to" << target;
        return QString();
    }
    for (const QString &suffix : companions) {
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, target + suffix))
            qCWarning(lcDatabase) << "Cannot move" << path + suffix << "aside";
    }
    qCWarning(lcDatabase) << "Moved" << path << "aside to" << target
                          << "because it is not a usable database";
    return target;
}

} // namespace

ApplicationDatabase::ApplicationDatabase()
{
    if (QSqlDatabase::isDriverAvailable(QString::fromLatin1(DriverName)))
        QSqlDatabase::addDatabase(QString::fromLatin1(DriverName), connectionName());
    else
        qCWarning(lcDatabase) << "The SQLite driver" << DriverName << "is not available";
}

ApplicationDatabase::~ApplicationDatabase()
{
    if (!QSqlDatabase::contains(connectionName()))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName());
}

QString ApplicationDatabase::connectionName()
{
    return QStringLiteral("Application");
}

QString ApplicationDatabase::fileName()
{
    return QStringLiteral("application.dat");
}

QSqlDatabase ApplicationDatabase::database()
{
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (db.isValid() && !db.isOpen() && !db.databaseName().isEmpty() && !db.open())
        qCWarning(lcDatabase) << "Cannot open" << db.databaseName() << db.lastError().text();
    return db;
}

bool ApplicationDatabase::openDatabase(const QString &folder)
{
    const QString path = databasePath(folder);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (!db.isOpen() || db.databaseName() != path) {
        if (openFile(db, path) != FileState::Usable)
            return false;
    }
    upgrade(db);
    return true;
}

bool ApplicationDatabase::createDatabase(const QString &folder)
{
    m_movedAsidePath.clear();
    const QString path = databasePath(folder);
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (path.isEmpty() || !db.isValid())
        return false;

    if (QFileInfo::exists(path)) {
        switch (openFile(db, path)) {
        case FileState::Usable:
            upgrade(db);
            return false;
        case FileState::Unavailable:
            return false;
        case FileState::NotOurs:
            m_movedAsidePath = moveAside(path);
            if (m_movedAsidePath.isEmpty())
                return false;
            break;
        }
    }

    if (db.isOpen())
        db.close();
    db.setDatabaseName(path);
    const bool created = db.open() && runWrite(db, createSchema);
    if (!created) {
        // The file is one this call has just made: it holds nothing but a partial schema.
        qCWarning(lcDatabase) << "Cannot create" << path;
        closeAndForget(db);
        QFile::remove(path);
    }
    return created;
}

bool ApplicationDatabase::getUsers(QSqlQueryModel *model)
{
    if (!model)
        return false;
    model->clear();
    QSqlDatabase db = database();
    if (!db.isOpen())
        return false;
    model->setQuery(
        QStringLiteral("SELECT username, password, userid FROM user ORDER BY userid ASC;"), db);
    return !model->lastError().isValid();
}

QSqlTableModel *ApplicationDatabase::createUsersTableModel()
{
    QSqlDatabase db = database();
    auto *model = new QSqlTableModel(nullptr, db);
    model->setTable(QStringLiteral("user"));
    model->setSort(0, Qt::AscendingOrder);
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    if (db.isOpen())
        model->select();
    return model;
}

QString ApplicationDatabase::userPassword(const QString &userName)
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        return QString();
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT password FROM user WHERE username = ?;")))
        return QString();
    query.addBindValue(userName);
    if (!exec(query) || !query.next())
        return QString();
    return query.value(0).toString();
}

QString ApplicationDatabase::findUserNoCase(const QString &userName)
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        return QString();
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("SELECT username FROM user WHERE username = ? COLLATE NOCASE;")))
        return QString();
    query.addBindValue(userName);
    if (!exec(query) || !query.next())
        return QString();
    return query.value(0).toString();
}

bool ApplicationDatabase::setUser(const QString &userName, const QString &password)
{
    return runWrite(database(), [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!prepare(query, QStringLiteral("SELECT username FROM user WHERE username=?;")))
            return false;
        query.addBindValue(userName);
        if (!exec(query))
            return false;
        const bool exists = query.next();
        query.finish();
        const QString statement =
            exists ? QStringLiteral("UPDATE user SET password=? WHERE username=?;")
                   : QStringLiteral("INSERT INTO user (password, username) VALUES (?, ?);");
        if (!prepare(query, statement))
            return false;
        query.addBindValue(password);
        query.addBindValue(userName);
        return exec(query);
    });
}

void ApplicationDatabase::deleteAllUsers()
{
    runWrite(database(), [](QSqlDatabase &db) {
        QSqlQuery query(db);
        return exec(query, QStringLiteral("DELETE FROM user"));
    });
}

bool ApplicationDatabase::setDevice(int deviceId, const QString &manufacturer, const QString &model)
{
    return runWrite(database(), [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!prepare(query, QStringLiteral("SELECT deviceid FROM device WHERE deviceid=?;")))
            return false;
        query.addBindValue(deviceId);
        if (!exec(query))
            return false;
        const bool exists = query.next();
        query.finish();
        const QString statement =
            exists ? QStringLiteral("UPDATE device SET manufacturer=?, model=?, isusb=?, "
                                    "isserial=?, isConfigurable=? WHERE deviceid=?;")
                   : QStringLiteral("INSERT INTO device (manufacturer, model, isusb, isserial, "
                                    "isConfigurable, deviceid) VALUES (?, ?, ?, ?, ?, ?);");
        if (!prepare(query, statement))
            return false;
        query.addBindValue(manufacturer);
        query.addBindValue(model);
        query.addBindValue(0);
        query.addBindValue(0);
        query.addBindValue(0);
        query.addBindValue(deviceId);
        return exec(query);
    });
}

int ApplicationDatabase::getVersion(const QString &objectName)
{
    return readVersion(database(), objectName);
}

bool ApplicationDatabase::setVersion(const QString &objectName, int version)
{
    return runWrite(database(),
                    [&](QSqlDatabase &db) { return writeVersion(db, objectName, version); });
}

void ApplicationDatabase::loadSettings(const QString &section, Settings &values)
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT key, value FROM setting WHERE section=?;")))
        return;
    query.addBindValue(section);
    if (!exec(query))
        return;
    values.clear();
    while (query.next())
        values.insert(query.value(0).toString(), query.value(1).toString());
}

bool ApplicationDatabase::saveSettings(const QString &section, const Settings &values)
{
    return runWrite(database(), [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!prepare(query, QStringLiteral("DELETE FROM setting WHERE section=?;")))
            return false;
        query.addBindValue(section);
        if (!exec(query))
            return false;
        if (!prepare(query,
                     QStringLiteral("INSERT INTO setting (section, key, value) VALUES (?, ?, ?);")))
            return false;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            query.bindValue(0, section);
            query.bindValue(1, it.key());
            query.bindValue(2, it.value());
            if (!exec(query))
                return false;
        }
        return true;
    });
}

QString ApplicationDatabase::convertVersion1Password(const QString &stored)
{
    // Each character was stored XORed with its position modulo 4, but only where that gave
    // an ASCII letter or digit. Codes above 127 never became one, so they stay as they are.
    const auto isAsciiLetterOrDigit = [](int c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    QString result;
    result.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        const QChar ch = stored.at(i);
        const int converted = ch.unicode() ^ (i % 4);
        result.append(ch.unicode() < 0x80 && isAsciiLetterOrDigit(converted)
                          ? QChar(static_cast<ushort>(converted))
                          : ch);
    }
    return result;
}
