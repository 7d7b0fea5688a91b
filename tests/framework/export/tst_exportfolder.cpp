// Tests what the export formats share: CSV rows, the channels each format cannot carry, the
// refusal of rides without a start, and saving into a folder without replacing any file.
#include "CSdxWorkout.h"
#include "CsvWorkoutWriter.h"
#include "ExportTestRides.h"
#include "SdxTestData.h"
#include "TestFiles.h"
#include "WorkoutExportWriter.h"
#include "WorkoutFolderExport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Creates the writer for the format and writes the workout into an in-memory buffer, reporting the
// writer's result through ok; the bytes come back whether or not the write succeeded, so callers
// check ok first.
QByteArray written(const QString &format, const CSdxWorkout &workout, bool *ok)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    *ok = WorkoutExportWriter::create(format)->write(&buffer, workout);
    return bytes;
}

// Builds a ride with a fixed UTC start and a single sample holding 1.0 on each listed channel and
// on no other, so the channels it carries are exactly the list.
CSdxWorkout workoutWith(const QList<int> &channels)
{
    CSdxWorkout workout;
    // A start is set because fit, tcx and gpx refuse a ride without one, as rideWithoutStart
    // checks.
    workout.setTime(QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC));
    CSdxSample sample;
    for (int channel : channels)
        sample.AddValue(channel, 1.0f);
    workout.SamplesAppend(sample);
    return workout;
}
} // namespace

// Each test paired with a _data slot runs once per row that slot adds, fetching its columns by
// name.
class TestExportFolder : public QObject
{
    Q_OBJECT

private slots:
    void csvHasARowPerSampleWithEveryValue_data();
    void csvHasARowPerSampleWithEveryValue();
    void lostChannels_data();
    void lostChannels();
    void rideWithoutStart_data();
    void rideWithoutStart();
    void savesNewFilesBesideExistingOnes_data();
    void savesNewFilesBesideExistingOnes();
    void failedSaveLeavesNoFile();
};

void TestExportFolder::csvHasARowPerSampleWithEveryValue_data()
{
    // Supplies the ride column fetched below, one row per test ride.
    ExportTestRides::addRows();
}

void TestExportFolder::csvHasARowPerSampleWithEveryValue()
{
    QFETCH(QString, ride);
    const std::unique_ptr<CSdxWorkout> workout = ExportTestRides::load(ride);
    QVERIFY(workout);
    bool ok = false;
    const QByteArray bytes = written(QStringLiteral("csv"), *workout, &ok);
    QVERIFY(ok);
    QVERIFY(bytes.endsWith("\r\n"));
    // The writer ends every line with CRLF. Dropping the final two bytes keeps split from adding
    // an empty last line, and trimmed() below removes the \r left on each line; for example
    // "h\r\nr\r\n" becomes "h\r\nr" and splits into "h\r" and "r".
    const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
    // One header line plus one line per sample, so no sample may be skipped or merged.
    QCOMPARE(lines.size(), workout->SamplesCount() + 1);

    // The header names the time first, then each channel the ride carries in id order.
    QStringList header;
    // The time column comes first even when the ride's mask lacks TimeOffset, and the others
    // follow in ascending id, so a mask with channels 5 and 2 besides time gives time, 2, 5.
    QList<int> columns = {SdxChannel::TimeOffset};
    for (int channel = 0; channel < SdxChannel::Count; ++channel) {
        if (channel != SdxChannel::TimeOffset && (workout->ChannelMask() & (1u << channel)))
            columns.append(channel);
    }
    for (int channel : columns)
        header << CsvWorkoutWriter::columnHeader(channel);
    QCOMPARE(QString::fromUtf8(lines.at(0)).trimmed(), header.join(QLatin1Char(',')));
    QVERIFY(header.first() == QLatin1String("time (s)"));

    for (int i = 0; i < workout->SamplesCount(); ++i) {
        // trimmed() removes the \r, and split keeps empty cells, so a row has as many cells as the
        // header has columns, absent values included.
        const QList<QByteArray> cells = lines.at(i + 1).trimmed().split(',');
        QCOMPARE(cells.size(), columns.size());
        const CSdxSample &sample = workout->SampleAt(i);
        for (int column = 0; column < columns.size(); ++column) {
            const int channel = columns.at(column);
            const QString cell = QString::fromLatin1(cells.at(column));
            const QString where = QStringLiteral("row %1 column %2").arg(i).arg(column);
            // A sample without its own offset still gets a time: the writer fills it from
            // sampleTime, which the cell must match exactly as a double.
            if (channel == SdxChannel::TimeOffset && !sample.HasValue(channel)) {
                QVERIFY2(cell.toDouble() == WorkoutExportWriter::sampleTime(*workout, i),
                         qPrintable(where));
                continue;
            }
            // Every other cell is empty exactly when the sample lacks that channel, so absent
            // values are neither filled nor dropped.
            QVERIFY2(cell.isEmpty() != sample.HasValue(channel), qPrintable(where));
            if (!cell.isEmpty()) {
                bool parsed = false;
                // Exact float equality means the writer must print enough digits for the text to
                // round-trip to the same float.
                const float value = ExportTestRides::parseFloat(cell, &parsed);
                QVERIFY2(parsed && value == sample.Value(channel),
                         qPrintable(where + QStringLiteral(": ") + cell));
            }
        }
    }
}

void TestExportFolder::lostChannels_data()
{
    using namespace SdxChannel;
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<QList<int>>("lost");
    // All twelve named channels; each format row lists the ones its files cannot hold, in the
    // order lostChannels returns them.
    const QList<int> everyNamed = {Power,    HeartRate, Cadence,     Speed,
                                   Torque,   Elevation, TimeOffset,  Distance,
                                   Latitude, Longitude, Temperature, PowerShare};
    QTest::newRow("fit") << "fit" << everyNamed << QList<int>{Torque, PowerShare};
    QTest::newRow("tcx") << "tcx" << everyNamed << QList<int>{Torque, Temperature, PowerShare};
    QTest::newRow("gpx") << "gpx" << everyNamed << QList<int>{Torque, Distance, PowerShare};
    // CSV loses nothing, not even channel 31, an id outside the named list.
    QTest::newRow("csv") << "csv" << (everyNamed + QList<int>{31}) << QList<int>{};
    // Fit reports an id outside the named list as lost while keeping Power.
    QTest::newRow("fit, unnamed channel") << "fit" << QList<int>{Power, 30} << QList<int>{30};
    // A ride holding only channels the format carries loses nothing, so the result is empty rather
    // than the format's general gaps.
    QTest::newRow("tcx, only what it carries")
        << "tcx" << QList<int>{HeartRate, Speed} << QList<int>{};
}

void TestExportFolder::lostChannels()
{
    QFETCH(QString, format);
    QFETCH(QList<int>, channels);
    QFETCH(QList<int>, lost);
    // Whole lists are compared, so order and repeats in the result matter.
    QCOMPARE(WorkoutExportWriter::create(format)->lostChannels(workoutWith(channels)), lost);
}

void TestExportFolder::rideWithoutStart_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("written");
    QTest::newRow("fit") << "fit" << false;
    QTest::newRow("tcx") << "tcx" << false;
    QTest::newRow("gpx") << "gpx" << false;
    QTest::newRow("csv: times are relative") << "csv" << true;
}

void TestExportFolder::rideWithoutStart()
{
    QFETCH(QString, format);
    QFETCH(bool, written);
    // The error text checked below requires that the writers see this ride as having no start.
    std::unique_ptr<CSdxWorkout> workout = SdxTestData::bareWorkout();
    CSdxSample sample;
    // The ride has one Power sample and no position, so for gpx the missing start must be reported
    // ahead of the missing positions for the error check to hold.
    sample.AddValue(SdxChannel::Power, 200);
    workout->SamplesAppend(sample);
    const std::unique_ptr<WorkoutExportWriter> writer = WorkoutExportWriter::create(format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QCOMPARE(writer->write(&buffer, *workout), written);
    // A refusal leaves the buffer empty, and csv must write something.
    QCOMPARE(bytes.isEmpty(), !written);
    // On success the error string must not carry the no-start message.
    QCOMPARE(writer->errorString().contains(QLatin1String("no start time")), !written);
}

void TestExportFolder::savesNewFilesBesideExistingOnes_data()
{
    QTest::addColumn<QString>("format");
    // One row per format the writer factory lists, named by the format itself.
    for (const QString &format : WorkoutExportWriter::formats())
        QTest::newRow(qPrintable(format)) << format;
}

void TestExportFolder::savesNewFilesBesideExistingOnes()
{
    QFETCH(QString, format);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // Neither this folder nor its parent exists yet in the fresh temporary directory, so save has
    // to create them.
    const QDir folder(temporary.filePath(QStringLiteral("exports/new")));
    // Named after the local start between the workout's prefix and suffix.
    const std::unique_ptr<CSdxWorkout> workout = SdxTestData::fullWorkout();
    // QLocale::c() keeps the digits independent of the machine's locale, while toLocalTime makes
    // the name follow the machine's time zone.
    const QString stamp = QStringLiteral("zoe_%1_hills")
                              .arg(QLocale::c().toString(workout->time().toLocalTime(),
                                                         QStringLiteral("yyyy-MM-dd_HH-mm-ss")));

    QString first;
    QString error;
    QVERIFY2(WorkoutFolderExport::save(*workout, folder, format, first, error), qPrintable(error));
    // The first save takes the plain stamp with the format as extension and returns an absolute
    // path.
    QCOMPARE(first, folder.absoluteFilePath(stamp + QLatin1Char('.') + format));

    // A file of someone else's under the next name stays as it is.
    const QString taken = folder.absoluteFilePath(stamp + QStringLiteral("_2.") + format);
    QVERIFY(testsupport::writeFile(taken, "not ours"));
    // Read before the second save so that any change to the first file would show.
    const QByteArray firstBytes = testsupport::readFile(first);
    QString second;
    QVERIFY2(WorkoutFolderExport::save(*workout, folder, format, second, error), qPrintable(error));
    // The first export holds the plain name and the foreign file holds _2, so numbering moves on
    // to _3 without overwriting either.
    QCOMPARE(second, folder.absoluteFilePath(stamp + QStringLiteral("_3.") + format));
    QCOMPARE(testsupport::readFile(first), firstBytes);
    QCOMPARE(testsupport::readFile(taken), QByteArray("not ours"));
    // The same workout yields the same bytes, so the output must not depend on when it is written.
    QCOMPARE(testsupport::readFile(second), firstBytes);
}

void TestExportFolder::failedSaveLeavesNoFile()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir folder(temporary.path());
    QString path;
    QString error;

    // A ride without a start fails for fit with the no-start message.
    QVERIFY(!WorkoutFolderExport::save(*SdxTestData::bareWorkout(), folder, QStringLiteral("fit"),
                                       path, error));
    QVERIFY(error.contains(QLatin1String("no start time")));
    // An unknown format fails, and its error names the format.
    QVERIFY(!WorkoutFolderExport::save(*ExportTestRides::trainerRide(), folder,
                                       QStringLiteral("pdf"), path, error));
    QVERIFY(error.contains(QLatin1String("pdf")));
    // The path stays empty when nothing is saved.
    QVERIFY(path.isEmpty());
    // Hidden entries are listed too, so no partial or temporary file may remain.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestExportFolder)
#include "tst_exportfolder.moc"
