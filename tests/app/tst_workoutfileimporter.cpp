// Tests the shared file importer over real plug-ins: sdxbrowse from the devices folder and a
// test plug-in whose two device kinds both claim ".fake" files.
#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "DeviceRegistry.h"
#include "PluginLoader.h"
#include "SdxTestFiles.h"
#include "TestFiles.h"
#include "WorkoutFileImporter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <unistd.h>

namespace {
// Device display names, used both as the onlyDevice filter and as the deviceName a result is
// expected to report.
const QString SdxDevice = QStringLiteral("Velantro SDX");
const QString FakeOne = QStringLiteral("Fake One");
const QString FakeTwo = QStringLiteral("Fake Two");

// Builds a QStringList from C strings for the expected "calls" column of the data table.
QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// The default sample budget with another inflation limit.
WorkoutFileImporter::Limits inflatingAtMost(qint64 bytes)
{
    // Keeps the sample budget from the settings and replaces only the inflation limit, so tests
    // can lower it; for example inflatingAtMost(1 << 20) refuses anything that inflates past
    // 1048576 bytes.
    WorkoutFileImporter::Limits limits = WorkoutFileImporter::Limits::fromSettings();
    limits.inflateLimit = bytes;
    return limits;
}

// Deletes the workouts of a result at the end of a test.
struct ResultOwner
{
    // A reference: the owner has to be declared after the Result it wraps, so that it deletes the
    // workouts when the scope ends, even when a failed check returns early.
    WorkoutFileImporter::Result &result;
    ~ResultOwner() { qDeleteAll(result.workouts); }
};
} // namespace

// Imports through the real sdxbrowse plug-in and a fake one, checking suffix claims, gzip handling
// and limits, refusal messages, the order in which devices are asked, and clean-up of temporary
// files and refused workouts.
class TestWorkoutFileImporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void importsSdxFiles_data();
    void importsSdxFiles();
    void refusesBadGzip_data();
    void refusesBadGzip();
    void sizeLimitIsInclusive();
    void reportsWhyNothingImported_data();
    void reportsWhyNothingImported();
    void refusesWhatCannotBeRead();
    void firstAcceptingDeviceWins_data();
    void firstAcceptingDeviceWins();
    void claimsBySuffixUnderGzip();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes);
    // Lists whatever is left in the watched temporary root; every import is expected to leave it
    // empty.
    QStringList leftoverTemporaries() const;

    DeviceRegistry m_registry;
    // The fake plug-in's object; its "calls" and "liveWorkouts" properties and its "clearCalls"
    // method are reached by name through Qt's meta-object system.
    QObject *m_fake = nullptr;
    QTemporaryDir m_dir;
    QTemporaryDir m_tempRoot;
    QByteArray m_sdx;
};

void TestWorkoutFileImporter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_tempRoot.isValid());
    // Inflated copies go to the system's temporary folder; point it somewhere we can watch.
    qputenv("TMPDIR", QFile::encodeName(m_tempRoot.path()));

    // The fake plug-in registers before sdxbrowse, so its devices come first.
    PluginLoader *loader = PluginLoader::instance();
    // FAKE_IMPORT_PLUGIN is loaded before sdxbrowse so that FakeOne and FakeTwo come before the
    // SDX device in registration order.
    m_fake = loader->loadPlugin(QStringLiteral(FAKE_IMPORT_PLUGIN));
    QVERIFY2(m_fake, "the fake import plug-in did not load");
    const QString bin = qEnvironmentVariable("LOGBRIDGE_BIN_DIR");
    QVERIFY(loader->loadPlugin(QDir(bin).filePath(QStringLiteral("devices/sdxbrowse.so"))));
    // The registry takes the devices in the loader's list order, which sets the order in which
    // devices are asked to import a file.
    m_registry.registerPlugins(loader->plugins());

    // Two rich workouts; importsSdxFiles builds the same two again to compare them with the
    // imported ones.
    m_sdx = SdxTestFiles::sdxBytes(SdxTestFiles::richWorkouts(2));
    QVERIFY(!m_sdx.isEmpty());
}

void TestWorkoutFileImporter::init()
{
    // Runs before every test function, so "calls" only lists the calls made by the current test.
    QMetaObject::invokeMethod(m_fake, "clearCalls");
}

QString TestWorkoutFileImporter::write(const QString &name, const QByteArray &bytes)
{
    const QString file = path(name);
    // Removing the file first keeps an earlier row's file from affecting this one; an empty return
    // means the write failed, and callers check for it.
    QFile::remove(file);
    return testsupport::writeFile(file, bytes) ? file : QString();
}

QStringList TestWorkoutFileImporter::leftoverTemporaries() const
{
    return QDir(m_tempRoot.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

void TestWorkoutFileImporter::importsSdxFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray gz = SdxTestFiles::gzip(m_sdx);
    const int half = m_sdx.size() / 2;
    QTest::newRow("plain") << "ride.sdx" << m_sdx;
    QTest::newRow("upper-case suffix") << "RIDE.SDX" << m_sdx;
    QTest::newRow("gzip") << "ride.sdx.gz" << gz;
    QTest::newRow("gzip, upper case") << "RIDE.SDX.GZ" << gz;
    // Two gzip members written one after the other have to inflate as a single stream.
    QTest::newRow("gzip, two members")
        << "members.sdx.gz"
        << SdxTestFiles::gzip(m_sdx.left(half)) + SdxTestFiles::gzip(m_sdx.mid(half));
    // qCompress puts a 4-byte length in front of the zlib data; dropping those bytes leaves a bare
    // zlib stream, which is accepted under ".gz" too.
    QTest::newRow("zlib stream") << "zlib.sdx.gz" << qCompress(m_sdx).mid(4);
}

void TestWorkoutFileImporter::importsSdxFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString file = write(name, bytes);
    QVERIFY(!file.isEmpty());

    const WorkoutFileImporter importer(m_registry);
    WorkoutFileImporter::Result result = importer.importFile(file);
    const ResultOwner owner{result};
    QVERIFY2(result.imported, qPrintable(result.error));
    QCOMPARE(result.deviceName, SdxDevice);
    QVERIFY(result.error.isEmpty());
    const auto expected = SdxTestFiles::richWorkouts(2);
    QCOMPARE(result.workouts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto *sdx = dynamic_cast<CLogbridgeSdxWorkout *>(result.workouts.at(i));
        QVERIFY(sdx && sdx->workout());
        // Each imported workout has to equal the one built directly, in the order they appear in
        // the file.
        QVERIFY(*sdx->workout() == *expected[i]);
    }
    QCOMPARE(leftoverTemporaries(), QStringList());
}

void TestWorkoutFileImporter::refusesBadGzip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("error");
    const QByteArray gz = SdxTestFiles::gzip(m_sdx);
    QByteArray corrupt = gz;
    // XOR with 0x5a over bytes 12 to 39 scrambles the deflate data right after the 10-byte gzip
    // header.
    for (int i = 12; i < 40; ++i)
        corrupt[i] = char(corrupt[i] ^ 0x5a);
    QByteArray badCrc = gz;
    // A gzip member ends with a 4-byte CRC-32 and a 4-byte length, so size()-6 is the third CRC
    // byte; the data inflates but fails its checksum.
    badCrc[badCrc.size() - 6] = char(badCrc[badCrc.size() - 6] ^ 1);
    // The default inflation limit is high enough that only the damage under test causes the
    // refusal.
    const qint64 noLimit = WorkoutFileImporter::Limits::fromSettings().inflateLimit;

    QTest::newRow("corrupt body") << corrupt << noLimit << "corrupt compressed data";
    QTest::newRow("bad checksum") << badCrc << noLimit << "corrupt compressed data";
    QTest::newRow("not compressed") << m_sdx << noLimit << "corrupt compressed data";
    QTest::newRow("trailing garbage") << gz + "junk" << noLimit << "corrupt compressed data";
    QTest::newRow("truncated") << gz.left(gz.size() - 10) << noLimit << "truncated compressed data";
    QTest::newRow("header only") << gz.left(10) << noLimit << "truncated compressed data";
    QTest::newRow("empty") << QByteArray() << noLimit << "truncated compressed data";
    // A limit one byte below the inflated size is refused; sizeLimitIsInclusive shows that a limit
    // equal to that size still imports.
    QTest::newRow("over the limit")
        << gz << qint64(m_sdx.size() - 1) << "too large: bad.sdx.gz decompresses to more than";
    // A bomb: 4 MiB of zeros squeeze into a few kilobytes.
    QTest::newRow("bomb") << SdxTestFiles::gzip(QByteArray(4 << 20, '\0')) << qint64(1 << 20)
                          << "too large: bad.sdx.gz decompresses to more than 1048576 bytes";
}

void TestWorkoutFileImporter::refusesBadGzip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, limit);
    QFETCH(QString, error);
    const QString file = write(QStringLiteral("bad.sdx.gz"), bytes);
    QVERIFY(!file.isEmpty());

    // Only the inflation limit comes from the row; the sample budget stays at its setting.
    const WorkoutFileImporter importer(m_registry, inflatingAtMost(limit));
    WorkoutFileImporter::Result result = importer.importFile(file);
    const ResultOwner owner{result};
    QVERIFY(!result.imported);
    QVERIFY(result.workouts.isEmpty());
    QVERIFY(result.deviceName.isEmpty());
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    // Refusals, including those that stop part way through inflating, have to remove their
    // temporary copy as well.
    QCOMPARE(leftoverTemporaries(), QStringList());
}

void TestWorkoutFileImporter::sizeLimitIsInclusive()
{
    const QString file = write(QStringLiteral("exact.sdx.gz"), SdxTestFiles::gzip(m_sdx));
    // With the limit equal to the inflated size the import goes through, so a file is refused only
    // when it inflates past the limit.
    const WorkoutFileImporter importer(m_registry, inflatingAtMost(m_sdx.size()));
    WorkoutFileImporter::Result result = importer.importFile(file);
    const ResultOwner owner{result};
    QVERIFY2(result.imported, qPrintable(result.error));
    QCOMPARE(result.workouts.size(), 2);
}

void TestWorkoutFileImporter::reportsWhyNothingImported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("onlyDevice");
    QTest::addColumn<QString>("error");
    const QByteArray truncated = m_sdx.left(m_sdx.size() / 2);

    // An empty onlyDevice lets every device that claims the suffix try the file.
    QTest::newRow("unclaimed suffix") << "notes.txt" << m_sdx << ""
                                      << "no device imports .txt files";
    QTest::newRow("unclaimed inside gzip") << "notes.txt.gz" << SdxTestFiles::gzip(m_sdx) << ""
                                           << "no device imports .txt files";
    // Stripping ".gz" from "ride.gz" leaves "ride", which has no suffix of its own.
    QTest::newRow("gzip without inner suffix") << "ride.gz" << SdxTestFiles::gzip(m_sdx) << ""
                                               << "no device imports files without a suffix";
    QTest::newRow("no suffix") << "README" << m_sdx << ""
                               << "no device imports files without a suffix";
    // A null byte array marks a file that is never written, so the import meets a path that does
    // not exist.
    QTest::newRow("missing") << "missing.sdx" << QByteArray() << ""
                             << "no such file";
    QTest::newRow("refused") << "truncated.sdx" << truncated << ""
                             << "refused by every device that imports .sdx files";
    // The fake file's "accept=" list names the fake devices that take it; here it is empty, so
    // both fake devices refuse.
    QTest::newRow("refused by every fake")
        << "nobody.fake" << QByteArray("accept= workouts=1") << ""
        << "refused by every device that imports .fake files";
    QTest::newRow("unknown device") << "ride.sdx" << m_sdx << "Velantro"
                                    << "no device named \"Velantro\"";
    // FakeOne exists but claims only ".fake" files, so naming it for an ".sdx" file is refused
    // before any plug-in is called.
    QTest::newRow("device of another suffix")
        << "ride.sdx" << m_sdx << FakeOne << "Fake One does not import .sdx files";
    QTest::newRow("refused by the device")
        << "truncated.sdx" << truncated << SdxDevice << "refused by Velantro SDX";
}

void TestWorkoutFileImporter::reportsWhyNothingImported()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, onlyDevice);
    QFETCH(QString, error);
    QString file = path(name);
    // QByteArray() is null, so only the "missing" row skips writing a file.
    if (!bytes.isNull())
        file = write(name, bytes);

    const WorkoutFileImporter importer(m_registry);
    WorkoutFileImporter::Result result = importer.importFile(file, onlyDevice);
    const ResultOwner owner{result};
    QVERIFY(!result.imported);
    QVERIFY(result.workouts.isEmpty());
    QCOMPARE(result.error, error);
    // Workouts that refusing devices appended were deleted.
    QCOMPARE(m_fake->property("liveWorkouts").toInt(), 0);
}

void TestWorkoutFileImporter::refusesWhatCannotBeRead()
{
    const WorkoutFileImporter importer(m_registry);
    // The folder's ".sdx" name passes the suffix check, so the refusal has to come from checking
    // the file type.
    const QString folder = path(QStringLiteral("folder.sdx"));
    QVERIFY(QDir().mkpath(folder));
    WorkoutFileImporter::Result result = importer.importFile(folder);
    QVERIFY(!result.imported);
    QCOMPARE(result.error, QStringLiteral("is a folder"));

    // Opening a named pipe would wait for a writer for ever.
    for (const QString &name : {QStringLiteral("pipe.sdx"), QStringLiteral("pipe.sdx.gz")}) {
        const QString pipe = path(name);
        // Both a plain and a ".gz" name are tried, so the type check has to come before any
        // attempt to inflate.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        result = importer.importFile(pipe);
        QVERIFY(!result.imported);
        QCOMPARE(result.error, QStringLiteral("is not a regular file"));
    }

    // QSKIP ends the test here, so the permission check below only runs for other users.
    if (geteuid() == 0)
        QSKIP("permissions do not stop root from reading");
    const QString locked = write(QStringLiteral("locked.sdx"), m_sdx);
    // Leaving only the owner's write bit set removes read permission, so opening the file fails.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    result = importer.importFile(locked);
    QVERIFY(!result.imported);
    QVERIFY2(result.error.startsWith(QStringLiteral("cannot read: ")), qPrintable(result.error));
}

void TestWorkoutFileImporter::firstAcceptingDeviceWins_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("onlyDevice");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("workouts");
    // Both fake devices accept, but FakeOne comes first and wins, so FakeTwo is never asked.
    QTest::newRow("both accept") << QByteArray("accept=1,2 workouts=3") << "" << FakeOne
                                 << strings({"1"}) << 3;
    QTest::newRow("first refuses")
        << QByteArray("accept=2 workouts=2") << "" << FakeTwo << strings({"1", "2"}) << 2;
    // An accepted file that yields no workouts still counts as imported.
    QTest::newRow("no workouts is imported")
        << QByteArray("accept=1 workouts=0") << "" << FakeOne << strings({"1"}) << 0;
    // With onlyDevice set to FakeTwo, FakeOne is never asked, even though it would accept.
    QTest::newRow("only the second")
        << QByteArray("accept=1,2 workouts=1") << FakeTwo << FakeTwo << strings({"2"}) << 1;
}

void TestWorkoutFileImporter::firstAcceptingDeviceWins()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, onlyDevice);
    QFETCH(QString, device);
    QFETCH(QStringList, calls);
    QFETCH(int, workouts);
    // The suffix is matched without regard to case, so ".FAKE" reaches the fake devices.
    const QString file = write(QStringLiteral("ride.FAKE"), content);

    const WorkoutFileImporter importer(m_registry);
    WorkoutFileImporter::Result result = importer.importFile(file, onlyDevice);
    QVERIFY2(result.imported, qPrintable(result.error));
    QCOMPARE(result.deviceName, device);
    QCOMPARE(m_fake->property("calls").toStringList(), calls);
    QCOMPARE(result.workouts.size(), workouts);
    // Only the accepted workouts are alive: the refusal's were deleted.
    QCOMPARE(m_fake->property("liveWorkouts").toInt(), workouts);
    // There is no ResultOwner here: the workouts are deleted by hand so the following check can
    // see "liveWorkouts" drop to zero.
    qDeleteAll(result.workouts);
    QCOMPARE(m_fake->property("liveWorkouts").toInt(), 0);
}

void TestWorkoutFileImporter::claimsBySuffixUnderGzip()
{
    const WorkoutFileImporter importer(m_registry);
    // A trailing ".gz" is dropped whatever its case, and the claim is then decided by the suffix
    // left in front of it.
    QVERIFY(importer.isClaimed(QStringLiteral("/x/ride.sdx")));
    QVERIFY(importer.isClaimed(QStringLiteral("/x/ride.SDX.Gz")));
    QVERIFY(importer.isClaimed(QStringLiteral("ride.fake")));
    QVERIFY(!importer.isClaimed(QStringLiteral("ride.gz")));
    QVERIFY(!importer.isClaimed(QStringLiteral("ride.txt.gz")));
    // Only ".gz" is stripped, so ".bak" stays as the suffix and no device claims it.
    QVERIFY(!importer.isClaimed(QStringLiteral("ride.sdx.bak")));
    // innerFileName drops the folders and the ".gz" whatever its case, and keeps the inner name as
    // written.
    QCOMPARE(WorkoutFileImporter::innerFileName(QStringLiteral("/x/y/ride.sdx.GZ")),
             QStringLiteral("ride.sdx"));
}

QTEST_GUILESS_MAIN(TestWorkoutFileImporter)
#include "tst_workoutfileimporter.moc"
