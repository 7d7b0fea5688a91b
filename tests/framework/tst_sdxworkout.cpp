// The queue record of a workout document: forwarding to the document and filing it as SDX.
#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "SdxParser.h"
#include "SdxTestData.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the single workout parsed from the SDX file at path. It returns nullptr when the file
// will not open, when parsing fails, or when the file holds any number of workouts other than one,
// so a caller's QVERIFY(back) catches all three cases.
std::unique_ptr<CSdxWorkout> readBack(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    SdxParser parser(&file);
    if (!parser.parse() || parser.document().WorkoutCount() != 1)
        return nullptr;
    std::unique_ptr<CSdxWorkout> workout(parser.document().WorkoutAt(0));
    // The pointer is taken into the unique_ptr before the document's list is emptied. From then on
    // the returned workout does not depend on the parser that goes out of scope here.
    parser.document().clearWorkouts();
    return workout;
}

// QDir::Files leaves out subfolders, so a created folder such as "user" does not count as a stray
// file. QDir::Hidden keeps names that start with a dot, so such a file would still be seen.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestSdxWorkout : public QObject
{
    Q_OBJECT

private slots:
    void forwardsToTheDocument();
    void usesOwnFieldsWithoutDocument();
    void queueNamesTheFile_data();
    void queueNamesTheFile();
    void queueNeverOverwrites();
    void queueWritesReadableCopy();
    void queueFailsCleanly();
};

void TestSdxWorkout::forwardsToTheDocument()
{
    // release() hands the raw pointer to the record, while the test keeps a copy to check the
    // writes that come through. The record gives it back through takeWorkout() at the end of the
    // test.
    auto *document = SdxTestData::fullWorkout().release();
    CLogbridgeSdxWorkout record(true, document);
    QVERIFY(record.isReadOnly());
    QCOMPARE(record.workout(), document);
    QCOMPARE(record.time(), document->time());
    // Duration, device and channel mask come from the full test workout and are only read through
    // the record. The mask is a comma-separated list of channel names.
    QCOMPARE(record.duration(), 3725.125);
    QCOMPARE(record.device(), QStringLiteral("CycleOps Joule GPS"));
    QCOMPARE(record.channelMask(), QStringLiteral("Power, HR, Cadence, Speed, Distance, GPS"));

    // Each setter must reach the document. The extra text lands in the document's notes, which
    // have no getter on the record.
    const QDateTime later = document->time().addSecs(60);
    record.setSportType(QStringLiteral("Run"));
    record.setTime(later);
    record.setComment(QStringLiteral("changed"));
    record.setAthleteName(QStringLiteral("bob"));
    record.setExtraText(QStringLiteral("extra"));
    QCOMPARE(document->sportType(), QStringLiteral("Run"));
    QCOMPARE(document->time(), later);
    QCOMPARE(document->comment(), QStringLiteral("changed"));
    QCOMPARE(document->getAthleteName(), QStringLiteral("bob"));
    QCOMPARE(document->notes(), QStringLiteral("extra"));
    QCOMPARE(record.sportType(), QStringLiteral("Run"));
    QCOMPARE(record.comment(), QStringLiteral("changed"));
    QCOMPARE(record.getAthleteName(), QStringLiteral("bob"));

    // The save destination is kept by the record itself and is returned exactly as it was stored.
    record.setSaveDestination(2);
    QCOMPARE(record.saveDestination(), 2);

    // takeWorkout() returns the same pointer and leaves the record without a document. The test
    // then owns the workout and deletes it.
    CSdxWorkout *taken = record.takeWorkout();
    QCOMPARE(taken, document);
    QVERIFY(!record.workout());
    delete taken;
}

void TestSdxWorkout::usesOwnFieldsWithoutDocument()
{
    CLogbridgeSdxWorkout record(false);
    QVERIFY(!record.isReadOnly());
    // Without a document, duration reads -1.0 and device reads as a null string. The setters store
    // time, sport, comment and athlete in the record's own fields.
    QCOMPARE(record.duration(), -1.0);
    QCOMPARE(record.device(), QString());
    QCOMPARE(record.channelMask(), QStringLiteral(""));
    const QDateTime time(QDate(2022, 1, 2), QTime(3, 4, 5));
    record.setTime(time);
    record.setSportType(QStringLiteral("Swim"));
    record.setComment(QStringLiteral("pool"));
    record.setAthleteName(QStringLiteral("eve"));
    record.setExtraText(QStringLiteral("ignored"));
    QCOMPARE(record.time(), time);
    QCOMPARE(record.sportType(), QStringLiteral("Swim"));
    QCOMPARE(record.comment(), QStringLiteral("pool"));
    QCOMPARE(record.getAthleteName(), QStringLiteral("eve"));

    // Attaching a document switches every field over to it.
    record.setWorkout(new CSdxWorkout);
    // A fresh CSdxWorkout has an invalid time and an empty comment. Seeing those values shows the
    // record no longer returns its own "Swim"/"pool" values.
    QVERIFY(!record.time().isValid());
    QCOMPARE(record.comment(), QString());

    // Without a document the file holds the record's own fields.
    CLogbridgeSdxWorkout bare(false);
    bare.setTime(time);
    bare.setComment(QStringLiteral("pool"));
    QTemporaryDir folder;
    QString path;
    // queueWorkout() reports success as its return value and puts the written file's full path
    // into the out parameter. The version string is written into the file.
    QVERIFY(bare.queueWorkout(QDir(folder.path()), path, QStringLiteral("1.0")));
    const auto back = readBack(path);
    QVERIFY(back);
    QCOMPARE(back->time(), time);
    QCOMPARE(back->comment(), QStringLiteral("pool"));
    // The own-field duration of -1 goes into the file and comes back unchanged.
    QCOMPARE(back->duration(), -1.0);
}

void TestSdxWorkout::queueNamesTheFile_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");

    // 23:30 UTC is already the next day in local time (the test runs in UTC-3:30 or east of it
    // depending on TZ), so the stamp must come from local time.
    const QDateTime utc(QDate(2024, 2, 29), QTime(23, 30, 15, 900), Qt::UTC);
    // The stamp has seconds only, so the 900 ms are dropped. For example, with a local zone of
    // UTC+1 the time 2024-02-29 23:30:15.900 UTC becomes "2024-03-01_00-30-15".
    const QString stamp = utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QTest::newRow("plain") << utc << QString() << QString() << stamp + QStringLiteral(".sdx");
    QTest::newRow("prefix and suffix")
        << utc << QStringLiteral("ann_") << QStringLiteral("_race")
        << QStringLiteral("ann_") + stamp + QStringLiteral("_race.sdx");
    // An invalid time puts "workout" in place of the stamp, giving "x-" + "workout" + ".sdx".
    QTest::newRow("invalid time") << QDateTime() << QStringLiteral("x-") << QString()
                                  << QStringLiteral("x-workout.sdx");
    // Slashes, backslashes and leading dots are all stripped. "../../a/b\\c" becomes "abc" and
    // "/..//x" becomes "x", so neither piece can reach outside the folder.
    QTest::newRow("separators removed")
        << utc << QStringLiteral("../../a/b\\c") << QStringLiteral("/..//x")
        << QStringLiteral("abc") + stamp + QStringLiteral("x.sdx");
    // Only leading dots go: "...hidden." keeps its trailing dot and becomes "hidden.".
    QTest::newRow("leading dots removed")
        << utc << QStringLiteral("...hidden.") << QString()
        << QStringLiteral("hidden.") + stamp + QStringLiteral(".sdx");
    QTest::newRow("nul removed") << utc << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                                 << QString()
                                 << QStringLiteral("ab") + stamp + QStringLiteral(".sdx");
    // Both pieces end up empty and the time is invalid, so the name falls back to "workout.sdx"
    // rather than a name made of dots.
    QTest::newRow("only dots") << QDateTime() << QStringLiteral("..") << QStringLiteral("..")
                               << QStringLiteral("workout.sdx");
    // A 300-character prefix is cut to 40 characters before the stamp is added.
    QTest::newRow("long prefix cut")
        << utc << QString(300, QLatin1Char('p')) << QString()
        << QString(40, QLatin1Char('p')) + stamp + QStringLiteral(".sdx");
}

void TestSdxWorkout::queueNamesTheFile()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, name);

    QTemporaryDir root;
    // The "user" folder does not exist yet, so queueWorkout() must create it.
    const QString folder = root.filePath(QStringLiteral("user"));
    auto *document = new CSdxWorkout;
    document->setTime(time);
    document->setWorkoutPrefix(prefix);
    document->setWorkoutSuffix(suffix);
    CLogbridgeSdxWorkout record(false, document);
    QString path;
    QVERIFY(record.queueWorkout(QDir(folder), path, QStringLiteral("3.0.93.14")));
    QCOMPARE(QFileInfo(path).fileName(), name);
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
    // Exactly one file ends up in the target folder. The check on the root below shows that none
    // of the sanitised names landed one level up.
    QCOMPARE(filesIn(folder), QStringList(name));
    QCOMPARE(filesIn(root.path()), QStringList());
}

void TestSdxWorkout::queueNeverOverwrites()
{
    QTemporaryDir folder;
    const QDateTime time(QDate(2023, 5, 6), QTime(7, 8, 9));
    // The time has no zone given, so it is local time already. Formatting it directly gives the
    // same stamp that queueWorkout() uses.
    const QString stamp = time.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));

    // A file that is already there keeps its contents.
    QFile existing(folder.filePath(stamp + QStringLiteral(".sdx")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    QStringList paths;
    // Three records share one start time and differ only in duration (0, 1, 2). They are therefore
    // all competing for the same base name.
    for (int i = 0; i < 3; ++i) {
        auto *document = new CSdxWorkout;
        document->setTime(time);
        document->setDuration(i);
        CLogbridgeSdxWorkout record(false, document);
        QString path;
        QVERIFY(record.queueWorkout(QDir(folder.path()), path, QStringLiteral("1")));
        paths.append(QFileInfo(path).fileName());
        const auto back = readBack(path);
        QVERIFY(back);
        // Each file reads back with its own record's duration, so no later call replaced an
        // earlier file.
        QCOMPARE(back->duration(), double(i));
    }
    // The plain name is taken, so numbering starts at _2, and each further call takes the next
    // free number: _2, _3, _4.
    QCOMPARE(paths, QStringList({stamp + QStringLiteral("_2.sdx"), stamp + QStringLiteral("_3.sdx"),
                                 stamp + QStringLiteral("_4.sdx")}));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep me"));
    // Four files: the pre-existing one plus one per record.
    QCOMPARE(filesIn(folder.path()).size(), 4);
}

void TestSdxWorkout::queueWritesReadableCopy()
{
    QTemporaryDir folder;
    // This is a second, separate instance from the same factory. Comparing against it checks the
    // contents after the round trip, not the pointer.
    const auto expected = SdxTestData::wideWorkout();
    CLogbridgeSdxWorkout record(false, SdxTestData::wideWorkout().release());
    QString path;
    QVERIFY(record.queueWorkout(QDir(folder.path()), path, QStringLiteral("3.0.93.14")));
    const auto back = readBack(path);
    QVERIFY(back);
    QVERIFY(*back == *expected);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The version passed to queueWorkout() is written into the creator attribute after the
    // program's name.
    QVERIFY(file.readAll().contains("creator=\"Logbridge 3.0.93.14\""));
}

void TestSdxWorkout::queueFailsCleanly()
{
    QTemporaryDir folder;
    // The path is preset so that any failed call can be seen to leave it unchanged.
    QString path = QStringLiteral("untouched");

    // The writer refuses the time after the file was created: the empty file must go again.
    auto *farFuture = new CSdxWorkout;
    // Year 12000 lets the file be created but makes the write refuse the time.
    farFuture->setTime(QDateTime(QDate(12000, 1, 1), QTime(0, 0)));
    CLogbridgeSdxWorkout unwritable(false, farFuture);
    QVERIFY(!unwritable.queueWorkout(QDir(folder.path()), path, QStringLiteral("1")));
    QCOMPARE(path, QStringLiteral("untouched"));
    QCOMPARE(filesIn(folder.path()), QStringList());

    // A folder that cannot be created.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    // A regular file named "blocker" stands where a folder would have to be created, so
    // "blocker/sub" cannot be made.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CLogbridgeSdxWorkout record(false, new CSdxWorkout);
    QVERIFY(!record.queueWorkout(QDir(folder.filePath(QStringLiteral("blocker/sub"))), path,
                                 QStringLiteral("1")));
    QCOMPARE(path, QStringLiteral("untouched"));
}

QTEST_GUILESS_MAIN(TestSdxWorkout)
#include "tst_sdxworkout.moc"
