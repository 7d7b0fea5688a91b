// Reading a HubMeter download stream: header, format choice, progress, cancellation, bad input.
#include "HubMeterTestSupport.h"
#include "ScriptedDevice.h"

#include "DataFormat6XParser.h"
#include "DataFormat7XParser.h"
#include "DataFormat80Parser.h"
#include "DataFormat81Parser.h"
#include "HubMeterLog.h"
#include "ParseRides.h"

#include "CSdxWorkout.h"
#include "ProgressMonitor.h"
#include "ioutil.h"

#include <QBuffer>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace hubmeter;
using namespace hubmeter::test;

using testsupport::ScriptedDevice;

namespace {

// Shared records that the rides below are built from; Start is made by timeRecord, and Settings
// and Data are fixed bytes used as they stand.
const Record Start = timeRecord(0x60, QDate(2012, 7, 15), QTime(8, 0));
const Record Settings{0x40, 0x08, 0x30, 0x01, 0x00, 0x00};
const Record Data{0x83, 0x11, 0x23, 0xF4, 0x5A, 0x96};

// A 0x63 ride of `count` data records.
QByteArray ride(int count)
{
    QList<Record> records{Settings, Start};
    for (int i = 0; i < count; ++i)
        records.append(Data);
    return stream(0x63, records);
}

// Keeps every report; calls onReport after each, which may cancel.
class RecordingMonitor : public ProgressMonitor
{
public:
    QStringList texts;
    QList<double> values;
    std::function<void(RecordingMonitor &)> onReport;

protected:
    void report(const QString &text, double) override
    {
        texts.append(text);
        values.append(value());
        if (onReport)
            onReport(*this);
    }
};

// Compares in order and pairwise through the workouts' own operator==, so the same rides in a
// different order count as different.
bool sameWorkouts(const Workouts &a, const Workouts &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!(*a[i] == *b[i]))
            return false;
    }
    return true;
}

// The device code's form of the decoder throws for the stream: bad data, with the reason.
void expectBadData(QIODevice &stream, const QString &reason)
{
    try {
        parseRides(&stream, 3600, nullptr);
        QFAIL("parseRides did not throw");
    } catch (const IOException &error) {
        QCOMPARE(int(error.kind()), int(IOException::Kind::BadData));
        QCOMPARE(error.message(), reason);
    }
}

} // namespace

class HubMeterStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void debugLinesAreOffByDefault()
    {
        QVERIFY(!lcHubMeter().isDebugEnabled());
        QVERIFY(lcHubMeter().isWarningEnabled());
    }

    // Each row must fail the header check: an empty stream, one byte too short, a wrong or
    // lower-case signature, or a stream still carrying the raw file's 5-byte prefix.
    void badHeader_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("five bytes") << QByteArray("WVUc\x01", 5);
        QTest::newRow("wrong letter") << QByteArray("WVXc\x01\x00", 6) + bytes(Data);
        QTest::newRow("lower case") << QByteArray("wvuc\x01\x00", 6) + bytes(Data);
        QTest::newRow("raw file header not skipped")
            << QByteArray("\x12\x01\x18\x03\x00", 5) + ride(3);
    }

    // Refused with a reason, and nothing already in the list is lost.
    void badHeader()
    {
        QFETCH(QByteArray, data);
        LogCapture log;
        Workouts workouts;
        // One workout is already in the list, so the size check below proves a refused stream
        // neither clears nor appends.
        workouts.push_back(std::make_unique<CSdxWorkout>());
        QString error;
        QVERIFY(!parse(data, 3600, workouts, &error));
        QCOMPARE(error, QStringLiteral("Invalid Header"));
        QCOMPARE(workouts.size(), size_t(1));
        QVERIFY(log.contains(QStringLiteral("Invalid Header")));

        // The same bytes are then fed through parseRides, which must throw bad data with the same
        // reason instead of returning false.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        expectBadData(buffer, QStringLiteral("Invalid Header"));
    }

    // Formats are printed in unpadded hex, so 0x00 becomes "0x0"; 0x62, 0x71 and 0x82 sit next to
    // supported codes and are still refused.
    void unsupportedFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("error");
        QTest::newRow("0x65") << 0x65 << QStringLiteral("Unsupported Data Format: 0x65");
        QTest::newRow("0x00") << 0x00 << QStringLiteral("Unsupported Data Format: 0x0");
        QTest::newRow("0x62") << 0x62 << QStringLiteral("Unsupported Data Format: 0x62");
        QTest::newRow("0x71") << 0x71 << QStringLiteral("Unsupported Data Format: 0x71");
        QTest::newRow("0x82") << 0x82 << QStringLiteral("Unsupported Data Format: 0x82");
        QTest::newRow("0xff") << 0xFF << QStringLiteral("Unsupported Data Format: 0xff");
    }

    void unsupportedFormat()
    {
        QFETCH(int, format);
        QFETCH(QString, error);
        const QByteArray data = stream(quint8(format), {Settings, Start, Data});

        LogCapture log;
        Workouts workouts;
        QString reason;
        QVERIFY(!parse(data, 3600, workouts, &reason));
        QCOMPARE(reason, error);
        QVERIFY(workouts.empty());
        QVERIFY(log.contains(error));

        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        expectBadData(buffer, error);
    }

    void decoderForFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("decoder");
        QTest::newRow("0x63") << 0x63 << QStringLiteral("6X");
        QTest::newRow("0x64") << 0x64 << QStringLiteral("6X");
        QTest::newRow("0x70") << 0x70 << QStringLiteral("7X");
        QTest::newRow("0x80") << 0x80 << QStringLiteral("80");
        QTest::newRow("0x81") << 0x81 << QStringLiteral("81");
    }

    // is6X is true only when the parser is not a 7X one, so a parser that would also cast to the
    // 6X type is counted once, as 7X.
    void decoderForFormat()
    {
        QFETCH(int, format);
        QFETCH(QString, decoder);
        Workouts workouts;
        const std::unique_ptr<Parser> parser = createParser(quint8(format), workouts, 3600);
        const Parser *p = parser.get();
        const bool is7X = dynamic_cast<const DataFormat7XParser *>(p);
        const bool is6X = !is7X && dynamic_cast<const DataFormat6XParser *>(p);
        QCOMPARE(is6X, decoder == QLatin1String("6X"));
        QCOMPARE(is7X, decoder == QLatin1String("7X"));
        QCOMPARE(bool(dynamic_cast<const DataFormat80Parser *>(p)), decoder == QLatin1String("80"));
        QCOMPARE(bool(dynamic_cast<const DataFormat81Parser *>(p)), decoder == QLatin1String("81"));

        // A stream of just a header is a download without rides.
        QString error;
        // A header-only stream must succeed with no rides and no error; the list handed to
        // createParser above is reused here and is still empty.
        QVERIFY(parse(stream(quint8(format)), 3600, workouts, &error));
        QVERIFY(workouts.empty());
        QVERIFY(error.isEmpty());
    }

    // The plug-in hands over its raw file positioned after the file's own 5-byte header.
    void inputPositionedAfterRawFileHeader()
    {
        // The 5-byte raw-file prefix stays in the buffer, and seek(5) skips it as the plug-in
        // does; the result must equal parsing ride(20) without the prefix.
        QByteArray file("\x12\x01\x18\x03\x00", 5);
        file += ride(20);
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(buffer.seek(5));
        const Workouts workouts = parseRides(&buffer, 3600, nullptr);

        Workouts expected;
        QVERIFY(parse(ride(20), 3600, expected));
        QCOMPARE(workouts.size(), size_t(1));
        QCOMPARE(workouts[0]->SamplesCount(), 20);
        QVERIFY(sameWorkouts(workouts, expected));
    }

    // The monitor moves 6 a record from where it stood, and every report says what happens.
    void progress()
    {
        // The range and start value leave room for the 5 prefix bytes already counted; ride(1000)
        // is 1002 records, so the monitor must end at 5 + 1002 * RecordSize, each step never
        // moving backwards, and every report must say "Unpacking Ride Data".
        const QByteArray data = ride(1000);
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        RecordingMonitor monitor;
        monitor.setRange(0, data.size() + 5);
        monitor.setValue(5);

        Workouts workouts;
        QString error;
        QVERIFY(tryParseRides(&buffer, 3600, &monitor, workouts, error));
        QCOMPARE(workouts[0]->SamplesCount(), 1000);
        QVERIFY(monitor.values.size() >= 2);
        QCOMPARE(monitor.values.first(), 5.0);
        QCOMPARE(monitor.value(), 5.0 + 1002 * RecordSize);
        QCOMPARE(monitor.texts.count(QStringLiteral("Unpacking Ride Data")), monitor.texts.size());
        for (int i = 1; i < monitor.values.size(); ++i)
            QVERIFY(monitor.values[i] >= monitor.values[i - 1]);
    }

    // A cancelled parse keeps the rides decoded so far, finished.
    void cancel()
    {
        // The monitor cancels itself once its value reaches 600, so the parse stops early but
        // still succeeds; the single ride it keeps must be finished, with a duration matching its
        // sample count and one segment.
        QBuffer buffer;
        buffer.setData(ride(5000));
        buffer.open(QIODevice::ReadOnly);
        RecordingMonitor monitor;
        monitor.setRange(0, buffer.size());
        monitor.onReport = [](RecordingMonitor &m) {
            if (m.value() >= 600)
                m.setCancelled(true);
        };
        Workouts workouts;
        QString error;
        QVERIFY(tryParseRides(&buffer, 3600, &monitor, workouts, error));
        QCOMPARE(workouts.size(), size_t(1));
        const int samples = workouts[0]->SamplesCount();
        QVERIFY(samples > 0);
        QVERIFY(samples < 5000);
        QVERIFY(qAbs(workouts[0]->duration() - samples * 1.26) < 1e-6);
        QCOMPARE(workouts[0]->Segments().size(), 1);

        // The buffer is rewound, and a monitor that is already cancelled before the first read
        // yields success with no rides at all.
        buffer.seek(0);
        RecordingMonitor cancelled;
        cancelled.setCancelled(true);
        Workouts none;
        QVERIFY(tryParseRides(&buffer, 3600, &cancelled, none, error));
        QVERIFY(none.empty());
    }

    // Pieces of 1, 5 and 7 bytes split records across reads; the 4 KiB row ends with a read error
    // instead of a timeout.
    void readInPieces_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<bool>("failAtEnd");
        QTest::newRow("1 byte a read") << 1 << false;
        QTest::newRow("5 bytes a read") << 5 << false;
        QTest::newRow("7 bytes a read") << 7 << false;
        QTest::newRow("4 KiB a read, then an error") << 4096 << true;
    }

    // Records split across reads decode the same; a read error keeps what came before it.
    void readInPieces()
    {
        QFETCH(int, piece);
        QFETCH(bool, failAtEnd);
        // ride(2000) is 2002 whole records followed by 4 spare bytes; the expected rides come from
        // the same bytes, so both paths must drop the partial record, and the error row logs after
        // 2002 records.
        const QByteArray data = ride(2000) + bytes(Data).left(4);
        Workouts expected;
        QVERIFY(parse(data, 3600, expected));

        LogCapture log;
        // Hands out its bytes a few at a time, then fails or ends.
        ScriptedDevice device({data}, failAtEnd ? ScriptedDevice::AfterPlan::Error
                                                : ScriptedDevice::AfterPlan::TimeOut);
        device.setPiece(piece);
        Workouts workouts;
        QString error;
        QVERIFY(tryParseRides(&device, 3600, nullptr, workouts, error));
        QVERIFY(sameWorkouts(workouts, expected));
        QVERIFY(log.contains(QStringLiteral("Ignoring the last 4 bytes: not a whole record")));
        QCOMPARE(log.contains(QStringLiteral("Read error after 2002 records: device unplugged")),
                 failAtEnd);
    }
};

QTEST_GUILESS_MAIN(HubMeterStreamTest)

#include "tst_hubmeterstream.moc"
