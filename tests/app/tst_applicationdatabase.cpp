// Tests of ApplicationDatabase against the real SQLite driver on files in temporary folders.
#include "ApplicationDatabase.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Brings a database in a data folder to a state, then makes the call that fails there.
using FailingCall = std::function<bool(ApplicationDatabase &, const QString &folder)>;

using Row = QVariantList;
using Rows = QList<Row>;

// Filled by recordConnectionWarnings, cleared in init and required to be empty in cleanup. A test
// that replaces or removes a connection that is still in use therefore fails.
QStringList s_connectionWarnings;
// Saved so that every message is still passed on, and so that cleanupTestCase can put it back.
QtMessageHandler s_previousHandler = nullptr;

// Records the warnings Qt gives when a connection is replaced or removed while still in use.
void recordConnectionWarnings(QtMsgType type, const QMessageLogContext &context,
                              const QString &message)
{
    // Only these two warnings are recorded. Every message, recorded or not, is still handed to the
    // previous handler.
    if (message.contains(QLatin1String("still in use")) ||
        message.contains(QLatin1String("duplicate connection name")))
        s_connectionWarnings.append(message);
    s_previousHandler(type, context, message);
}

QString dbPath(const QTemporaryDir &dir)
{
    // The file ApplicationDatabase keeps inside the test's temporary folder.
    return dir.filePath(ApplicationDatabase::fileName());
}

// Runs statements on a file through a connection of the test's own, as another program would.
bool rawSql(const QString &path, const QStringList &statements)
{
    // The inner scope destroys the QSqlDatabase handle before removeDatabase. Otherwise Qt warns
    // that the connection is still in use, and cleanup fails on that warning.
    const QString name = QStringLiteral("fixture");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            // Once the open or any statement fails, ok stays false and the remaining statements
            // are skipped; the loop itself still runs to the end.
            if (ok && !query.exec(statement)) {
                qWarning() << statement << query.lastError().text();
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

Rows select(QSqlDatabase db, const QString &statement)
{
    // Returns every column of every row as QVariants. On a failed query it logs the error and
    // returns an empty list, so the failure shows up as a mismatch against the expected rows.
    Rows rows;
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        qWarning() << statement << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        Row row;
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        rows.append(row);
    }
    return rows;
}

// Reads a file through a connection of the test's own.
Rows selectFromFile(const QString &path, const QString &statement)
{
    // Follows the same scoping rule as rawSql. The distinct name lets this connection be open
    // alongside the class's own connection on the same file.
    const QString name = QStringLiteral("reader");
    Rows rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // If the open fails, the result is an empty list.
        if (db.open())
            rows = select(db, statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

int count(QSqlDatabase db, const QString &table)
{
    const Rows rows = select(db, QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table));
    // Gives -1 when the query fails, for example on a missing table, so a failure cannot pass as
    // an empty table.
    return rows.isEmpty() ? -1 : rows.first().first().toInt();
}

} // namespace

// Registers the type so that QTest::addColumn can use FailingCall as a data column.
Q_DECLARE_METATYPE(FailingCall)

class TestApplicationDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newFileHoldsSchemaAndSeedRows();
    void openWithoutFileFails();
    void fileIsReadableByTheUserAlone();
    void createKeepsExistingDatabase();
    void unusableFileIsMovedAside_data();
    void unusableFileIsMovedAside();
    void movedAsideNameNeverReplacesAFile();
    void failedSchemaLeavesNoFile();
    void passwordTransform_data();
    void passwordTransform();
    void version1PasswordsAreConvertedOnce();
    void usersKeepIdAndStoredCase();
    void quotesInNamesAndSections_data();
    void quotesInNamesAndSections();
    void settingsSectionIsReplacedWhole();
    void failedLoadLeavesSettings();
    void versions();
    void savedRidesArePerAccount();
    void olderFileGainsSavedRidesOnce();
    void deviceInsertThenUpdate();
    void usersTableModelWritesOnSubmit();
    void failedWriteRollsBack();
    void readOnlyFileRefusesWrites();
    void failuresSayWhy_data();
    void failuresSayWhy();

private:
    // A fresh temporary folder for each test. Resetting it in cleanup deletes the folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestApplicationDatabase::initTestCase()
{
    // A failure in initTestCase stops the whole test case, so no test runs without the SQLite
    // driver.
    QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")),
             "the Qt SQLite driver is needed");
    s_previousHandler = qInstallMessageHandler(recordConnectionWarnings);
}

void TestApplicationDatabase::cleanupTestCase()
{
    qInstallMessageHandler(s_previousHandler);
}

void TestApplicationDatabase::init()
{
    s_connectionWarnings.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestApplicationDatabase::cleanup()
{
    // Every ApplicationDatabase in a test is local and is destroyed on return, so this checks that
    // destruction removes the named connection without Qt warning.
    QVERIFY2(s_connectionWarnings.isEmpty(), qPrintable(s_connectionWarnings.join(u'\n')));
    QVERIFY(!QSqlDatabase::contains(ApplicationDatabase::connectionName()));
    m_dir.reset();
}

void TestApplicationDatabase::fileIsReadableByTheUserAlone()
{
    // It holds the account passwords.
    const QString path = m_dir->filePath(QStringLiteral("application.dat"));
    const auto othersAccess = [&path] {
        // 0x0077 covers the read, write and execute bits for group and others in
        // QFile::Permission. A zero result means only the owner has any access.
        return QFile::permissions(path) & 0x0077;
    };
    {
        ApplicationDatabase adb;
        QVERIFY(adb.createDatabase(m_dir->path()));
        QVERIFY(adb.setUser(QStringLiteral("ann"), QStringLiteral("secret")));
        QCOMPARE(othersAccess(), QFile::Permissions());
        // Making the file private must not take away the owner's own write access.
        QVERIFY(QFile::permissions(path) & QFile::WriteUser);
    }
    // A file an earlier build left readable by everyone is made private when opened.
    QVERIFY(QFile::setPermissions(path, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
                                            QFile::ReadOther));
    // Reopening the widened file in a new object must clear the group and other bits again and
    // still read the stored password.
    ApplicationDatabase adb;
    QVERIFY(adb.openDatabase(m_dir->path()));
    QCOMPARE(othersAccess(), QFile::Permissions());
    QCOMPARE(adb.userPassword(QStringLiteral("ann")), QStringLiteral("secret"));
}

void TestApplicationDatabase::newFileHoldsSchemaAndSeedRows()
{
    // The folder is reached through a link: the connection names the real folder.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("real")));
    const QString link = m_dir->filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("real")), link));

    ApplicationDatabase adb;
    QVERIFY(adb.createDatabase(link));
    QVERIFY(adb.movedAsidePath().isEmpty());
    QSqlDatabase db = adb.database();
    QCOMPARE(db.connectionName(), QStringLiteral("Application"));
    // canonicalFilePath resolves the link, and any link in the temporary path itself, so the
    // comparison holds where the temporary folder is reached through a link.
    QCOMPARE(db.databaseName(), QFileInfo(m_dir->path()).canonicalFilePath() +
                                    QStringLiteral("/real/application.dat"));
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("real/application.dat"))));

    // Ordered by objectId, the insertion order. Every object is at version 1 except user at 2, and
    // savedride comes last.
    const Rows versions = {{QStringLiteral("database"), 1}, {QStringLiteral("user"), 2},
                           {QStringLiteral("device"), 1},   {QStringLiteral("setting"), 1},
                           {QStringLiteral("workout"), 1},  {QStringLiteral("sport"), 1},
                           {QStringLiteral("savedride"), 1}};
    QCOMPARE(
        select(db, QStringLiteral("SELECT objectname, version FROM version ORDER BY objectId;")),
        versions);
    QCOMPARE(count(db, QStringLiteral("user")), 0);
    QCOMPARE(count(db, QStringLiteral("device")), 0);
    QCOMPARE(count(db, QStringLiteral("setting")), 0);
    QCOMPARE(count(db, QStringLiteral("workout")), 0);
    QCOMPARE(count(db, QStringLiteral("savedride")), 0);

    const QStringList sportNames = {
        QStringLiteral("Swim"),    QStringLiteral("Bike"),     QStringLiteral("Run"),
        QStringLiteral("Brick"),   QStringLiteral("X-Train"),  QStringLiteral("Race"),
        QStringLiteral("Day off"), QStringLiteral("Mtn Bike"), QStringLiteral("Strength"),
        QStringLiteral("Custom"),  QStringLiteral("XC-Ski"),   QStringLiteral("Rowing"),
        QStringLiteral("Other")};
    Rows sports;
    // The first twelve names get sporttype 1 to 12 and the last gets 100; for example, i = 11
    // gives 12 "Rowing" and i = 12 gives 100 "Other".
    for (int i = 0; i < sportNames.size(); ++i)
        sports.append({i < 12 ? i + 1 : 100, sportNames.at(i)});
    QCOMPARE(select(db, QStringLiteral("SELECT sporttype, sport FROM sport ORDER BY sporttype;")),
             sports);

    QCOMPARE(select(db, QStringLiteral("PRAGMA encoding;")), Rows({{QStringLiteral("UTF-16le")}}));
    // The listed indexes are the schema's own, plus one that SQLite makes for the primary key of
    // the saved rides table.
    QCOMPARE(select(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                       "ORDER BY name;")),
             Rows({{QStringLiteral("deviceIndex")},
                   // The primary key of the saved rides.
                   {QStringLiteral("sqlite_autoindex_savedride_1")},
                   {QStringLiteral("userIdIndex")},
                   {QStringLiteral("userIndex")},
                   {QStringLiteral("workoutindex")}}));
}

void TestApplicationDatabase::openWithoutFileFails()
{
    ApplicationDatabase adb;
    // openDatabase never creates the file, and a missing folder makes both open and create fail
    // without making the folder.
    QVERIFY(!adb.openDatabase(m_dir->path()));
    QVERIFY(!QFileInfo::exists(dbPath(*m_dir)));
    QVERIFY(!adb.openDatabase(m_dir->filePath(QStringLiteral("missing"))));
    QVERIFY(!adb.createDatabase(m_dir->filePath(QStringLiteral("missing"))));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("missing"))));

    // With nothing open every operation fails cleanly.
    QVERIFY(!adb.database().isOpen());
    QVERIFY(!adb.setUser(QStringLiteral("alice"), QStringLiteral("pw")));
    QCOMPARE(adb.userPassword(QStringLiteral("alice")), QString());
    // With nothing open, getVersion gives 0, the same value it gives for an unknown name.
    QCOMPARE(adb.getVersion(QStringLiteral("database")), 0);
    QVERIFY(
        !adb.saveSettings(QStringLiteral("MAIN"), {{QStringLiteral("user"), QStringLiteral("0")}}));
    QSqlQueryModel model;
    QVERIFY(!adb.getUsers(&model));
    // None of the failed calls created a file as a side effect.
    QVERIFY(!QFileInfo::exists(dbPath(*m_dir)));
}

void TestApplicationDatabase::createKeepsExistingDatabase()
{
    {
        ApplicationDatabase adb;
        QVERIFY(adb.createDatabase(m_dir->path()));
        QVERIFY(adb.setUser(QStringLiteral("alice"), QStringLiteral("secret")));
    }
    const QByteArray before = readFile(dbPath(*m_dir));
    QVERIFY(!before.isEmpty());

    ApplicationDatabase adb;
    // createDatabase refuses a folder that already holds a database. It moves nothing aside,
    // leaves the bytes as they were and adds no file.
    QVERIFY(!adb.createDatabase(m_dir->path()));
    QVERIFY(adb.movedAsidePath().isEmpty());
    QCOMPARE(readFile(dbPath(*m_dir)), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList{ApplicationDatabase::fileName()});
    QVERIFY(adb.openDatabase(m_dir->path()));
    QCOMPARE(adb.userPassword(QStringLiteral("alice")), QStringLiteral("secret"));
}

void TestApplicationDatabase::unusableFileIsMovedAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("garbage") << QStringLiteral("garbage");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("foreign SQLite database") << QStringLiteral("foreign");
    QTest::newRow("truncated database") << QStringLiteral("truncated");
}

void TestApplicationDatabase::unusableFileIsMovedAside()
{
    QFETCH(QString, kind);
    const QString path = dbPath(*m_dir);
    if (kind == QLatin1String("garbage")) {
        // 300 copies of the line give a few thousand bytes of text with no SQLite header.
        QVERIFY(writeFile(path, QByteArray("not a database at all\n").repeated(300)));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(writeFile(path, QByteArray()));
    } else if (kind == QLatin1String("foreign")) {
        // A valid SQLite file with a setting table but no version table, so being SQLite is not
        // enough for it to be accepted.
        QVERIFY(rawSql(path, {QStringLiteral("CREATE TABLE notes (id INTEGER, text TEXT);"),
                              QStringLiteral("INSERT INTO notes VALUES (1, 'keep me');"),
                              QStringLiteral("CREATE TABLE setting (section, key, value);"),
                              QStringLiteral("INSERT INTO setting VALUES ('MAIN', 'a', 'b');")}));
    } else {
        {
            // The object is destroyed in this scope, so its connection is closed before the file
            // is cut short.
            ApplicationDatabase own;
            QVERIFY(own.createDatabase(m_dir->path()));
        }
        const QByteArray whole = readFile(path);
        QVERIFY(whole.size() > 2000);
        // Keeps only the first 2000 bytes of a file known to be longer.
        QVERIFY(writeFile(path, whole.left(2000)));
    }
    const QByteArray original = readFile(path);

    ApplicationDatabase adb;
    // Opening refuses every kind of unusable file, and the writes that follow fail, all without
    // touching the file or adding another one. Only createDatabase below moves the file aside.
    QVERIFY(!adb.openDatabase(m_dir->path()));
    QCOMPARE(readFile(path), original);
    QVERIFY(!adb.saveSettings(QStringLiteral("MAIN"), {}));
    QVERIFY(!adb.setVersion(QStringLiteral("database"), 1));
    QCOMPARE(readFile(path), original);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList{ApplicationDatabase::fileName()});

    // createDatabase renames the unusable file beside the original and builds a fresh one in its
    // place. movedAsidePath names the renamed file.
    QVERIFY(adb.createDatabase(m_dir->path()));
    const QString aside = adb.movedAsidePath();
    QCOMPARE(QFileInfo(aside).absolutePath(), QFileInfo(path).absolutePath());
    // ASCII digits whatever the locale (a second run of this test uses an Arabic one).
    QVERIFY2(QRegularExpression(QStringLiteral("^application\\.dat\\.broken-[0-9]{8}-[0-9]{6}$"))
                 .match(QFileInfo(aside).fileName())
                 .hasMatch(),
             qPrintable(aside));
    // The renamed file keeps the old bytes unchanged.
    QCOMPARE(readFile(aside), original);

    // The fresh database is fully usable, and its settings start out empty.
    QCOMPARE(adb.getVersion(QStringLiteral("database")), 1);
    QVERIFY(adb.setUser(QStringLiteral("alice"), QStringLiteral("pw")));
    QCOMPARE(adb.userPassword(QStringLiteral("alice")), QStringLiteral("pw"));
    ApplicationDatabase::Settings main;
    adb.loadSettings(QStringLiteral("MAIN"), main);
    QVERIFY(main.isEmpty());
}

void TestApplicationDatabase::movedAsideNameNeverReplacesAFile()
{
    // Occupy the plain dated names for the next seconds so that the suffix must be used.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList occupied;
    // Ten consecutive seconds from now are taken, so the test passes even if createDatabase runs a
    // few seconds later.
    for (int s = 0; s < 10; ++s) {
        const QString name = dbPath(*m_dir) + QStringLiteral(".broken-") +
                             now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QVERIFY(writeFile(name, name.toUtf8()));
        occupied.append(name);
    }
    QVERIFY(writeFile(dbPath(*m_dir), QByteArray("garbage")));

    ApplicationDatabase adb;
    QVERIFY(adb.createDatabase(m_dir->path()));
    // With the plain dated name taken, the class appends "-2". chopped(2) removes that suffix,
    // which must leave one of the occupied names.
    QVERIFY2(adb.movedAsidePath().endsWith(QLatin1String("-2")), qPrintable(adb.movedAsidePath()));
    QVERIFY(occupied.contains(adb.movedAsidePath().chopped(2)));
    QCOMPARE(readFile(adb.movedAsidePath()), QByteArray("garbage"));
    // None of the files that were already there was overwritten.
    for (const QString &name : std::as_const(occupied))
        QCOMPARE(readFile(name), name.toUtf8());
}

void TestApplicationDatabase::failedSchemaLeavesNoFile()
{
    // A folder where SQLite wants its journal makes the first write of the schema fail.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("application.dat-journal")));
    ApplicationDatabase adb;
    QVERIFY(!adb.createDatabase(m_dir->path()));
    // A failed schema write leaves no partial file, nothing moved aside and no open connection.
    QVERIFY(!QFileInfo::exists(dbPath(*m_dir)));
    QVERIFY(adb.movedAsidePath().isEmpty());
    QVERIFY(!adb.database().isOpen());

    // Once the obstacle is removed, the same object can create the database, so the earlier
    // failure left nothing that blocks a retry.
    QVERIFY(QDir(m_dir->path()).rmdir(QStringLiteral("application.dat-journal")));
    QVERIFY(adb.createDatabase(m_dir->path()));
    QCOMPARE(adb.getVersion(QStringLiteral("sport")), 1);
}

void TestApplicationDatabase::passwordTransform_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // Every row fits this rule: XOR each code below 128 with its position mod 4, and keep the
    // result only if it is an ASCII letter or digit. For example, 'c' (99) at position 2 gives 97,
    // 'a'; 'A' at position 1 would give '@' and is kept.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("code 64 at position 1 becomes A")
        << QStringLiteral("x@") << QStringLiteral("xA");
    QTest::newRow("A at position 1 stays") << QStringLiteral("xA") << QStringLiteral("xA");
    QTest::newRow("positions 0, 4, 8 unchanged")
        << QStringLiteral("@@@@@@@@@") << QStringLiteral("@ABC@ABC@");
    QTest::newRow("letters and digits") << QStringLiteral("xbcd1032") << QStringLiteral("xcag1111");
    QTest::newRow("non-alphanumeric result keeps input")
        << QStringLiteral("a-.!") << QStringLiteral("a-.!");
    QTest::newRow("codes above 127 unchanged")
        << QString::fromUtf8("\xc3\xa9\xc3\xa9\xc5\x80\xc5\x81")
        << QString::fromUtf8("\xc3\xa9\xc3\xa9\xc5\x80\xc5\x81");
}

void TestApplicationDatabase::passwordTransform()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QString converted = ApplicationDatabase::convertVersion1Password(stored);
    QCOMPARE(converted, expected);
    // The conversion never changes the length.
    QCOMPARE(converted.size(), stored.size());
}

void TestApplicationDatabase::version1PasswordsAreConvertedOnce()
{
    // A file as version 1 of the user table left it; converting twice would give other text.
    QVERIFY(
        rawSql(dbPath(*m_dir),
               {QStringLiteral("CREATE TABLE version (objectId INTEGER PRIMARY KEY "
                               "AUTOINCREMENT,objectname TEXT,version INTEGER);"),
                QStringLiteral("INSERT INTO version (objectname, version) values ('database', 1);"),
                QStringLiteral("INSERT INTO version (objectname, version) values ('user', 1);"),
                QStringLiteral("CREATE TABLE user (userid INTEGER PRIMARY KEY "
                               "AUTOINCREMENT,username TEXT,password TEXT);"),
                QStringLiteral("INSERT INTO user (username, password) VALUES ('alice', 'xbcd');"),
                QStringLiteral("INSERT INTO user (username, password) VALUES ('bob', 'A@@@@');"),
                QStringLiteral("CREATE TABLE setting (section TEXT, key TEXT, value TEXT);")}));
    // The stored passwords after one conversion, with name, password and user id in the model's
    // column order. 'A@@@@' becomes 'AABC@' by the rule of the transform rows.
    const Rows converted = {{QStringLiteral("alice"), QStringLiteral("xcag"), 1},
                            {QStringLiteral("bob"), QStringLiteral("AABC@"), 2}};
    // The second pass opens a file already at user version 2. It must not convert again and must
    // keep a single version row for user.
    for (int pass = 0; pass < 2; ++pass) {
        ApplicationDatabase adb;
        QVERIFY(adb.openDatabase(m_dir->path()));
        QCOMPARE(adb.getVersion(QStringLiteral("user")), 2);
        QCOMPARE(select(adb.database(),
                        QStringLiteral("SELECT COUNT(*) FROM version WHERE objectname = 'user';")),
                 Rows({{1}}));
        QSqlQueryModel model;
        QVERIFY(adb.getUsers(&model));
        Rows users;
        for (int row = 0; row < model.rowCount(); ++row)
            users.append({model.index(row, 0).data(), model.index(row, 1).data(),
                          model.index(row, 2).data()});
        QCOMPARE(users, converted);
        QCOMPARE(adb.userPassword(QStringLiteral("bob")), QStringLiteral("AABC@"));
    }
}

void TestApplicationDatabase::usersKeepIdAndStoredCase()
{
    ApplicationDatabase adb;
    QVERIFY(adb.createDatabase(m_dir->path()));
    // Setting an existing name replaces its password and keeps its id 1 instead of adding a row,
    // which leaves two rows.
    QVERIFY(adb.setUser(QStringLiteral("alice"), QStringLiteral("one")));
    QVERIFY(adb.setUser(QStringLiteral("bob"), QStringLiteral("two")));
    QVERIFY(adb.setUser(QStringLiteral("alice"), QStringLiteral("three")));

    QSqlQueryModel model;
    QVERIFY(!adb.getUsers(nullptr));
    QVERIFY(adb.getUsers(&model));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("alice"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("three"));
    QCOMPARE(model.index(0, 2).data().toInt(), 1);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("bob"));
    QCOMPARE(model.index(1, 2).data().toInt(), 2);

    QCOMPARE(adb.userPassword(QStringLiteral("alice")), QStringLiteral("three"));
    // userPassword matches the name exactly. findUserNoCase matches regardless of case but returns
    // the spelling as stored.
    QCOMPARE(adb.userPassword(QStringLiteral("ALICE")), QString());
    QCOMPARE(adb.findUserNoCase(QStringLiteral("ALICE")), QStringLiteral("alice"));
    QCOMPARE(adb.findUserNoCase(QStringLiteral("carol")), QString());

    // After deleteAllUsers the reused model reads no rows, and passwords are gone.
    adb.deleteAllUsers();
    QVERIFY(adb.getUsers(&model));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(adb.userPassword(QStringLiteral("bob")), QString());
}

void TestApplicationDatabase::quotesInNamesAndSections_data()
{
    QTest::addColumn<QString>("name");
    // Names and sections that contain quotes must be stored and matched as plain text.
    QTest::newRow("apostrophe") << QStringLiteral("o'brien");
    QTest::newRow("double quotes") << QStringLiteral("say \"hi\"");
    QTest::newRow("double-quote injection") << QStringLiteral("x\" OR \"1\"=\"1");
    QTest::newRow("single-quote injection") << QStringLiteral("x' OR '1'='1");
}

void TestApplicationDatabase::quotesInNamesAndSections()
{
    QFETCH(QString, name);
    ApplicationDatabase adb;
    QVERIFY(adb.createDatabase(m_dir->path()));
    // The victim user and its settings section must come through every call with the quoted name
    // unchanged.
    QVERIFY(adb.setUser(QStringLiteral("victim"), QStringLiteral("secret")));
    const ApplicationDatabase::Settings other = {{QStringLiteral("port"), QStringLiteral("COM1")}};
    QVERIFY(adb.saveSettings(QStringLiteral("victim"), other));

    QCOMPARE(adb.userPassword(name), QString());
    QCOMPARE(adb.findUserNoCase(name), QString());
    QVERIFY(adb.setUser(name, QStringLiteral("pw of ") + name));
    QCOMPARE(adb.userPassword(name), QStringLiteral("pw of ") + name);
    QCOMPARE(adb.findUserNoCase(name.toUpper()), name);
    QCOMPARE(adb.userPassword(QStringLiteral("victim")), QStringLiteral("secret"));

    ApplicationDatabase::Settings loaded = {{QStringLiteral("stale"), QStringLiteral("x")}};
    adb.loadSettings(name, loaded);
    // Loading a section that has no rows empties the map, removing the stale entry.
    QVERIFY(loaded.isEmpty());
    const ApplicationDatabase::Settings values = {{QStringLiteral("port"), name},
                                                  {name, QStringLiteral("value")}};
    // The quoted name is used as section, key and value at once.
    QVERIFY(adb.saveSettings(name, values));
    adb.loadSettings(name, loaded);
    QCOMPARE(loaded, values);
    adb.loadSettings(QStringLiteral("victim"), loaded);
    QCOMPARE(loaded, other);
}

void TestApplicationDatabase::settingsSectionIsReplacedWhole()
{
    ApplicationDatabase adb;
    QVERIFY(adb.createDatabase(m_dir->path()));
    const ApplicationDatabase::Settings port = {
        {QStringLiteral("port"), QStringLiteral("ttyUSB0")}};
    QVERIFY(adb.saveSettings(QStringLiteral("MAIN"),
                             {{QStringLiteral("user"), QStringLiteral("0")},
                              {QStringLiteral("device"), QStringLiteral("2")}}));
    // A second section that must survive every later save of MAIN.
    QVERIFY(adb.saveSettings(QStringLiteral("Joule GPS"), port));

    const ApplicationDatabase::Settings one = {{QStringLiteral("user"), QStringLiteral("1")}};
    // Saving a section replaces it whole, so the old "device" key of MAIN disappears rather than
    // being kept next to the new "user".
    QVERIFY(adb.saveSettings(QStringLiteral("MAIN"), one));
    ApplicationDatabase::Settings loaded;
    adb.loadSettings(QStringLiteral("MAIN"), loaded);
    QCOMPARE(loaded, one);
    adb.loadSettings(QStringLiteral("Joule GPS"), loaded);
    QCOMPARE(loaded, port);

    // Saving an empty map leaves the section with no rows at all, while the other section stays in
    // the table.
    QVERIFY(adb.saveSettings(QStringLiteral("MAIN"), {}));
    adb.loadSettings(QStringLiteral("MAIN"), loaded);
    QVERIFY(loaded.isEmpty());
    QCOMPARE(
        select(adb.database(), QStringLiteral("SELECT section, key, value FROM setting;")),
        Rows({{QStringLiteral("Joule GPS"), QStringLiteral("port"), QStringLiteral("ttyUSB0")}}));
}

void TestApplicationDatabase::failedLoadLeavesSettings()
{
    const ApplicationDatabase::Settings kept = {{QStringLiteral("user"), QStringLiteral("3")}};
    ApplicationDatabase adb;
    ApplicationDatabase::Settings values = kept;
    // When loading fails, whether because nothing is open or because the table is missing, the map
    // is left as passed. Compare this with a successful load of an empty section, which clears it.
    adb.loadSettings(QStringLiteral("MAIN"), values);
    QCOMPARE(values, kept);

    QVERIFY(adb.createDatabase(m_dir->path()));
    {
        QSqlQuery query(adb.database());
        QVERIFY(query.exec(QStringLiteral("DROP TABLE setting;")));
    }
    adb.loadSettings(QStringLiteral("MAIN"), values);
    QCOMPARE(values, kept);
    QVERIFY(!adb.saveSettings(QStringLiteral("MAIN"), kept));
}

void TestApplicationDatabase::versions()
{
    ApplicationDatabase adb;
    QVERIFY(adb.createDatabase(m_dir->path()));
    QCOMPARE(adb.getVersion(QStringLiteral("nothing")), 0);
    // Setting an unknown name inserts a row, and setting it again updates that row. The table then
    // holds the 7 seeded rows plus this one, 8 in all.
    QVERIFY(adb.setVersion(QStringLiteral("nothing"), 3));
    QCOMPARE(adb.getVersion(QStringLiteral("nothing")), 3);
    QVERIFY(adb.setVersion(QStringLiteral("nothing"), 4));
    QCOMPARE(adb.getVersion(QStringLiteral("nothing")), 4);
    QCOMPARE(count(adb.database(), QStringLiteral("version")), 8);
    QCOMPARE(adb.getVersion(QStringLiteral("workout")), 1);
}

void TestApplicationDatabase::savedRidesArePerAccount()
{
    // Quotes in names and keys reach the file as data, never as SQL.
    const QString ann = QStringLiteral("o'brien \"ann\"");
    const QString bob = QStringLiteral("bob");
    const QString ride = QStringLiteral("CycleOps%2CX|2024-05-03T07:00:00.000Z|ab'cd");
    const QString other = QStringLiteral("CycleOps%2CX|2024-05-04T07:00:00.000Z|ab'cd");
    {
        ApplicationDatabase adb;
        QVERIFY(adb.createDatabase(m_dir->path()));
        QVERIFY(!adb.isRideSaved(ann, ride));
        QVERIFY(adb.rememberSavedRide(ann, ride));
        // Remembering the same account and ride twice still succeeds and stores a single row. That
        // is why ann's ride and bob's ride make a count of 2.
        QVERIFY(adb.rememberSavedRide(ann, ride));
        QVERIFY(adb.rememberSavedRide(bob, other));
        QCOMPARE(count(adb.database(), QStringLiteral("savedride")), 2);
    }
    ApplicationDatabase adb;
    QVERIFY(adb.openDatabase(m_dir->path()));
    // A ride is remembered for its own account only, survives reopening, and matches the account
    // name exactly, including case.
    QVERIFY(adb.isRideSaved(ann, ride));
    QVERIFY(!adb.isRideSaved(ann, other));
    QVERIFY(!adb.isRideSaved(bob, ride));
    QVERIFY(adb.isRideSaved(bob, other));
    QVERIFY(!adb.isRideSaved(QStringLiteral("O'BRIEN \"ANN\""), ride));
    QVERIFY(adb.errorString().isEmpty());
}

void TestApplicationDatabase::olderFileGainsSavedRidesOnce()
{
    // A file made before rides were remembered: no savedride table and no version row for it.
    QVERIFY(
        rawSql(dbPath(*m_dir),
               {QStringLiteral("CREATE TABLE version (objectId INTEGER PRIMARY KEY "
                               "AUTOINCREMENT,objectname TEXT,version INTEGER);"),
                QStringLiteral("INSERT INTO version (objectname, version) values ('database', 1);"),
                QStringLiteral("INSERT INTO version (objectname, version) values ('user', 2);"),
                QStringLiteral("CREATE TABLE user (userid INTEGER PRIMARY KEY "
                               "AUTOINCREMENT,username TEXT,password TEXT);"),
                QStringLiteral("INSERT INTO user (username, password) VALUES ('ann', 'pw');")}));
    // On every opening, the missing table and its version row are added only when absent, so the
    // second pass still finds one row. The first pass finds no ride; the second finds the one the
    // first pass remembered.
    for (int pass = 0; pass < 2; ++pass) {
        ApplicationDatabase adb;
        QVERIFY(adb.openDatabase(m_dir->path()));
        QCOMPARE(adb.getVersion(QStringLiteral("savedride")), 1);
        QCOMPARE(select(adb.database(), QStringLiteral("SELECT COUNT(*) FROM version WHERE "
                                                       "objectname = 'savedride';")),
                 Rows({{1}}));
        // What the first opening remembered survives the second.
        QCOMPARE(adb.isRideSaved(QStringLiteral("ann"), QStringLiteral("k")), pass == 1);
        QVERIFY(adb.rememberSavedRide(QStringLiteral("ann"), QStringLiteral("k")));
        QCOMPARE(adb.userPassword(QStringLiteral("ann")), QStringLiteral("pw"));
    }
}

void TestApplicationDatabase::deviceInsertThenUpdate()
{
    ApplicationDatabase adb;
    QVERIFY(adb.createDatabase(m_dir->path()));
    const QString all = QStringLiteral(
        "SELECT deviceid, manufacturer, model, isusb, isserial, isConfigurable FROM device;");
    // The first call inserts device 7. The second updates the same row in place, and the flag
    // columns stay 0 in both.
    QVERIFY(adb.setDevice(7, QStringLiteral("CycleOps"), QStringLiteral("Joule")));
    QCOMPARE(select(adb.database(), all),
             Rows({{7, QStringLiteral("CycleOps"), QStringLiteral("Joule"), 0, 0, 0}}));
    QVERIFY(adb.setDevice(7, QStringLiteral("Timex"), QStringLiteral("Run Trainer")));
    QCOMPARE(select(adb.database(), all),
             Rows({{7, QStringLiteral("Timex"), QStringLiteral("Run Trainer"), 0, 0, 0}}));
}

void TestApplicationDatabase::usersTableModelWritesOnSubmit()
{
    ApplicationDatabase adb;
    QVERIFY(adb.createDatabase(m_dir->path()));
    QVERIFY(adb.setUser(QStringLiteral("zed"), QStringLiteral("one")));
    QVERIFY(adb.setUser(QStringLiteral("amy"), QStringLiteral("two")));

    // The caller owns the returned model, held here by the unique_ptr.
    std::unique_ptr<QSqlTableModel> model(adb.createUsersTableModel());
    QVERIFY(model);
    QCOMPARE(model->tableName(), QStringLiteral("user"));
    QCOMPARE(model->editStrategy(), QSqlTableModel::OnManualSubmit);
    QCOMPARE(model->rowCount(), 2);
    // Rows come back in insertion order, with zed before amy. Column 1 holds the name and column 2
    // the password.
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("zed"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("amy"));

    QVERIFY(model->setData(model->index(0, 2), QStringLiteral("changed")));
    // With manual submit, setData changes only the model, and the file sees the new password only
    // after submitAll.
    QCOMPARE(adb.userPassword(QStringLiteral("zed")), QStringLiteral("one"));
    QVERIFY2(model->submitAll(), qPrintable(model->lastError().text()));
    QCOMPARE(adb.userPassword(QStringLiteral("zed")), QStringLiteral("changed"));
}

void TestApplicationDatabase::failedWriteRollsBack()
{
    ApplicationDatabase adb;
    QVERIFY(adb.createDatabase(m_dir->path()));
    const ApplicationDatabase::Settings before = {{QStringLiteral("device"), QStringLiteral("2")},
                                                  {QStringLiteral("user"), QStringLiteral("0")}};
    QVERIFY(adb.saveSettings(QStringLiteral("MAIN"), before));
    {
        // The second insert is refused after the delete and the first insert have run.
        QSqlQuery query(adb.database());
        QVERIFY(query.exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON setting WHEN NEW.key = 'bad' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    }
    // The trigger lets "a" in but aborts on "bad", so the earlier delete and insert have to be
    // undone.
    QVERIFY(
        !adb.saveSettings(QStringLiteral("MAIN"), {{QStringLiteral("a"), QStringLiteral("1")},
                                                   {QStringLiteral("bad"), QStringLiteral("2")}}));
    ApplicationDatabase::Settings loaded;
    adb.loadSettings(QStringLiteral("MAIN"), loaded);
    QCOMPARE(loaded, before);

    // No transaction was left open: another connection sees the committed state, and the
    // next write reaches the file.
    const QString all = QStringLiteral("SELECT key, value FROM setting ORDER BY key;");
    // A separate connection reads the file, so it sees only what was committed.
    QCOMPARE(selectFromFile(dbPath(*m_dir), all),
             Rows({{QStringLiteral("device"), QStringLiteral("2")},
                   {QStringLiteral("user"), QStringLiteral("0")}}));
    QVERIFY(adb.saveSettings(QStringLiteral("MAIN"), {{QStringLiteral("a"), QStringLiteral("1")}}));
    QCOMPARE(selectFromFile(dbPath(*m_dir), all),
             Rows({{QStringLiteral("a"), QStringLiteral("1")}}));
}

void TestApplicationDatabase::readOnlyFileRefusesWrites()
{
    {
        ApplicationDatabase adb;
        QVERIFY(adb.createDatabase(m_dir->path()));
        QVERIFY(adb.setUser(QStringLiteral("alice"), QStringLiteral("one")));
        QVERIFY(adb.setDevice(1, QStringLiteral("m"), QStringLiteral("x")));
    }
    const QByteArray before = readFile(dbPath(*m_dir));

    ApplicationDatabase adb;
    // The read-only option is set on the class's named connection before openDatabase opens it, so
    // the open uses it.
    QSqlDatabase::database(ApplicationDatabase::connectionName(), false)
        .setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QVERIFY(adb.openDatabase(m_dir->path()));
    // Every write fails: updating a user, adding a user, updating a device, versions, saved rides
    // and settings.
    QVERIFY(!adb.setUser(QStringLiteral("alice"), QStringLiteral("two")));
    QVERIFY(!adb.setUser(QStringLiteral("bob"), QStringLiteral("two")));
    QVERIFY(!adb.setDevice(1, QStringLiteral("other"), QStringLiteral("y")));
    QVERIFY(!adb.setVersion(QStringLiteral("user"), 3));
    QVERIFY(!adb.rememberSavedRide(QStringLiteral("alice"), QStringLiteral("key")));
    QVERIFY(
        !adb.saveSettings(QStringLiteral("MAIN"), {{QStringLiteral("user"), QStringLiteral("0")}}));
    // deleteAllUsers returns nothing, so its failure shows only in the password that is still
    // there.
    adb.deleteAllUsers();
    QCOMPARE(adb.userPassword(QStringLiteral("alice")), QStringLiteral("one"));
    QCOMPARE(adb.getVersion(QStringLiteral("user")), 2);
    // The file's bytes are identical, so no failed write reached the disk.
    QCOMPARE(readFile(dbPath(*m_dir)), before);
}

void TestApplicationDatabase::failuresSayWhy_data()
{
    // Each call returns false when the expected failure happens. A setup step that fails makes it
    // return true through the leading ! and ||, so broken setup fails the test instead of passing
    // as the expected failure.
    QTest::addColumn<FailingCall>("call");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder missing")
        << FailingCall([](ApplicationDatabase &adb, const QString &folder) {
               return adb.openDatabase(folder + QStringLiteral("/missing"));
           })
        << QStringLiteral("does not exist");
    QTest::newRow("no file") << FailingCall([](ApplicationDatabase &adb, const QString &folder) {
        return adb.openDatabase(folder);
    }) << QStringLiteral("There is no");
    QTest::newRow("not a database")
        << FailingCall([](ApplicationDatabase &adb, const QString &folder) {
               // The open must fail on a file that exists but holds text.
               return writeFile(folder + QStringLiteral("/application.dat"), "garbage") &&
                      adb.openDatabase(folder);
           })
        << QStringLiteral("application.dat is not");
    QTest::newRow("nothing open") << FailingCall([](ApplicationDatabase &adb, const QString &) {
        return adb.setUser(QStringLiteral("alice"), QStringLiteral("pw"));
    }) << QStringLiteral("No application database is open");
    QTest::newRow("already there")
        << FailingCall([](ApplicationDatabase &adb, const QString &folder) {
               // The first create must succeed; the second, on the same folder, is the failure
               // under test.
               return !adb.createDatabase(folder) || adb.createDatabase(folder);
           })
        << QStringLiteral("already");
    QTest::newRow("schema refused")
        << FailingCall([](ApplicationDatabase &adb, const QString &folder) {
               return !QDir(folder).mkdir(QStringLiteral("application.dat-journal")) ||
                      adb.createDatabase(folder);
           })
        << QStringLiteral("Cannot create");
    // loadSettings returns nothing, so an empty errorString is what counts as success here.
    QTest::newRow("table missing")
        << FailingCall([](ApplicationDatabase &adb, const QString &folder) {
               if (!adb.createDatabase(folder) ||
                   !QSqlQuery(adb.database()).exec(QStringLiteral("DROP TABLE setting;")))
                   return true;
               ApplicationDatabase::Settings values;
               adb.loadSettings(QStringLiteral("MAIN"), values);
               return adb.errorString().isEmpty();
           })
        << QStringLiteral("no such table");
    QTest::newRow("write refused")
        << FailingCall([](ApplicationDatabase &adb, const QString &folder) {
               return !adb.createDatabase(folder) ||
                      !QSqlQuery(adb.database())
                           .exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON setting "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;")) ||
                      adb.saveSettings(QStringLiteral("MAIN"),
                                       {{QStringLiteral("user"), QStringLiteral("0")}});
           })
        << QStringLiteral("refused");
    QTest::newRow("read-only file")
        << FailingCall([](ApplicationDatabase &adb, const QString &folder) {
               if (!adb.createDatabase(folder))
                   return true;
               // The open connection is closed before the option is set, so the following
               // openDatabase reopens it read-only.
               QSqlDatabase db = adb.database();
               db.close();
               db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
               return !adb.openDatabase(folder) ||
                      adb.setDevice(3, QStringLiteral("CycleOps"), QStringLiteral("HubMeter"));
           })
        << QStringLiteral("readonly");
}

void TestApplicationDatabase::failuresSayWhy()
{
    QFETCH(FailingCall, call);
    QFETCH(QString, reason);
    ApplicationDatabase adb;
    // The failure must leave a reason in errorString that contains the given text.
    QVERIFY(!call(adb, m_dir->path()));
    QVERIFY2(adb.errorString().contains(reason), qPrintable(adb.errorString()));

    // The next call that works clears the reason.
    if (adb.database().isOpen()) {
        QVERIFY(adb.getVersion(QStringLiteral("database")) == 1);
        QCOMPARE(adb.errorString(), QString());
    }
}

QTEST_GUILESS_MAIN(TestApplicationDatabase)
#include "tst_applicationdatabase.moc"
