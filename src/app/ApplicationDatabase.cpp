// The program's own persistent state in "application.dat": schema, accounts, devices, settings.
#include "ApplicationDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStringList>
#include <QVariant>

#include <utility>

// The third argument sets the lowest level that prints by default, so the qCDebug messages below
// stay hidden unless logging rules enable debug output for this category.
Q_LOGGING_CATEGORY(lcDatabase, "logbridge.database", QtInfoMsg)

namespace {

// The same name is checked with isDriverAvailable and passed to addDatabase in the constructor, so
// a missing driver leaves no connection registered under connectionName().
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

// Later schema steps, each with the version it brings its table to. A new file gets them
// right after the schema above; an older file gets the ones it lacks when it is opened.
struct SchemaStep
{
    // Written into the version table as objectname; it names the table the step creates.
    const char *objectName;
    // The version the step leaves behind. upgrade runs a step only on a file whose recorded
    // version is one lower. A table with no row in the version table reads as 0, so a version-1
    // step runs on files that lack the table.
    int version;
    // One SQL statement, run through exec; a step cannot hold several statements.
    const char *statement;
};

// Walked in array order both by createSchema and by upgrade, so a step may rely on the steps
// listed before it.
const SchemaStep SchemaSteps[] = {
    // The rides saved or uploaded under each account, by their identity keys.
    {"savedride", 1,
     "CREATE TABLE savedride (username TEXT NOT NULL, ridekey TEXT NOT NULL, savedat INTEGER, "
     "PRIMARY KEY (username, ridekey));"},
};

// SQLite's primary result codes that say the file is not (or not our) database, as opposed
// to codes that say it cannot be read right now (busy, locked, permissions, I/O).
constexpr int SqliteError = 1;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

// Usable: the file opened and has the "database" version row. NotOurs: the file can be read but is
// not one of our databases, so createDatabase may move it aside. Unavailable: the file cannot be
// used right now and is left where it is.
enum class FileState { Usable, NotOurs, Unavailable };

// The connection's database name for a data folder: empty when the folder does not exist.
QString databasePath(const QString &folder)
{
    // canonicalFilePath is empty for a path that does not exist. It also resolves links, so one
    // folder always gives one string, which openDatabase compares with the connection's
    // databaseName.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    return QDir::toNativeSeparators(canonical) + QDir::separator() +
           ApplicationDatabase::fileName();
}

QString notOpen()
{
    return QStringLiteral("No application database is open.");
}

QString driverMissing()
{
    // Reported whenever the named connection is invalid, which happens only when the constructor
    // found no driver.
    return QStringLiteral("The SQLite driver %1 is not available.").arg(QLatin1String(DriverName));
}

// The helpers below return false on failure and leave the reason in *error.

bool exec(QSqlQuery &query, QString *error)
{
    // error must not be null, and on failure it is overwritten. Success leaves it as it was.
    if (query.exec())
        return true;
    *error = query.lastError().text();
    qCWarning(lcDatabase) << "SQL failed:" << query.lastQuery() << *error;
    return false;
}

bool exec(QSqlQuery &query, const QString &statement, QString *error)
{
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    qCWarning(lcDatabase) << "SQL failed:" << statement << *error;
    return false;
}

bool prepare(QSqlQuery &query, const QString &statement, QString *error)
{
    if (query.prepare(statement))
        return true;
    *error = query.lastError().text();
    qCWarning(lcDatabase) << "SQL prepare failed:" << statement << *error;
    return false;
}

// Runs statements(db, error) as one write: inside a transaction when one can be begun,
// committed when every statement succeeded and rolled back otherwise.
template <typename Statements> bool runWrite(QSqlDatabase db, QString *error, Statements statements)
{
    // An earlier reason is kept. For example, when connection() failed to reopen the file, its
    // "Cannot open" text stays in m_error rather than being replaced by notOpen().
    if (!db.isOpen()) {
        if (error->isEmpty())
            *error = notOpen();
        return false;
    }
    // When no transaction can be begun, each statement commits on its own. ok is then returned
    // without a rollback, and earlier statements stay written.
    const bool begun = db.transaction();
    const bool ok = statements(db, error);
    if (!begun)
        return ok;
    if (ok && db.commit())
        return true;
    // When a statement failed, it already left its reason in *error; only a failed commit replaces
    // that text.
    if (ok) {
        *error = db.lastError().text();
        qCWarning(lcDatabase) << "Commit failed:" << *error;
    }
    // The rollback undoes every statement the callback ran. Its own failure is only logged and
    // does not replace the reason already in *error.
    if (!db.rollback())
        qCWarning(lcDatabase) << "Rollback failed:" << db.lastError().text();
    return false;
}

// Tells whether an open connection reaches one of our databases: it must read the "database"
// row of the version table. Reading changes nothing in the file.
FileState probe(const QSqlDatabase &db, QString *reason)
{
    QSqlQuery query(db);
    // Any row counts, whatever version it holds. A SQLite file without a version table fails here
    // at prepare with SQLITE_ERROR ("no such table"), which the switch below maps to NotOurs. A
    // zero-length file behaves the same way, because SQLite opens it as an empty database.
    if (query.prepare(QStringLiteral("SELECT version FROM version WHERE objectname = ?;"))) {
        query.addBindValue(QStringLiteral("database"));
        if (query.exec()) {
            if (query.next())
                return FileState::Usable;
            *reason = QStringLiteral("%1 is not an application database.").arg(db.databaseName());
            // The query ran, so the file is a readable SQLite database with a version table, but
            // that table has no "database" row.
            return FileState::NotOurs;
        }
    }
    const QSqlError error = query.lastError();
    qCDebug(lcDatabase) << "Not a usable database:" << db.databaseName() << error.text();
    *reason =
        QStringLiteral("%1 is not a usable database: %2").arg(db.databaseName(), error.text());
    // Qt's SQLite driver puts SQLite's result code in nativeErrorCode as text. Extended codes keep
    // the primary code in the low byte, so 267 & 0xff gives 11 (corrupt). A code that is not a
    // number converts to 0 and falls to Unavailable.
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
    // With the name cleared, connection() reports notOpen() instead of reopening the file that was
    // just rejected.
    db.setDatabaseName(QString());
}

// Opens the file at path on the connection and checks that it is one of our databases; the
// connection is left closed and without a file name unless the file is usable.
FileState openFile(QSqlDatabase &db, const QString &path, QString *error)
{
    // A new database name is used only when the connection is next opened, so an open connection
    // is closed first.
    if (db.isOpen())
        db.close();
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = QStringLiteral("Cannot open %1: %2").arg(path, db.lastError().text());
        qCWarning(lcDatabase).noquote() << *error;
        closeAndForget(db);
        // A file that fails to open is never moved aside by createDatabase, because only NotOurs
        // leads there.
        return FileState::Unavailable;
    }
    const FileState state = probe(db, error);
    if (state != FileState::Usable)
        closeAndForget(db);
    return state;
}

// The version table has no unique constraint on objectname, so this reads first and then either
// updates the row or inserts a new one. Each of the two statements binds its values in its own
// placeholder order.
bool writeVersion(QSqlDatabase &db, const QString &objectName, int version, QString *error)
{
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT version FROM version WHERE objectname=?;"), error))
        return false;
    query.addBindValue(objectName);
    if (!exec(query, error))
        return false;
    const bool exists = query.next();
    // Releases the select's result before the query object is prepared again for the write.
    query.finish();
    if (exists) {
        if (!prepare(query, QStringLiteral("UPDATE version SET version=? WHERE objectname=?;"),
                     error))
            return false;
        query.addBindValue(version);
        query.addBindValue(objectName);
    } else {
        if (!prepare(query,
                     QStringLiteral("INSERT INTO version (objectname, version) values (?, ?);"),
                     error))
            return false;
        query.addBindValue(objectName);
        query.addBindValue(version);
    }
    return exec(query, error);
}

// Version 1 of the user table kept passwords lightly scrambled; version 2 keeps them as typed.
// Every row is converted once, in the same transaction that raises the version, so a file is
// never left half converted. A row that fails keeps its old text.
bool convertPasswords(QSqlDatabase &db, QString *error)
{
    // The version is raised first, in the same transaction as the rows. Read and row failures go
    // into rowError, which is then dropped. They never fail the callback, so the version becomes 2
    // even when the rows could not be read.
    if (!writeVersion(db, QStringLiteral("user"), 2, error))
        return false;
    QList<std::pair<QVariant, QString>> rows;
    QSqlQuery query(db);
    QString rowError;
    if (!exec(query, QStringLiteral("SELECT userid, password FROM user ORDER BY userid ASC;"),
              &rowError))
        return true;
    // All rows are collected and the select finished before any update runs, so the writes do not
    // happen while the select is still stepping through the same table.
    while (query.next())
        rows.append({query.value(0), query.value(1).toString()});
    query.finish();
    for (const auto &row : std::as_const(rows)) {
        QSqlQuery update(db);
        if (!prepare(update, QStringLiteral("UPDATE user SET password=? WHERE userid=?;"),
                     &rowError))
            continue;
        // Each update binds the converted text first and the userid second, matching the
        // statement's placeholders; userid keeps the type it was read with.
        update.addBindValue(ApplicationDatabase::convertVersion1Password(row.second));
        update.addBindValue(row.first);
        exec(update, &rowError);
    }
    return true;
}

// The version of objectName; 0 when it has none or it cannot be read (then with the reason).
int readVersion(const QSqlDatabase &db, const QString &objectName, QString *error)
{
    // As in runWrite, an existing reason is not overwritten.
    if (!db.isOpen()) {
        if (error->isEmpty())
            *error = notOpen();
        return 0;
    }
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT version FROM version WHERE objectname = ?;"), error))
        return 0;
    query.addBindValue(objectName);
    // A missing row returns 0 and leaves *error empty. upgrade relies on this to tell a table that
    // is absent from a version that could not be read.
    if (!exec(query, error) || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool runStep(QSqlDatabase &db, const SchemaStep &step, QString *error)
{
    QSqlQuery query(db);
    // The && means the version is recorded only when the statement ran. Inside runWrite, a failure
    // of either part rolls back both.
    return exec(query, QString::fromLatin1(step.statement), error) &&
           writeVersion(db, QString::fromLatin1(step.objectName), step.version, error);
}

// Brings an opened file up to the current schema versions. Its outcome does not decide
// whether the file opened; a failure is only logged.
void upgrade(QSqlDatabase &db)
{
    QString error;
    // Only version 1 is converted. A version of 2, or 0 (no row or unreadable), skips the
    // conversion.
    if (readVersion(db, QStringLiteral("user"), &error) == 1 &&
        !runWrite(db, &error, convertPasswords))
        qCWarning(lcDatabase) << "Cannot upgrade the user table:" << error;
    for (const SchemaStep &step : SchemaSteps) {
        // Cleared for each step because readVersion keeps an existing reason and the test below
        // skips on any text. Without the clear, one earlier failure would skip every later step.
        error.clear();
        const int version = readVersion(db, QString::fromLatin1(step.objectName), &error);
        // For the savedride step (version 1), a file with no savedride row reads 0, which is 1 -
        // 1, so the step runs. A file that reads 1 already has the table and is skipped.
        if (!error.isEmpty() || version != step.version - 1)
            continue;
        if (!runWrite(db, &error, [&step](QSqlDatabase &db, QString *error) {
                return runStep(db, step, error);
            }))
            qCWarning(lcDatabase) << "Cannot add table" << step.objectName << ":" << error;
    }
}

bool createSchema(QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA encoding = \"UTF-16le\";"))) {
        *error = query.lastError().text();
        qCDebug(lcDatabase) << "PRAGMA encoding failed.";
        return false;
    }
    // The first failing statement stops creation; runWrite in createDatabase then rolls back
    // whatever ran.
    for (const char *statement : SchemaStatements) {
        if (!exec(query, QString::fromLatin1(statement), error))
            return false;
    }
    // A new file records every step's version here, so the upgrade run by a later openDatabase
    // finds nothing to add.
    for (const SchemaStep &step : SchemaSteps) {
        if (!runStep(db, step, error))
            return false;
    }
    return true;
}

// Moves a file that is not our database out of the way under a dated name beside it, together
// with any journal or write-ahead log beside it: those may hold part of its contents, and
// SQLite deletes them when it creates the new file. Returns the new path, or "" when the file
// could not be moved (then with the reason in *error).
// The database holds the account passwords: only the user may read or write it. SQLite gives
// its journal files the database file's permissions.
constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
// Any of these bits, for group or others, makes restrictToOwner narrow the file.
constexpr QFile::Permissions OthersAccess = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

void restrictToOwner(const QString &path)
{
    // Permissions change only when group or others have some access. The file then gets exactly
    // owner read and write, which also drops any owner execute bit.
    if ((QFile::permissions(path) & OthersAccess) && !QFile::setPermissions(path, OwnerOnly))
        qCWarning(lcDatabase) << "Cannot make" << path << "readable by its owner alone";
}

// Makes the empty file that SQLite then fills, so that it is private from the start.
bool createPrivateFile(const QString &path, QString *error)
{
    // The QFile is closed when it goes out of scope, leaving an empty file. SQLite then opens that
    // file as an empty database.
    QFile file(path);
    if (file.exists()) {
        restrictToOwner(path);
        return true;
    }
    // NewOnly makes the open fail when a file appears at path between the exists check and here,
    // rather than truncating it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !file.setPermissions(OwnerOnly)) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString moveAside(const QString &path, QString *error)
{
    // The C locale keeps the digits ASCII whatever the user's locale.
    const QString stamp =
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd-HHmmss"));
    const QStringList companions = {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                    QStringLiteral("-shm")};
    const QString base = path + QStringLiteral(".broken-") + stamp;
    QString target = base;
    // Starts from base and tries base-2, base-3 and so on. A name counts as taken when the file or
    // any of its three companion names exists. For example, if base-2-wal exists, base-3 is the
    // next one tried.
    for (int n = 2;; ++n) {
        bool taken = QFileInfo::exists(target);
        for (const QString &suffix : companions)
            taken = taken || QFileInfo::exists(target + suffix);
        if (!taken)
            break;
        target = base + QLatin1Char('-') + QString::number(n);
    }
    QFile file(path);
    // The file is renamed, never copied and deleted, so its contents are not lost. On failure the
    // path stays in place and createDatabase returns false.
    if (!file.rename(target)) {
        *error =
            QStringLiteral("Cannot move %1 aside to %2: %3").arg(path, target, file.errorString());
        qCWarning(lcDatabase).noquote() << *error;
        return QString();
    }
    // Companions follow only after the main file has moved. A companion that fails to move is only
    // logged, and the move still counts as done.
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
    // Without a driver no connection is registered. Later, QSqlDatabase::database returns an
    // invalid connection and the calls report driverMissing().
    if (QSqlDatabase::isDriverAvailable(QString::fromLatin1(DriverName)))
        QSqlDatabase::addDatabase(QString::fromLatin1(DriverName), connectionName());
    else
        qCWarning(lcDatabase) << "The SQLite driver" << DriverName << "is not available";
}

ApplicationDatabase::~ApplicationDatabase()
{
    // false when the constructor registered nothing because the driver was missing.
    if (!QSqlDatabase::contains(connectionName()))
        return;
    {
        // Kept in its own scope so this handle is destroyed before removeDatabase. Qt warns about
        // a connection removed while a handle to it still exists.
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
    // Clears the error itself because connection() only sets it; every other public call clears
    // m_error before using connection().
    m_error.clear();
    return connection();
}

QSqlDatabase ApplicationDatabase::connection()
{
    // false asks Qt not to open the connection; the branches below decide whether to open it.
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (!db.isValid()) {
        m_error = driverMissing();
    } else if (db.isOpen()) {
        return db;
    } else if (db.databaseName().isEmpty()) {
        m_error = notOpen();
    } else if (!db.open()) {
        m_error =
            QStringLiteral("Cannot open %1: %2").arg(db.databaseName(), db.lastError().text());
        qCWarning(lcDatabase).noquote() << m_error;
    }
    return db;
}

QString ApplicationDatabase::pathIn(const QString &folder)
{
    // The driver is checked before the folder, so with no SQLite driver the reason is always
    // driverMissing().
    if (!QSqlDatabase::database(connectionName(), false).isValid()) {
        m_error = driverMissing();
        return QString();
    }
    const QString path = databasePath(folder);
    if (path.isEmpty())
        m_error = QStringLiteral("The folder %1 does not exist.").arg(folder);
    return path;
}

bool ApplicationDatabase::openDatabase(const QString &folder)
{
    m_error.clear();
    const QString path = pathIn(folder);
    if (path.isEmpty())
        return false;
    // openDatabase never creates a file; a missing file is an error here, and creating one is left
    // to createDatabase.
    if (!QFileInfo::exists(path)) {
        m_error = QStringLiteral("There is no %1.").arg(path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    // When the same file is already open it is not reopened, but the permission check and upgrade
    // below still run on every call.
    if (!db.isOpen() || db.databaseName() != path) {
        if (openFile(db, path, &m_error) != FileState::Usable)
            return false;
    }
    // A database made before it was kept private is made private now.
    restrictToOwner(path);
    // upgrade only logs its failures, so a file that opened counts as open even when a table could
    // not be added.
    upgrade(db);
    return true;
}

bool ApplicationDatabase::createDatabase(const QString &folder)
{
    m_error.clear();
    // Cleared so that only a move made by this call is reported.
    m_movedAsidePath.clear();
    const QString path = pathIn(folder);
    if (path.isEmpty())
        return false;
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);

    if (QFileInfo::exists(path)) {
        switch (openFile(db, path, &m_error)) {
        case FileState::Usable:
            // The existing file stays open, and is upgraded, even though the call returns false.
            upgrade(db);
            m_error = QStringLiteral("%1 is already an application database.").arg(path);
            return false;
        case FileState::Unavailable:
            return false;
        case FileState::NotOurs:
            m_movedAsidePath = moveAside(path, &m_error);
            if (m_movedAsidePath.isEmpty())
                return false;
            // moveAside succeeded, but m_error still holds probe's reason for moving the file. It
            // is cleared so that a successful creation ends with an empty errorString().
            m_error.clear();
            break;
        }
    }

    // The connection may still be open on another file; the new name takes effect only at the next
    // open.
    if (db.isOpen())
        db.close();
    db.setDatabaseName(path);
    // The file is created first, with owner-only permissions, so SQLite never creates it with
    // wider default permissions.
    bool created = createPrivateFile(path, &m_error);
    if (created) {
        created = db.open();
        if (!created)
            m_error = db.lastError().text();
        else
            created = runWrite(db, &m_error, createSchema);
    }
    if (!created) {
        // The file is one this call has just made: it holds nothing but a partial schema.
        m_error = QStringLiteral("Cannot create %1: %2").arg(path, m_error);
        qCWarning(lcDatabase).noquote() << m_error;
        closeAndForget(db);
        QFile::remove(path);
    }
    return created;
}

bool ApplicationDatabase::getUsers(QSqlQueryModel *model)
{
    m_error.clear();
    if (!model) {
        m_error = QStringLiteral("There is no model to fill with the users.");
        return false;
    }
    // Cleared before the connection is checked, so a call that fails leaves the model empty.
    model->clear();
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return false;
    model->setQuery(
        QStringLiteral("SELECT username, password, userid FROM user ORDER BY userid ASC;"), db);
    // A failed query leaves the model without rows and its reason in errorString().
    if (model->lastError().isValid())
        m_error = model->lastError().text();
    return m_error.isEmpty();
}

QSqlTableModel *ApplicationDatabase::createUsersTableModel()
{
    m_error.clear();
    QSqlDatabase db = connection();
    // The model is returned even when the connection is not open; it then holds no rows and the
    // caller still owns it.
    auto *model = new QSqlTableModel(nullptr, db);
    model->setTable(QStringLiteral("user"));
    // Column 0 of the user table is userid, so rows come in the order they were added.
    model->setSort(0, Qt::AscendingOrder);
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    if (db.isOpen() && !model->select())
        m_error = model->lastError().text();
    return model;
}

QString ApplicationDatabase::userPassword(const QString &userName)
{
    return readUserColumn(QStringLiteral("SELECT password FROM user WHERE username = ?;"),
                          userName);
}

QString ApplicationDatabase::findUserNoCase(const QString &userName)
{
    // SQLite's NOCASE folds only ASCII letters, so names differing in case outside ASCII do not
    // match. The result is the name as stored.
    return readUserColumn(
        QStringLiteral("SELECT username FROM user WHERE username = ? COLLATE NOCASE;"), userName);
}

QString ApplicationDatabase::readUserColumn(const QString &statement, const QString &userName)
{
    m_error.clear();
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return QString();
    QSqlQuery query(db);
    if (!prepare(query, statement, &m_error))
        return QString();
    query.addBindValue(userName);
    // No matching row returns an empty string with errorString() empty. A failed query returns the
    // same string, but with a reason.
    if (!exec(query, &m_error) || !query.next())
        return QString();
    return query.value(0).toString();
}

bool ApplicationDatabase::setUser(const QString &userName, const QString &password)
{
    m_error.clear();
    // The existing row is looked up and then updated or inserted, as in writeVersion. Both
    // statements take the password first and the name second.
    return runWrite(connection(), &m_error, [&](QSqlDatabase &db, QString *error) {
        QSqlQuery query(db);
        if (!prepare(query, QStringLiteral("SELECT username FROM user WHERE username=?;"), error))
            return false;
        query.addBindValue(userName);
        if (!exec(query, error))
            return false;
        const bool exists = query.next();
        query.finish();
        const QString statement =
            exists ? QStringLiteral("UPDATE user SET password=? WHERE username=?;")
                   : QStringLiteral("INSERT INTO user (password, username) VALUES (?, ?);");
        if (!prepare(query, statement, error))
            return false;
        query.addBindValue(password);
        query.addBindValue(userName);
        return exec(query, error);
    });
}

void ApplicationDatabase::deleteAllUsers()
{
    m_error.clear();
    runWrite(connection(), &m_error, [](QSqlDatabase &db, QString *error) {
        QSqlQuery query(db);
        // The outcome reaches the caller only through errorString().
        return exec(query, QStringLiteral("DELETE FROM user"), error);
    });
}

bool ApplicationDatabase::setDevice(int deviceId, const QString &manufacturer, const QString &model)
{
    m_error.clear();
    return runWrite(connection(), &m_error, [&](QSqlDatabase &db, QString *error) {
        QSqlQuery query(db);
        if (!prepare(query, QStringLiteral("SELECT deviceid FROM device WHERE deviceid=?;"), error))
            return false;
        query.addBindValue(deviceId);
        if (!exec(query, error))
            return false;
        const bool exists = query.next();
        query.finish();
        const QString statement =
            exists ? QStringLiteral("UPDATE device SET manufacturer=?, model=?, isusb=?, "
                                    "isserial=?, isConfigurable=? WHERE deviceid=?;")
                   : QStringLiteral("INSERT INTO device (manufacturer, model, isusb, isserial, "
                                    "isConfigurable, deviceid) VALUES (?, ?, ?, ?, ?, ?);");
        if (!prepare(query, statement, error))
            return false;
        query.addBindValue(manufacturer);
        query.addBindValue(model);
        // The three flag columns (isusb, isserial, isConfigurable) are always written as 0, on
        // update as well as on insert.
        query.addBindValue(0);
        query.addBindValue(0);
        query.addBindValue(0);
        query.addBindValue(deviceId);
        return exec(query, error);
    });
}

int ApplicationDatabase::getVersion(const QString &objectName)
{
    m_error.clear();
    // A missing row gives 0 with errorString() empty; a failed read gives 0 with a reason.
    return readVersion(connection(), objectName, &m_error);
}

bool ApplicationDatabase::setVersion(const QString &objectName, int version)
{
    m_error.clear();
    return runWrite(connection(), &m_error, [&](QSqlDatabase &db, QString *error) {
        return writeVersion(db, objectName, version, error);
    });
}

void ApplicationDatabase::loadSettings(const QString &section, Settings &values)
{
    m_error.clear();
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT key, value FROM setting WHERE section=?;"),
                 &m_error))
        return;
    query.addBindValue(section);
    if (!exec(query, &m_error))
        return;
    // The caller's map is cleared only after the query has run, so any earlier failure leaves it
    // untouched.
    values.clear();
    while (query.next())
        values.insert(query.value(0).toString(), query.value(1).toString());
}

bool ApplicationDatabase::saveSettings(const QString &section, const Settings &values)
{
    m_error.clear();
    return runWrite(connection(), &m_error, [&](QSqlDatabase &db, QString *error) {
        QSqlQuery query(db);
        // The whole section is replaced: keys not in values are removed, and an empty map deletes
        // the section.
        if (!prepare(query, QStringLiteral("DELETE FROM setting WHERE section=?;"), error))
            return false;
        query.addBindValue(section);
        if (!exec(query, error))
            return false;
        if (!prepare(query,
                     QStringLiteral("INSERT INTO setting (section, key, value) VALUES (?, ?, ?);"),
                     error))
            return false;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // The prepared insert is reused for every entry, with its values rebound by position
            // each time.
            query.bindValue(0, section);
            query.bindValue(1, it.key());
            query.bindValue(2, it.value());
            if (!exec(query, error))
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
        // For "a1": at i=0, 'a' ^ 0 stays 'a'. At i=1, '1' (0x31) ^ 1 gives 0x30, the digit '0',
        // which is kept. The result is "a0". A '-' (0x2D) at i=1 becomes ',', which is neither a
        // letter nor a digit, so '-' stays.
        const int converted = ch.unicode() ^ (i % 4);
        result.append(ch.unicode() < 0x80 && isAsciiLetterOrDigit(converted)
                          ? QChar(static_cast<ushort>(converted))
                          : ch);
    }
    return result;
}

bool ApplicationDatabase::rememberSavedRide(const QString &userName, const QString &rideKey)
{
    m_error.clear();
    return runWrite(connection(), &m_error, [&](QSqlDatabase &db, QString *error) {
        QSqlQuery query(db);
        // The table's primary key is (username, ridekey), so a second insert of the same pair is
        // ignored and the first savedat is kept.
        if (!prepare(query,
                     QStringLiteral("INSERT OR IGNORE INTO savedride (username, ridekey, savedat) "
                                    "VALUES (?, ?, ?);"),
                     error))
            return false;
        query.addBindValue(userName);
        query.addBindValue(rideKey);
        // Whole seconds since the Unix epoch, in UTC.
        query.addBindValue(QDateTime::currentSecsSinceEpoch());
        return exec(query, error);
    });
}

bool ApplicationDatabase::isRideSaved(const QString &userName, const QString &rideKey)
{
    m_error.clear();
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("SELECT 1 FROM savedride WHERE username = ? AND ridekey = ?;"),
                 &m_error))
        return false;
    query.addBindValue(userName);
    query.addBindValue(rideKey);
    // false means either that there is no such row (errorString() empty) or that the query failed
    // (with a reason).
    return exec(query, &m_error) && query.next();
}
