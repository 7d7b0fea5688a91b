// Tests of the folder names for athletes and accounts and of the queued/saved folder helpers.
#include "AccountDirectory.h"
#include "QueueFolders.h"
#include "SafeFolderName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates missing parent folders and writes one byte. It returns true only if both the open and
// the write succeed.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

// Covers how names become folder names, how queued paths map to saved ones, how workout files are
// counted, and how a folder is mapped back to an account.
class TestQueueFolders : public QObject
{
    Q_OBJECT

private slots:
    void validNamesStayAsTheyAre_data();
    void validNamesStayAsTheyAre();
    void unsafeNamesStayInsideTheirFolder_data();
    void unsafeNamesStayInsideTheirFolder();
    void mappingIsStableAndKeepsNamesApart();
    void savedPathReplacesOnlyTheDataFoldersQueued_data();
    void savedPathReplacesOnlyTheDataFoldersQueued();
    void countsOnlyWorkoutFilesOfEveryAccountFolder();
    void madeFoldersAreTheUsersAlone();
    void folderFindsItsAccount_data();
    void folderFindsItsAccount();
};

// These names pass isValid and come back from forName unchanged. A backslash is allowed, and 255
// single-byte characters is still accepted.
void TestQueueFolders::validNamesStayAsTheyAre_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("alice");
    QTest::newRow("blanks and case") << QStringLiteral("Alice Smith");
    QTest::newRow("e-mail") << QStringLiteral("alice@example.org");
    QTest::newRow("dots inside") << QStringLiteral("a.b..c");
    QTest::newRow("leading dot") << QStringLiteral(".alice");
    QTest::newRow("three dots") << QStringLiteral("...");
    QTest::newRow("non-latin") << QStringLiteral("Jürgen Ødegård 山田");
    QTest::newRow("backslash") << QStringLiteral("dom\\user");
    QTest::newRow("255 bytes") << QString(255, QLatin1Char('a'));
}

void TestQueueFolders::validNamesStayAsTheyAre()
{
    QFETCH(QString, name);
    QVERIFY(SafeFolderName::isValid(name));
    QCOMPARE(SafeFolderName::forName(name), name);
}

// "readable" is the expected text before a '-' and an eight-character suffix. For example, "../x"
// becomes "_x-" plus eight characters, eleven in all.
void TestQueueFolders::unsafeNamesStayInsideTheirFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("readable");
    QTest::newRow("parent then name") << QStringLiteral("../x") << QStringLiteral("_x");
    QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral("a_b");
    QTest::newRow("empty") << QString() << QStringLiteral("unnamed");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("unnamed");
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("unnamed");
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QStringLiteral("_etc_passwd");
    // Slashes become underscores but dots are kept, so "../../../tmp" reads "_.._.._tmp".
    QTest::newRow("deep parent") << QStringLiteral("../../../tmp") << QStringLiteral("_.._.._tmp");
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                         << QStringLiteral("a_b");
    // 300 characters are cut to 246, and the 9-character suffix brings the name to 255.
    QTest::newRow("too long") << QString(300, QLatin1Char('b')) << QString(246, QLatin1Char('b'));
}

void TestQueueFolders::unsafeNamesStayInsideTheirFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, readable);
    QVERIFY(!SafeFolderName::isValid(name));
    const QString folder = SafeFolderName::forName(name);
    QVERIFY(SafeFolderName::isValid(folder));
    QVERIFY2(folder.startsWith(readable + QLatin1Char('-')), qPrintable(folder));
    // The readable part, one '-', then eight characters: nine more than the readable part.
    QCOMPARE(folder.size(), readable.size() + 9);

    // The folder made for the name is a direct child of its parent, on the real file system.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir saved(root.filePath(QStringLiteral("saved")));
    QVERIFY(saved.mkpath(folder));
    // The canonical parent must equal the saved folder itself, so the made folder cannot sit
    // anywhere else.
    QCOMPARE(QFileInfo(saved.filePath(folder)).canonicalPath(), saved.canonicalPath());
}

void TestQueueFolders::mappingIsStableAndKeepsNamesApart()
{
    // "a/b" and "a_b" would share the readable text "a_b", and the empty name, "." and ".." all
    // read "unnamed". Only the suffix keeps them apart.
    const QStringList names = {QString(),
                               QStringLiteral("."),
                               QStringLiteral(".."),
                               QStringLiteral("a/b"),
                               QStringLiteral("a\\b/"),
                               QStringLiteral("/a/b"),
                               QStringLiteral("a_b")};
    QSet<QString> folders;
    for (const QString &name : names) {
        QCOMPARE(SafeFolderName::forName(name), SafeFolderName::forName(name));
        folders.insert(SafeFolderName::forName(name));
    }
    // Equal set size means no two of these names share a folder.
    QCOMPARE(folders.size(), names.size());
}

// Only the "queued" folder directly under the data folder becomes "saved". An empty result means
// the path is not inside that folder.
void TestQueueFolders::savedPathReplacesOnlyTheDataFoldersQueued_data()
{
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("queuedPath");
    QTest::addColumn<QString>("savedPath");
    QTest::newRow("plain") << QStringLiteral("/home/a/Velantro/Logbridge")
                           << QStringLiteral("/home/a/Velantro/Logbridge/queued/al/r.sdx")
                           << QStringLiteral("/home/a/Velantro/Logbridge/saved/al/r.sdx");
    // "queued" also appears in the data folder, in the account folder and in the file name. Only
    // the one right below the data folder is replaced.
    QTest::newRow("queued in the data folder's path")
        << QStringLiteral("/home/queued/Logbridge")
        << QStringLiteral("/home/queued/Logbridge/queued/queued/queued.sdx")
        << QStringLiteral("/home/queued/Logbridge/saved/queued/queued.sdx");
    QTest::newRow("trailing slash") << QStringLiteral("/d/") << QStringLiteral("/d/queued/a/x.srm")
                                    << QStringLiteral("/d/saved/a/x.srm");
    QTest::newRow("outside queued")
        << QStringLiteral("/d") << QStringLiteral("/d/saved/a/x.sdx") << QString();
    QTest::newRow("outside the data folder")
        << QStringLiteral("/d") << QStringLiteral("/e/queued/a/x.sdx") << QString();
    // ".." climbing back out of queued gives no saved path.
    QTest::newRow("climbing out") << QStringLiteral("/d") << QStringLiteral("/d/queued/../../x.sdx")
                                  << QString();
}

void TestQueueFolders::savedPathReplacesOnlyTheDataFoldersQueued()
{
    QFETCH(QString, dataFolder);
    QFETCH(QString, queuedPath);
    QFETCH(QString, savedPath);
    QCOMPARE(QueueFolders::savedPathFor(dataFolder, queuedPath), savedPath);
}

// Counts files with workout suffixes in account folders one level below queued. Suffixes match in
// any case, such as b.SRM.
void TestQueueFolders::countsOnlyWorkoutFilesOfEveryAccountFolder()
{
    QTemporaryDir data;
    QVERIFY(data.isValid());
    QCOMPARE(QueueFolders::queuedFileCount(data.path()), 0);
    QVERIFY(!QueueFolders::hasQueuedFiles(data.path()));

    QVERIFY(touch(data.filePath(QStringLiteral("queued/alice/a.sdx"))));
    QVERIFY(touch(data.filePath(QStringLiteral("queued/alice/b.SRM"))));
    QVERIFY(touch(data.filePath(QStringLiteral("queued/alice/notes.txt"))));
    QVERIFY(touch(data.filePath(QStringLiteral("queued/alice/sdx"))));
    QVERIFY(touch(data.filePath(QStringLiteral("queued/bob/c.axo"))));
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("queued/bob/d.sdx"))));
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("queued/empty"))));
    QVERIFY(touch(data.filePath(QStringLiteral("queued/loose.sdx"))));
    QVERIFY(touch(data.filePath(QStringLiteral("saved/alice/e.sdx"))));

    // a.sdx, b.SRM and c.axo count. notes.txt, the file named "sdx", the folder named d.sdx,
    // loose.sdx directly in queued, and saved files do not.
    QCOMPARE(QueueFolders::queuedFileCount(data.path()), 3);
    QVERIFY(QueueFolders::hasQueuedFiles(data.path()));
    const QStringList alice =
        QueueFolders::workoutFiles(data.filePath(QStringLiteral("queued/alice")));
    // Full paths in name order. The list comparison also checks that order.
    QCOMPARE(alice, QStringList({data.filePath(QStringLiteral("queued/alice/a.sdx")),
                                 data.filePath(QStringLiteral("queued/alice/b.SRM"))}));
}

void TestQueueFolders::madeFoldersAreTheUsersAlone()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString data = root.filePath(QStringLiteral("Velantro/Logbridge"));
    // The data folder's missing parents are created along with queued and its account folder.
    QVERIFY(QueueFolders::makeFolder(data, QueueFolders::queuedName(), QStringLiteral("ann")));
    QVERIFY(QueueFolders::makeFolder(data, QueueFolders::savedName()));
    for (const QString &base : {QueueFolders::queuedName(), QueueFolders::savedName()})
        QCOMPARE(QFile::permissions(QDir(data).filePath(base)) & 0x0777,
                 QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    QVERIFY(QFileInfo(QDir(data).filePath(QStringLiteral("queued/ann"))).isDir());

    // A file where a folder belongs is no folder.
    QVERIFY(QDir(QDir(data).filePath(QStringLiteral("saved"))).removeRecursively());
    QFile blocker(QDir(data).filePath(QStringLiteral("saved")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // makeFolder reports failure instead of using or replacing the plain file named "saved".
    QVERIFY(!QueueFolders::makeFolder(data, QueueFolders::savedName(), QStringLiteral("ann")));
}

// An exact match is preferred over a case-insensitive one. A safe folder name maps back to the raw
// account name. No match gives no account.
void TestQueueFolders::folderFindsItsAccount_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("account");
    QTest::newRow("exact") << QStringLiteral("alice") << QStringLiteral("alice");
    // "Alice" finds "Alice" even though "alice" also matches ignoring case.
    QTest::newRow("exact in other capitals") << QStringLiteral("Alice") << QStringLiteral("Alice");
    QTest::newRow("other capitals") << QStringLiteral("BOB") << QStringLiteral("bob");
    QTest::newRow("safe folder name")
        << SafeFolderName::forName(QStringLiteral("../x")) << QStringLiteral("../x");
    QTest::newRow("nobody") << QStringLiteral("carol") << QString();
}

void TestQueueFolders::folderFindsItsAccount()
{
    QFETCH(QString, folder);
    QFETCH(QString, account);
    const QList<AccountDirectory::Account> accounts = {
        {QStringLiteral("alice"), QString()},
        {QStringLiteral("Alice"), QString()},
        {QStringLiteral("bob"), QString()},
        {QStringLiteral("../x"), QString()},
    };
    const AccountDirectory::Account *found = AccountDirectory::accountForFolder(accounts, folder);
    // A null result is compared as an empty name.
    QCOMPARE(found ? found->userName : QString(), account);
}

QTEST_GUILESS_MAIN(TestQueueFolders)
#include "tst_queuefolders.moc"
