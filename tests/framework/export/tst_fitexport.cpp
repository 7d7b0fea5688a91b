// Tests the FIT writer: each ride's file is read back through the framework's decoder, where
// every value must come back as the format's resolution keeps it, and through a second reading
// written from the published protocol, which checks the file's structure, checksums and raw
// field values on its own.
#include "CFitParser.h"
#include "CSdxWorkout.h"
#include "ExportTestRides.h"
#include "FitReferenceReader.h"
#include "FitWorkoutWriter.h"

#include <QBuffer>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {
// FIT times count from 1989-12-31 00:00:00 UTC.
constexpr qint64 FitEpoch = 631065600;
// Semicircles per degree: a position in degrees times this gives FIT's signed 32-bit value, so 90
// degrees becomes 1073741824.
const double Semicircles = 2147483648.0 / 180.0;

// How each channel is held in a record: field number, scale, offset and the raw range.
struct RecordField
{
    int channel;
    int field;
    double scale;
    double offset;
    // lowest and highest bound the raw value inclusively, and each highest stops one short of the
    // value FIT reserves as invalid for the field's type, such as 254 for an unsigned byte.
    double lowest;
    double highest;
};
// Each raw value is round((value + offset) * scale): elevation 100 m gives (100 + 500) * 5 = 3000,
// speed 8.25 m/s gives 8250, and distance 1234.567 m gives 123457.
const RecordField RecordFields[] = {
    {SdxChannel::Latitude, 0, Semicircles, 0, -2147483648.0, 2147483646.0},
    {SdxChannel::Longitude, 1, Semicircles, 0, -2147483648.0, 2147483646.0},
    {SdxChannel::HeartRate, 3, 1, 0, 0, 254},
    {SdxChannel::Cadence, 4, 1, 0, 0, 254},
    {SdxChannel::Distance, 5, 100, 0, 0, 4294967294.0},
    {SdxChannel::Power, 7, 1, 0, 0, 65534},
    {SdxChannel::Temperature, 13, 1, 0, -128, 126},
    {SdxChannel::Speed, 73, 1000, 0, 0, 4294967294.0},
    {SdxChannel::Elevation, 78, 5, 500, 0, 4294967294.0},
};

// Returns the raw value the writer must store, or nothing when the sample lacks the channel or the
// rounded value leaves the range; a NaN also gives nothing because both comparisons fail. Heart
// rate 300 gives nothing, and temperature -20.4 gives -20.
std::optional<qint64> rawOf(const RecordField &field, const CSdxSample &sample)
{
    if (!sample.HasValue(field.channel))
        return std::nullopt;
    const double raw =
        std::round((double(sample.Value(field.channel)) + field.offset) * field.scale);
    if (!(raw >= field.lowest && raw <= field.highest))
        return std::nullopt;
    return qint64(raw);
}

// Rounds to steps of 1/scale: 12.3456 with scale 100 gives llround(1234.56) = 1235, then 12.35.
double quantized(double value, double scale)
{
    return double(std::llround(value * scale)) / scale;
}

// On failure the error is logged and the partial or empty bytes are returned, so the reading that
// follows is what fails.
QByteArray written(const CSdxWorkout &workout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FitWorkoutWriter writer;
    if (!writer.write(&buffer, workout))
        qWarning() << writer.errorString();
    return bytes;
}

// Lists each present channel as id=value with nine significant digits, enough to tell any two
// floats apart in a failure message.
QString describe(const CSdxSample &sample)
{
    QStringList values;
    for (int channel = 0; channel < SdxChannel::Count; ++channel) {
        if (sample.HasValue(channel))
            values << QStringLiteral("%1=%2").arg(channel).arg(double(sample.Value(channel)), 0,
                                                               'g', 9);
    }
    return values.join(QLatin1Char(' '));
}

// The workout as a FIT file keeps it: whole seconds, the fields' resolution, laps by number.
std::unique_ptr<CSdxWorkout> expectedAfterFit(const CSdxWorkout &workout)
{
    auto expected = std::make_unique<CSdxWorkout>();
    // The start rounds to the nearest whole second, with halves rounding away from zero.
    expected->setTime(QDateTime::fromSecsSinceEpoch(
        std::llround(workout.time().toMSecsSinceEpoch() / 1000.0), Qt::UTC));
    // Duration keeps milliseconds and distance keeps centimetres.
    expected->setDuration(quantized(workout.duration(), 1000));
    if (workout.distance())
        expected->setDistance(quantized(*workout.distance(), 100));
    const QStringList kept =
        QStringLiteral("Run,Bike,Mtn Bike,Swim,XC-Ski,Rowing").split(QLatin1Char(','));
    // A sport outside the kept list reads back as Other.
    expected->setSportType(kept.contains(workout.sportType()) ? workout.sportType()
                                                              : QStringLiteral("Other"));
    auto *device = new CSdxDevice;
    const CSdxDevice *source = workout.sdxDevice();
    bool numeric = false;
    const uint serial = source ? source->id().toUInt(&numeric) : 0;
    // The id survives only as a number from 1 to 0xFFFFFFFE; text that is not a number, or does
    // not fit in an unsigned int, is dropped.
    if (numeric && serial > 0 && serial < 0xFFFFFFFFu)
        device->setId(source->id());
    const QStringList makes = QStringLiteral("Garmin,Timex,Development").split(QLatin1Char(','));
    // A make in the list, or one starting with Manufacturer and a space, is kept; any other make,
    // or no device at all, reads back as Development.
    device->setMake(source && (makes.contains(source->make()) ||
                               source->make().startsWith(QLatin1String("Manufacturer ")))
                        ? source->make()
                        : QStringLiteral("Development"));
    // toUShort runs before numeric is tested, so numeric here reflects the model and not the
    // serial; a model of 65535 or more, or one that is not a number, is dropped.
    if (source && source->model().toUShort(&numeric) < 0xFFFF && numeric)
        device->setModel(source->model());
    expected->setDevice(device);

    for (int i = 0; i < workout.SamplesCount(); ++i) {
        const CSdxSample &sample = workout.SampleAt(i);
        CSdxSample kept;
        // Every expected sample gets a whole-second time, even when the source sample had no
        // offset of its own.
        kept.AddValue(SdxChannel::TimeOffset,
                      float(std::round(WorkoutExportWriter::sampleTime(workout, i))));
        for (const RecordField &field : RecordFields) {
            // Channels without a record field, and values rawOf rejects, are absent after reading.
            // The others come back as raw / scale - offset, so elevation 123.45 gives raw 3117 and
            // reads as 123.4.
            if (const auto raw = rawOf(field, sample))
                kept.AddValue(field.channel, float(double(*raw) / field.scale - field.offset));
        }
        expected->SamplesAppend(kept);
    }
    int lap = 0;
    for (const CSdxSegment &segment : workout.Segments()) {
        const auto distance = segment.value()
                                  ? std::optional<double>(quantized(*segment.value(), 100))
                                  : std::nullopt;
        // Laps keep their stored order and are renamed by position, with the start rounded to
        // seconds, the duration to milliseconds and the distance to centimetres.
        expected->SegmentsAppend(CSdxSegment(QStringLiteral("Lap %1").arg(++lap),
                                             std::round(segment.start()),
                                             quantized(segment.duration(), 1000), distance));
    }
    QList<CSdxEvent> events = workout.Events();
    // Events come back ordered by offset, with offsets rounded to whole seconds; the stable sort
    // keeps events with equal offsets in their stored order.
    std::stable_sort(events.begin(), events.end(), [](const CSdxEvent &a, const CSdxEvent &b) {
        return a.offset() < b.offset();
    });
    for (const CSdxEvent &event : events)
        expected->EventsAppend(CSdxEvent(std::round(event.offset()), event.type()));
    return expected;
}
} // namespace

class TestFitExport : public QObject
{
    Q_OBJECT

private slots:
    void readsBackThroughOurDecoder_data();
    void readsBackThroughOurDecoder();
    void passesTheProtocolCheck_data();
    void passesTheProtocolCheck();
    void lostChannelsAreNamed();
};

void TestFitExport::readsBackThroughOurDecoder_data()
{
    ExportTestRides::addRows();
}

void TestFitExport::readsBackThroughOurDecoder()
{
    QFETCH(QString, ride);
    const std::unique_ptr<CSdxWorkout> workout = ExportTestRides::load(ride);
    QVERIFY(workout);
    const std::unique_ptr<CSdxWorkout> expected = expectedAfterFit(*workout);

    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    QString error;
    QStringList warnings;
    // The file must decode as exactly one activity, with no warnings.
    QVERIFY2(CFitParser::ParseFitActivity(written(*workout), workouts, &error, &warnings),
             qPrintable(error));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    QCOMPARE(int(workouts.size()), 1);
    const CSdxWorkout &back = *workouts.front();

    QCOMPARE(back.time().toUTC(), expected->time());
    QCOMPARE(back.duration(), expected->duration());
    QCOMPARE(back.distance(), expected->distance());
    QCOMPARE(back.sportType(), expected->sportType());
    QVERIFY(back.sdxDevice());
    QCOMPARE(back.sdxDevice()->id(), expected->sdxDevice()->id());
    QCOMPARE(back.sdxDevice()->make(), expected->sdxDevice()->make());
    QCOMPARE(back.sdxDevice()->model(), expected->sdxDevice()->model());
    QCOMPARE(back.SamplesCount(), expected->SamplesCount());
    for (int i = 0; i < back.SamplesCount(); ++i) {
        // Samples are compared whole, so an extra or missing channel fails just as a changed value
        // does; describe prints both samples for the message.
        QVERIFY2(back.SampleAt(i) == expected->SampleAt(i),
                 qPrintable(QStringLiteral("sample %1: %2, expected %3")
                                .arg(i)
                                .arg(describe(back.SampleAt(i)), describe(expected->SampleAt(i)))));
    }
    QCOMPARE(back.Segments(), expected->Segments());
    QCOMPARE(back.Events(), expected->Events());
}

void TestFitExport::passesTheProtocolCheck_data()
{
    // Runs over the same rides as the decoder test.
    readsBackThroughOurDecoder_data();
}

void TestFitExport::passesTheProtocolCheck()
{
    QFETCH(QString, ride);
    const std::unique_ptr<CSdxWorkout> workout = ExportTestRides::load(ride);
    QVERIFY(workout);
    const FitReferenceReading reading = FitReferenceReader::read(written(*workout));
    QVERIFY2(reading.faults.isEmpty(), qPrintable(reading.faults.join(QLatin1Char('\n'))));

    // An activity file: file_id first with type activity, the activity message last.
    QVERIFY(!reading.messages.empty());
    // Global 0 is file_id, 34 activity, 18 session, 19 lap, 20 record and 21 event; field 1 of the
    // activity counts one session.
    QCOMPARE(reading.messages.front().global, quint16(0));
    QCOMPARE(reading.messages.front().fields.value(0, -1), qint64(4));
    QCOMPARE(reading.messages.back().global, quint16(34));
    QCOMPARE(reading.messages.back().fields.value(1, -1), qint64(1));
    QCOMPARE(int(reading.all(18).size()), 1);
    // There is one lap message per segment and one event message per event.
    QCOMPARE(int(reading.all(19).size()), workout->Segments().size());
    QCOMPARE(int(reading.all(21).size()), workout->Events().size());

    // The start in FIT seconds is the Unix seconds, rounded, less FitEpoch, so a Unix time equal
    // to FitEpoch gives 0.
    const qint64 start = std::llround(workout->time().toMSecsSinceEpoch() / 1000.0) - FitEpoch;
    const FitRawMessage &session = *reading.all(18).front();
    // Session field 2 holds the start, and field 7 holds the elapsed time in milliseconds.
    QCOMPARE(session.fields.value(2, -1), start);
    QCOMPARE(session.fields.value(7, -1), std::llround(workout->duration() * 1000));

    const auto records = reading.all(20);
    QCOMPARE(int(records.size()), workout->SamplesCount());
    for (int i = 0; i < workout->SamplesCount(); ++i) {
        const FitRawMessage &record = *records[size_t(i)];
        const CSdxSample &sample = workout->SampleAt(i);
        // Field 253, the timestamp, is the start plus the sample's time rounded to whole seconds.
        QCOMPARE(record.fields.value(253, -1),
                 start + std::llround(WorkoutExportWriter::sampleTime(*workout, i)));
        for (const RecordField &field : RecordFields) {
            const auto raw = rawOf(field, sample);
            const QString where = QStringLiteral("record %1 field %2").arg(i).arg(field.field);
            // Each field is present exactly when rawOf yields a value, so absent or out-of-range
            // channels leave the field out, and a present field must equal the raw value.
            QVERIFY2(record.fields.contains(field.field) == bool(raw), qPrintable(where));
            if (raw)
                QVERIFY2(record.fields.value(field.field) == *raw, qPrintable(where));
        }
    }
}

void TestFitExport::lostChannelsAreNamed()
{
    const std::unique_ptr<CSdxWorkout> workout = ExportTestRides::trainerRide();
    // The trainer ride loses Torque and PowerShare, in that order.
    QCOMPARE(FitWorkoutWriter().lostChannels(*workout),
             QList<int>({SdxChannel::Torque, SdxChannel::PowerShare}));
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestFitExport)
#include "tst_fitexport.moc"
