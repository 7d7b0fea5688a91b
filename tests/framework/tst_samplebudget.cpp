// Tests how an open sample budget bounds the samples and the reserved room of one file's
// workouts, and how the SDX reader keeps small files small: count hints stay within what the
// file could hold, and a run without markup that the XML reader would hold whole is refused.
#include "CSdxWorkout.h"
#include "SampleBudget.h"
#include "SdxParser.h"

#include <QBuffer>
#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
// Room reserved for samples, summed over the workouts.
qint64 reservedRoom(const QList<CSdxWorkout *> &workouts)
{
    qint64 room = 0;
    for (const CSdxWorkout *workout : workouts)
        room += qint64(workout->Samples().capacity());
    return room;
}

// An SDX file of 200 workouts, each with two sample lists that claim four billion samples.
QByteArray hintingFile()
{
    QByteArray file = "<sdx version=\"1.0\">";
    for (int i = 0; i < 200; ++i)
        file += "<workout duration=\"1\"><samples count=\"4000000000\"/>"
                "<samples count=\"4000000000\"/></workout>";
    return file + "</sdx>";
}
} // namespace

class TestSampleBudget : public QObject
{
    Q_OBJECT

private slots:
    void countsAcrossTheFile_data();
    void countsAcrossTheFile();
    void reservationsShareTheBudget();
    void countHintsStayWithinTheFile_data();
    void countHintsStayWithinTheFile();
    void longRunsWithoutMarkup_data();
    void longRunsWithoutMarkup();
};

void TestSampleBudget::countsAcrossTheFile_data()
{
    QTest::addColumn<std::optional<qint64>>("limit");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<qint64>("kept");
    QTest::addColumn<bool>("exceeded");
    const std::optional<qint64> none;
    QTest::newRow("no budget") << none << QList<int>{700, 700} << qint64(1400) << false;
    QTest::newRow("exactly the limit")
        << std::optional<qint64>(1000) << QList<int>{400, 600} << qint64(1000) << false;
    QTest::newRow("one past, in the second workout")
        << std::optional<qint64>(1000) << QList<int>{400, 601} << qint64(1000) << true;
    QTest::newRow("far past, in one workout")
        << std::optional<qint64>(1000) << QList<int>{5000} << qint64(1000) << true;
    QTest::newRow("zero") << std::optional<qint64>(0) << QList<int>{1} << qint64(0) << true;
}

// Appends counts[i] samples to workout i: the budget keeps the first samples up to its limit,
// and no workout grows room past it.
void TestSampleBudget::countsAcrossTheFile()
{
    QFETCH(std::optional<qint64>, limit);
    QFETCH(QList<int>, counts);
    QFETCH(qint64, kept);
    QFETCH(bool, exceeded);
    std::optional<SampleBudget> budget;
    if (limit)
        budget.emplace(*limit);
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    qint64 total = 0;
    for (int count : counts) {
        workouts.push_back(std::make_unique<CSdxWorkout>());
        for (int i = 0; i < count; ++i) {
            CSdxSample sample;
            sample.AddValue(0, float(total + i));
            workouts.back()->SamplesAppend(sample);
        }
        total += workouts.back()->SamplesCount();
        if (limit)
            QVERIFY(qint64(workouts.back()->Samples().capacity()) <= *limit);
    }
    QCOMPARE(total, kept);
    QCOMPARE(budget && budget->isExceeded(), exceeded);
    // The samples kept are the first ones, in order.
    const CSdxWorkout &last = *workouts.back();
    if (last.SamplesCount() > 0)
        QCOMPARE(last.SampleAt(0).Value(0), float(total - last.SamplesCount()));
}

void TestSampleBudget::reservationsShareTheBudget()
{
    const SampleBudget budget(100);
    CSdxWorkout first;
    CSdxWorkout second;
    first.SamplesReserve(80);
    second.SamplesReserve(80);
    QVERIFY(first.Samples().capacity() >= 80);
    QVERIFY(first.Samples().capacity() + second.Samples().capacity() <= 100);
    QVERIFY(!budget.isExceeded());
}

void TestSampleBudget::countHintsStayWithinTheFile_data()
{
    QTest::addColumn<std::optional<qint64>>("limit");
    QTest::addColumn<qint64>("room");
    // A sample takes at least four bytes ("<s/>"), so the whole file holds no more than a
    // quarter of its size in samples, whatever its hints say.
    QTest::newRow("no budget") << std::optional<qint64>() << qint64(hintingFile().size() / 4);
    QTest::newRow("budget below the file's room") << std::optional<qint64>(50) << qint64(50);
}

void TestSampleBudget::countHintsStayWithinTheFile()
{
    QFETCH(std::optional<qint64>, limit);
    QFETCH(qint64, room);
    std::optional<SampleBudget> budget;
    if (limit)
        budget.emplace(*limit);
    QByteArray file = hintingFile();
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    SdxParser parser(&buffer);
    QVERIFY2(parser.parse(), qPrintable(parser.errorString()));
    QCOMPARE(parser.document().WorkoutCount(), 200);
    const qint64 reserved = reservedRoom(parser.document().Workouts());
    QVERIFY2(reserved <= room, qPrintable(QString::number(reserved)));
}

void TestSampleBudget::longRunsWithoutMarkup_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    const int most = 16 << 20;
    const QByteArray head = "<sdx version=\"1.0\">";
    // The count runs from one '>' to the next, the closing tag's own bytes included.
    QTest::newRow("whitespace within the limit") << head + QByteArray(most - 6, ' ') + "</sdx>"
                                                 << "";
    QTest::newRow("whitespace past the limit")
        << head + QByteArray(most + 1, ' ') + "</sdx>"
        << "Line 1: too large: more than 16777216 bytes without markup.";
    QTest::newRow("comment past the limit")
        << head + "<!--" + QByteArray(most, '-').replace("--", "- ") + "--></sdx>"
        << "Line 1: too large: more than 16777216 bytes without markup.";
}

void TestSampleBudget::longRunsWithoutMarkup()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    SdxParser parser(&buffer);
    QCOMPARE(parser.parse(), error.isEmpty());
    QCOMPARE(parser.errorString(), error);
}

QTEST_GUILESS_MAIN(TestSampleBudget)
#include "tst_samplebudget.moc"
