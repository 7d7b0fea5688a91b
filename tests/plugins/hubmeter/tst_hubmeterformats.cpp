// Record decoding of every HubMeter format: one suite of shared behaviour, a subclass a format.
#include "HubMeterTestSupport.h"

#include "CSdxWorkout.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <ctime>

using namespace hubmeter;
using namespace hubmeter::test;

namespace {

// A summer date, so local Berlin time is two hours ahead of UTC.
const QDate RideDate(2012, 7, 15);
const QTime RideStart(8, 0, 0);

// The tolerance is 1e-4 of the expected value, but never below 1e-4 absolute. For 806.96 it allows
// 0.0807; for 0.2 it allows 0.0001.
bool near(double actual, double expected)
{
    return qAbs(actual - expected) <= 1e-4 * qMax(1.0, qAbs(expected));
}

QByteArray hex(const char *text)
{
    // fromHex skips characters that are not hex digits, so the spaces in "0C 07" vanish and two
    // bytes remain.
    return QByteArray::fromHex(text);
}

// Every channel of the sample must match; Absent means the sample must not carry the channel.
void compareChannel(const CSdxSample &sample, int channel, double expected, const char *name)
{
    // Absent is a marker, not a reading: when it is expected, the sample must lack the channel.
    if (expected == Absent) {
        QVERIFY2(!sample.HasValue(channel), name);
        return;
    }
    QVERIFY2(sample.HasValue(channel), name);
    QVERIFY2(near(sample.Value(channel), expected), qPrintable(QStringLiteral("%1: %2, expected %3")
                                                                   .arg(QLatin1String(name))
                                                                   .arg(sample.Value(channel))
                                                                   .arg(expected)));
}

} // namespace

// The behaviour every format shares, run once per format by the subclasses below. A subclass
// names its format's records and adds its own rows to the record tables.
class FormatConformance : public QObject
{
    Q_OBJECT

protected:
    // The byte after "WVU" in every stream this suite builds, which picks the decoder.
    virtual quint8 formatCode() const = 0;
    // Byte 0 of a time record in this format; the tails in the time tables follow it.
    virtual quint8 timeMarker() const = 0;
    // A settings record with this interval number and the format's test recording interval.
    virtual Record settingsRecord(int intervalNumber) const = 0;
    // The seconds between samples that settingsRecord sets; expected time offsets are multiples of
    // it.
    virtual double recordingInterval() const = 0;
    // A data record with every value valid, and the distance it adds.
    virtual Record validDataRecord() const = 0;
    // Metres that one validDataRecord adds to the running distance.
    virtual double dataDistance() const = 0;
    // These fill the shared data and ignored-record tables with the format's own rows, after the
    // columns are declared.
    virtual void addDataRows() = 0;
    virtual void addIgnoredRows() = 0;

    // Packs a local date-time through timeRecord with this format's marker.
    Record startRecord(const QDateTime &time) const
    {
        return timeRecord(timeMarker(), time.date(), time.time());
    }

private slots:
    // Each tail is year minus 2000, month, day, hour and minute, with the seconds packed into the
    // top bits of day and hour as timeRecord does.
    void timeRecordFields_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QDateTime>("expected");

        // The test runs in Europe/Berlin: 13:45:37 summer time is 11:45:37 UTC.
        const QDateTime afternoon(RideDate, QTime(11, 45, 37), Qt::UTC);
        // For 0C 07 8F AD 2D: year 12, July, 0x8F is day 15 with 4 in its top bits, 0xAD is hour
        // 13 with 5, and minute 0x2D is 45. The seconds are 4 × 8 + 5 = 37, so the time is
        // 13:45:37 local, 11:45:37 UTC.
        QTest::newRow("seconds split over bytes 3 and 4") << hex("0C 07 8F AD 2D") << afternoon;
        // The year byte 0x1C still decodes as 12, so only its low four bits count.
        QTest::newRow("year bit 4 cleared") << hex("1C 07 8F AD 2D") << afternoon;
        QTest::newRow("high bits of month and minute ignored")
            << hex("0C F7 8F AD ED") << afternoon;
        // 0C 01 02 00 00 is 2012-01-02 00:00 in winter time (UTC+1), which is 23:00 UTC the day
        // before. In the next row, 0x19 = day 25, hour 2 and 0x1E = minute 30, a time that is read
        // as still in winter time.
        QTest::newRow("winter time")
            << hex("0C 01 02 00 00") << QDateTime(QDate(2012, 1, 1), QTime(23, 0), Qt::UTC);
        // 2012-03-25 02:30 does not exist in Berlin: the clock still showed winter time.
        QTest::newRow("hour skipped by summer time")
            << hex("0C 03 19 02 1E") << QDateTime(QDate(2012, 3, 25), QTime(1, 30), Qt::UTC);
    }

    void timeRecordFields()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QDateTime, expected);

        Workouts workouts;
        // One data record follows the time record so that the workout holds a sample.
        QVERIFY(parse(stream(formatCode(), {record(char(timeMarker()) + tail), validDataRecord()}),
                      3600, workouts));
        QCOMPARE(workouts.size(), size_t(1));
        const CSdxWorkout &workout = *workouts.front();
        // The start must come back as local time with the expected UTC value. The device id
        // carries the same seconds since the epoch, 1342352737 for 2012-07-15 11:45:37 UTC.
        QCOMPARE(workout.time().toUTC(), expected);
        QCOMPARE(workout.time().timeSpec(), Qt::LocalTime);
        QCOMPARE(workout.sportType(), QStringLiteral("Bike"));
        QCOMPARE(workout.sdxDevice()->make(), QStringLiteral("CycleOps"));
        QCOMPARE(workout.sdxDevice()->model(), QStringLiteral("HubMeter"));
        QCOMPARE(workout.sdxDevice()->id(),
                 QStringLiteral("CycleOps_HubMeter_%1").arg(expected.toSecsSinceEpoch()));
    }

    void invalidTimeRecord_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("month 0") << hex("0C 00 0F 0A 00");
        QTest::newRow("month 13") << hex("0C 0D 0F 0A 00");
        QTest::newRow("day 0") << hex("0C 07 00 0A 00");
        // Day byte 0x1E is 30, which February never has.
        QTest::newRow("30 February") << hex("0C 02 1E 0A 00");
        QTest::newRow("hour 24") << hex("0C 07 0F 18 00");
        QTest::newRow("minute 60") << hex("0C 07 0F 0A 3C");
        QTest::newRow("second 60") << hex("0C 07 EF 8A 00");
    }

    // A time that cannot exist starts no workout; the ride's samples are kept all the same.
    void invalidTimeRecord()
    {
        QFETCH(QByteArray, tail);
        LogCapture log;
        Workouts workouts;
        QVERIFY(parse(stream(formatCode(), {record(char(timeMarker()) + tail), validDataRecord()}),
                      3600, workouts));
        QCOMPARE(workouts.size(), size_t(1));
        // The workout is dated at the epoch, like samples before any time record, and the log line
        // shows all six record bytes in hex.
        QCOMPARE(workouts.front()->time().toSecsSinceEpoch(), qint64(0));
        QCOMPARE(workouts.front()->SamplesCount(), 1);
        QVERIFY(log.messages().indexOf(QRegularExpression(
                    QStringLiteral("Ignoring invalid time record:( [0-9a-f]{2}){6}"))) >= 0);
    }

    // Samples before any time record go into a workout dated 1970-01-01 00:00 UTC, and count
    // from the first of them on.
    void dataBeforeTimeRecord()
    {
        LogCapture log;
        const QDateTime start(RideDate, RideStart);
        Workouts workouts;
        // Two samples come before the time record and one after it.
        QVERIFY(parse(stream(formatCode(), {settingsRecord(1), validDataRecord(), validDataRecord(),
                                            startRecord(start), validDataRecord()}),
                      3600, workouts));
        QVERIFY(log.contains(
            QStringLiteral(" A Workout has not been created, creating one with dummy date. ")));

        QCOMPARE(workouts.size(), size_t(2));
        const CSdxWorkout &dummy = *workouts[0];
        // The dummy is dated at the epoch in UTC, and its device id ends in 0.
        QCOMPARE(dummy.time(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
        QCOMPARE(dummy.sdxDevice()->id(), QStringLiteral("CycleOps_HubMeter_0"));
        QCOMPARE(dummy.SamplesCount(), 2);
        const double interval = recordingInterval();
        // Offsets count from one interval at the first sample, not from zero, and the distance
        // accumulates sample by sample.
        QVERIFY(near(dummy.SampleAt(0).Value(SdxChannel::TimeOffset), interval));
        QVERIFY(near(dummy.SampleAt(1).Value(SdxChannel::TimeOffset), 2 * interval));
        QVERIFY(near(dummy.SampleAt(0).Value(SdxChannel::Distance), dataDistance()));
        QVERIFY(near(dummy.SampleAt(1).Value(SdxChannel::Distance), 2 * dataDistance()));
        QVERIFY(near(dummy.duration(), 2 * interval));
        QVERIFY(near(dummy.distance().value_or(-1), 2 * dataDistance()));

        // The time record starts a new workout whose offsets begin again at one interval.
        QCOMPARE(workouts[1]->time(), start);
        QCOMPARE(workouts[1]->SamplesCount(), 1);
        QVERIFY(near(workouts[1]->SampleAt(0).Value(SdxChannel::TimeOffset), interval));
    }

    void gap_data()
    {
        QTest::addColumn<int>("gapSeconds");
        QTest::addColumn<int>("pause");
        QTest::addColumn<bool>("merged");
        // The rows merge only when 0 <= pause < gapSeconds: a pause equal to the gap splits the
        // ride, and so does any clock set back.
        QTest::newRow("half an hour, gap 3600: one workout") << 3600 << 1800 << true;
        QTest::newRow("half an hour, gap 600: two workouts") << 600 << 1800 << false;
        QTest::newRow("pause equal to the gap: two workouts") << 1800 << 1800 << false;
        QTest::newRow("one second less than the gap: one workout") << 1800 << 1799 << true;
        QTest::newRow("no pause at all: one workout") << 1800 << 0 << true;
        QTest::newRow("clock set back a second: two workouts") << 3600 << -1 << false;
        QTest::newRow("clock set back an hour: two workouts") << 3600 << -3600 << false;
    }

    // The first ride ends at its start plus its elapsed time rounded to whole seconds; the
    // second starts pause seconds later.
    void gap()
    {
        QFETCH(int, gapSeconds);
        QFETCH(int, pause);
        QFETCH(bool, merged);

        const double interval = recordingInterval();
        const QDateTime first(RideDate, RideStart);
        // The second start is the first plus the first ride's rounded elapsed time plus the pause.
        // For 1.26 s, floor(12.6 + 0.5) = 13 s, so with pause 1800 the second time record reads
        // 08:30:13.
        const QDateTime second = first.addSecs(qint64(std::floor(10 * interval + 0.5)) + pause);
        QList<Record> records{settingsRecord(1), startRecord(first)};
        for (int i = 0; i < 10; ++i)
            records.append(validDataRecord());
        records.append(startRecord(second));
        for (int i = 0; i < 5; ++i)
            records.append(validDataRecord());

        Workouts workouts;
        QVERIFY(parse(stream(formatCode(), records), gapSeconds, workouts));
        // When merged, the pause is added to the offsets of all later samples. Sample 10 sits at
        // 11 × interval + pause, for example 13.86 + 1800 = 1813.86 s at 1.26 s. The single
        // segment runs from the first sample's offset to the last's: 14 × interval + pause.
        if (merged) {
            QCOMPARE(workouts.size(), size_t(1));
            const CSdxWorkout &ride = *workouts[0];
            QCOMPARE(ride.time(), first);
            QCOMPARE(ride.SamplesCount(), 15);
            QVERIFY(near(ride.duration(), 15 * interval + pause));
            QVERIFY(near(ride.SampleAt(14).Value(SdxChannel::TimeOffset), 15 * interval + pause));
            QVERIFY(near(ride.SampleAt(10).Value(SdxChannel::TimeOffset), 11 * interval + pause));
            QVERIFY(near(ride.distance().value_or(-1), 15 * dataDistance()));
            QCOMPARE(ride.Segments().size(), 1); // continuing a ride starts no interval
            QVERIFY(near(ride.Segments()[0].duration(), 14 * interval + pause));
        } else {
            // When split, the second workout starts over at one interval, with its own distance
            // and its own "Interval 0".
            QCOMPARE(workouts.size(), size_t(2));
            QCOMPARE(workouts[0]->time(), first);
            QCOMPARE(workouts[0]->SamplesCount(), 10);
            QVERIFY(near(workouts[0]->duration(), 10 * interval));
            QCOMPARE(workouts[1]->time(), second);
            QCOMPARE(workouts[1]->SamplesCount(), 5);
            QVERIFY(near(workouts[1]->duration(), 5 * interval));
            QVERIFY(near(workouts[1]->SampleAt(0).Value(SdxChannel::TimeOffset), interval));
            QVERIFY(near(workouts[1]->distance().value_or(-1), 5 * dataDistance()));
            QCOMPARE(workouts[1]->Segments().size(), 1);
            QCOMPARE(workouts[1]->Segments()[0].name(), QStringLiteral("Interval 0"));
        }
    }

    // Each ride starts interval 0; a settings record with a new interval number starts the
    // next interval at the following sample, one with the same number does not.
    void intervals()
    {
        const double interval = recordingInterval();
        const double distance = dataDistance();
        const Record data = validDataRecord();
        Workouts workouts;
        // The stream holds samples 1 to 3, a settings record repeating number 1, samples 4 and 5,
        // a settings record with the new number 2, then samples 6 to 9.
        QVERIFY(parse(
            stream(formatCode(), {settingsRecord(1), startRecord(QDateTime(RideDate, RideStart)),
                                  data, data, data, settingsRecord(1), data, data,
                                  settingsRecord(2), data, data, data, data}),
            3600, workouts));
        QCOMPARE(workouts.size(), size_t(1));
        const CSdxWorkout &ride = *workouts[0];
        QCOMPARE(ride.SamplesCount(), 9);
        QVERIFY(near(ride.sdxDevice()->interval().value_or(-1), 2 * interval));

        const QList<CSdxSegment> &segments = ride.Segments();
        QCOMPARE(segments.size(), 2);
        QCOMPARE(segments[0].name(), QStringLiteral("Interval 0"));
        // Segment 0 starts at sample 1's offset and ends where segment 1 starts, at sample 6's
        // offset: 5 intervals. Segment 1 runs to sample 9: 3 intervals. Each value is the distance
        // between its end points: 6d - d = 5d and 9d - 6d = 3d.
        QVERIFY(near(segments[0].start(), interval));
        QVERIFY(near(segments[0].duration(), 5 * interval));
        QVERIFY(near(segments[0].value().value_or(-1), 5 * distance));
        QCOMPARE(segments[1].name(), QStringLiteral("Interval 1"));
        QVERIFY(near(segments[1].start(), 6 * interval));
        QVERIFY(near(segments[1].duration(), 3 * interval));
        QVERIFY(near(segments[1].value().value_or(-1), 3 * distance));
        QVERIFY(near(ride.duration(), 9 * interval));
        QVERIFY(near(ride.distance().value_or(-1), 9 * distance));
    }

    void dataRecordValues_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("torque");
        QTest::addColumn<double>("power");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("cadence");
        QTest::addColumn<double>("heartRate");
        // Each expected value is either a channel reading or Absent. log is a message that must be
        // captured, or empty for none.
        QTest::addColumn<QString>("log");
        addDataRows();
    }

    // One data record, after an optional settings record, gives one sample with these values.
    void dataRecordValues()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, data);
        QFETCH(double, time);
        QFETCH(double, torque);
        QFETCH(double, power);
        QFETCH(double, speed);
        QFETCH(double, distance);
        QFETCH(double, cadence);
        QFETCH(double, heartRate);
        QFETCH(QString, log);

        LogCapture capture;
        Workouts workouts;
        // Raw bytes with no time record, so the sample lands in the epoch-dated workout. A row
        // with empty settings therefore shows the decoder's defaults.
        QVERIFY(parse(stream(formatCode()) + settings + data, 3600, workouts));
        QCOMPARE(workouts.size(), size_t(1));
        QCOMPARE(workouts[0]->SamplesCount(), 1);
        const CSdxSample &sample = workouts[0]->SampleAt(0);
        compareChannel(sample, SdxChannel::TimeOffset, time, "time offset");
        compareChannel(sample, SdxChannel::Torque, torque, "torque");
        compareChannel(sample, SdxChannel::Power, power, "power");
        compareChannel(sample, SdxChannel::Speed, speed, "speed");
        compareChannel(sample, SdxChannel::Distance, distance, "distance");
        compareChannel(sample, SdxChannel::Cadence, cadence, "cadence");
        compareChannel(sample, SdxChannel::HeartRate, heartRate, "heart rate");
        // On failure the message lists everything that was captured.
        if (!log.isEmpty())
            QVERIFY2(capture.contains(log), qPrintable(capture.messages().join(QLatin1Char('\n'))));
    }

    void ignoredRecord_data()
    {
        QTest::addColumn<QByteArray>("ignored");
        QTest::addColumn<QString>("log");
        addIgnoredRows();
    }

    // A record kind without a decoder leaves no trace: the ride decodes as if it were absent.
    void ignoredRecord()
    {
        QFETCH(QByteArray, ignored);
        QFETCH(QString, log);

        LogCapture capture;
        Workouts alone;
        // The record on its own must give no workout at all.
        QVERIFY(parse(stream(formatCode()) + ignored, 3600, alone));
        QCOMPARE(alone.size(), size_t(0));
        if (!log.isEmpty())
            QVERIFY2(capture.contains(log), qPrintable(capture.messages().join(QLatin1Char('\n'))));

        Workouts with;
        Workouts without;
        // The same settings and data parsed with and without the record in between must give
        // workouts that operator== finds equal.
        QVERIFY(parse(stream(formatCode(), {settingsRecord(3), record(ignored), validDataRecord()}),
                      3600, with));
        QVERIFY(parse(stream(formatCode(), {settingsRecord(3), validDataRecord()}), 3600, without));
        QCOMPARE(with.size(), size_t(1));
        QVERIFY(*with[0] == *without[0]);
    }

    void partialTrailingRecord_data()
    {
        QTest::addColumn<int>("length");
        // Every length from 1 to RecordSize - 1; a whole record would not be partial.
        for (int length = 1; length < RecordSize; ++length)
            QTest::addRow("%d bytes", length) << length;
    }

    // The bytes of a record cut short are left alone; everything before them is kept.
    void partialTrailingRecord()
    {
        QFETCH(int, length);
        const QByteArray whole =
            stream(formatCode(), {settingsRecord(1), startRecord(QDateTime(RideDate, RideStart)),
                                  validDataRecord(), validDataRecord()});
        Workouts expected;
        QVERIFY(parse(whole, 3600, expected));

        LogCapture capture;
        Workouts workouts;
        // The cut record is appended to a complete stream whose own decode is the yardstick. The
        // log line must name how many bytes were left over.
        QVERIFY(parse(whole + bytes(validDataRecord()).left(length), 3600, workouts));
        QCOMPARE(workouts.size(), size_t(1));
        QVERIFY(*workouts[0] == *expected[0]);
        QVERIFY(capture.contains(
            QStringLiteral("Ignoring the last %1 bytes: not a whole record").arg(length)));
    }

    // Random records of every kind decode into samples whose values are all real numbers,
    // with no negative values (time offsets included) and a distance that never goes back
    // within a ride.
    void hostileBytes()
    {
        // A fixed seed per format makes every run see the same bytes.
        QRandomGenerator random(0x5EED0000u + formatCode());
        QByteArray data = stream(formatCode());
        // One record for each possible first byte, so every record kind appears at least once,
        // each followed by random bytes.
        for (int first = 0; first < 256; ++first) {
            data.append(char(first));
            for (int i = 1; i < RecordSize; ++i)
                data.append(char(random.bounded(256)));
        }
        // Then 20000 random records and 3 extra bytes, so the stream also ends in a partial
        // record.
        for (int i = 0; i < 20000 * RecordSize + 3; ++i)
            data.append(char(random.bounded(256)));

        Workouts workouts;
        QVERIFY(parse(data, 3600, workouts));
        QVERIFY(!workouts.empty());
        int samples = 0;
        for (const auto &workout : workouts) {
            QVERIFY(std::isfinite(workout->duration()) && workout->duration() >= 0);
            QVERIFY(std::isfinite(workout->distance().value_or(0)));
            // This is reset for each workout, so the distance may drop only between rides.
            float lastDistance = 0;
            for (const CSdxSample &sample : workout->Samples()) {
                ++samples;
                QVERIFY(sample.HasValue(SdxChannel::TimeOffset));
                QVERIFY(sample.HasValue(SdxChannel::Distance));
                for (int channel = 0; channel < SdxChannel::Count; ++channel) {
                    if (!sample.HasValue(channel))
                        continue;
                    const float value = sample.Value(channel);
                    QVERIFY2(std::isfinite(value), qPrintable(QString::number(channel)));
                    QVERIFY2(value >= 0, qPrintable(QString::number(channel)));
                }
                QVERIFY(sample.Value(SdxChannel::Distance) >= lastDistance);
                lastDistance = sample.Value(SdxChannel::Distance);
            }
            for (const CSdxSegment &segment : workout->Segments())
                QVERIFY(std::isfinite(segment.duration()) && std::isfinite(*segment.value()));
        }
        // This guards against a decode that stops early and passes the checks with little to
        // check.
        QVERIFY(samples > 1000);
    }
};

// Formats 0x63, 0x64 and 0x70 share one record layout.
class Format6XFamily : public FormatConformance
{
protected:
    // The 6X family's time records start with 0x60.
    quint8 timeMarker() const override { return 0x60; }
    Record settingsRecord(int intervalNumber) const override
    {
        // 0x40 marks a settings record. The low nibble of byte 1 and byte 2 give 0x830 = 2096 mm,
        // byte 3 holds the interval number, and byte 4 = 0 gives 1.26 s.
        return {0x40, 0x08, 0x30, quint8(intervalNumber), 0x00, 0x00};
    }
    double recordingInterval() const override { return 1.26; }
    // The same bytes as the "all values" row below: 3 rotations × 2.096 m = 6.288 m.
    Record validDataRecord() const override { return {0x83, 0x11, 0x23, 0xF4, 0x5A, 0x96}; }
    double dataDistance() const override { return 6.288; }

    void addDataRows() override
    {
        // 2096 mm, interval number 1, 1.26 s. Data: 3 rotations, torque 291 (32.879 N m),
        // wheel period 500 (0.256 s), 90 rpm, 150 bpm.
        const QByteArray settings = hex("40 08 30 01 00 00");
        // The data layout, as the rows bear out: the low five bits of byte 0 are rotations. The
        // high nibble of byte 1 with byte 2 is torque (0x123 = 291), and the low nibble of byte 1
        // with byte 3 is the wheel period (0x1F4 = 500). Byte 4 is cadence and byte 5 heart rate.
        const QByteArray data = hex("83 11 23 F4 5A 96");
        // 291 × 0.1129848 = 32.8786, the newton metres of 291 inch-pounds.
        const double torque = 32.8785873;
        // Power is torque times the wheel's turning rate: 32.8786 × 2π / 0.256 = 806.96 W. Speed
        // is 2.096 / 0.256 = 8.1875 m/s.
        const double power = 806.961964;
        QTest::newRow("all values") << settings << data << 1.26 << torque << power << 8.1875
                                    << 6.288 << 90.0 << 150.0 << QStringLiteral("raw torque = 291");
        QTest::newRow("before any settings record: 2096 mm, 1.26 s, one rotation a count")
            << QByteArray() << data << 1.26 << torque << power << 8.1875 << 6.288 << 90.0 << 150.0
            << QString();
        // 0x9F has 31 in its low five bits; the distance falls to 0 while the other values stand.
        QTest::newRow("rotations 31")
            << settings << hex("9F 11 23 F4 5A 96") << 1.26 << torque << power << 8.1875 << 0.0
            << 90.0 << 150.0 << QStringLiteral("Invalid Rotations Value");
        // Both ends of the period range are invalid, so power and speed, which need the period,
        // are absent while torque stays.
        QTest::newRow("wheel period 4095")
            << settings << hex("83 1F 23 FF 5A 96") << 1.26 << torque << Absent << Absent << 6.288
            << 90.0 << 150.0 << QStringLiteral("Invalid Wheel Period");
        QTest::newRow("wheel period 0")
            << settings << hex("83 10 23 00 5A 96") << 1.26 << torque << Absent << Absent << 6.288
            << 90.0 << 150.0 << QStringLiteral("Invalid Wheel Period");
        // F1 FF gives torque 0xFFF; power needs torque, so it is absent too.
        QTest::newRow("torque 4095")
            << settings << hex("83 F1 FF F4 5A 96") << 1.26 << Absent << Absent << 8.1875 << 6.288
            << 90.0 << 150.0 << QStringLiteral("Invalid Torque Value");
        QTest::newRow("cadence 255")
            << settings << hex("83 11 23 F4 FF 96") << 1.26 << torque << power << 8.1875 << 6.288
            << Absent << 150.0 << QStringLiteral("Invalid Cadence Value");
        QTest::newRow("heart rate 255")
            << settings << hex("83 11 23 F4 5A FF") << 1.26 << torque << power << 8.1875 << 6.288
            << 90.0 << Absent << QStringLiteral("Invalid HR Value");
        // 5 × 1.26 = 6.3 s, and 3 counts × 2 × 2.096 = 12.576 m.
        QTest::newRow("byte 4 = 4: 6.3 s, two rotations a count")
            << hex("40 08 30 01 04 00") << data << 6.3 << torque << power << 8.1875 << 12.576
            << 90.0 << 150.0 << QString();
        // 10 × 1.26 = 12.6 s, and 3 × 4 × 2.096 = 25.152 m; then 25.152 / 12.6 = 1.99619 m/s.
        QTest::newRow("byte 4 = 9: 12.6 s, four rotations a count, speed from the distance")
            << hex("40 08 30 01 09 00") << data << 12.6 << torque << power << 1.99619048 << 25.152
            << 90.0 << 150.0 << QString();
        // 0x80 carries no rotations, so the distance is 0 and the speed falls back to 8.1875 from
        // the period.
        QTest::newRow("12.6 s without rotations: speed from the wheel period")
            << hex("40 08 30 01 09 00") << hex("80 11 23 F4 5A 96") << 12.6 << torque << power
            << 8.1875 << 0.0 << 90.0 << 150.0 << QString();
        // A7 D0 gives 0x7D0 = 2000 mm: 3 × 2.0 = 6 m, and 2.0 / 0.256 = 7.8125 m/s.
        QTest::newRow("circumference from the low nibble of byte 1 and byte 2")
            << hex("40 A7 D0 01 00 00") << data << 1.26 << torque << power << 7.8125 << 6.0 << 90.0
            << 150.0 << QString();
    }

    void addIgnoredRows() override
    {
        // 0x00 asks for no log line; the other three rows each require the message they name.
        QTest::newRow("type 0x00") << hex("00 11 22 33 44 55") << QString();
        QTest::newRow("type 0xC0")
            << hex("C3 11 22 33 44 55") << QStringLiteral("Unknown Record Type: 0xc0");
        QTest::newRow("recovery") << hex("50 11 22 33 44 55")
                                  << QStringLiteral(
                                         "Ingoring CONFIG_RECOVERY record (not supported)");
        QTest::newRow("configuration 0x30")
            << hex("70 11 22 33 44 55") << QStringLiteral("Unknown CONFIG record type: 0x30");
    }
};

// Q_OBJECT gives each format its own class name, which QtTest prints in its output.
class Format63Test : public Format6XFamily
{
    Q_OBJECT
    quint8 formatCode() const override { return 0x63; }
};

class Format64Test : public Format6XFamily
{
    Q_OBJECT
    quint8 formatCode() const override { return 0x64; }
};

class Format70Test : public Format6XFamily
{
    Q_OBJECT
    quint8 formatCode() const override { return 0x70; }
};

// Formats 0x80 and 0x81 share their record kinds; their settings and data layouts differ.
class Format8XFamily : public FormatConformance
{
protected:
    // Both 8X formats start time records with 0x10; their settings records in these tests give 2.0
    // s.
    quint8 timeMarker() const override { return 0x10; }
    double recordingInterval() const override { return 2.0; }

    // 0x30 logs the same CONFIG_DEBUG message as 0x20, and the 0xC0 row asks for no log line.
    void addIgnoredRows() override
    {
        QTest::newRow("type 0xC0") << hex("C3 11 22 33 44 55") << QString();
        QTest::newRow("debug") << hex("20 11 22 33 44 55")
                               << QStringLiteral("Ingoring CONFIG_DEBUG record (not supported)");
        QTest::newRow("configuration 0x30")
            << hex("30 11 22 33 44 55")
            << QStringLiteral("Ingoring CONFIG_DEBUG record (not supported)");
    }
};

class Format80Test : public Format8XFamily
{
    Q_OBJECT

protected:
    quint8 formatCode() const override { return 0x80; }
    Record settingsRecord(int intervalNumber) const override
    {
        // Byte 0 is the interval number and byte 1 the circumference, 0xD2 = 210 mm. Byte 2 is the
        // interval in hundredths: 200 = 2.00 s, and the rows' 0x64 = 1.00 s.
        return {quint8(intervalNumber), 0xD2, 200, 0x00, 0x00, 0x00};
    }
    // 0x47 is type 0x40 with 7 m in its low six bits.
    Record validDataRecord() const override { return {0x47, 0x3E, 0x80, 0xFA, 0x55, 0x8C}; }
    double dataDistance() const override { return 7; }

    void addDataRows() override
    {
        // Interval number 1, 210 mm, 1.00 s. Data: 7 m, 10.00 m/s, 250 W, 85 rpm, 140 bpm.
        const QByteArray settings = hex("01 D2 64 00 00 00");
        const QByteArray data = hex("47 3E 80 FA 55 8C");
        // Torque comes from power and the wheel's turning rate. 10 m/s on 0.210 m is 2π × 10 /
        // 0.21 = 299.2 rad/s, and 250 / 299.2 = 0.83556.
        const double torque = 0.835563426;
        QTest::newRow("data type 0x40") << settings << data << 1.0 << torque << 250.0 << 10.0 << 7.0
                                        << 85.0 << 140.0 << QString();
        QTest::newRow("data type 0x80") << settings << hex("87 3E 80 FA 55 8C") << 1.0 << torque
                                        << 250.0 << 10.0 << 7.0 << 85.0 << 140.0 << QString();
        // With the default 2096 mm, the rate is 2π × 10 / 2.096 = 29.98 rad/s, and 250 / 29.98 =
        // 8.3397.
        QTest::newRow("before any settings record: 2096 mm, 1.26 s")
            << QByteArray() << data << 1.26 << 8.33971876 << 250.0 << 10.0 << 7.0 << 85.0 << 140.0
            << QString();
        // FF F0 gives 0xFFF = 4095 hundredths, or 40.95 m/s. Then 250 / (2π × 40.95 / 0.21) =
        // 0.20404.
        QTest::newRow("speed from 12 bits")
            << settings << hex("47 FF F0 FA 55 8C") << 1.0 << 0.204044793 << 250.0 << 40.95 << 7.0
            << 85.0 << 140.0 << QString();
        // Speed 0 here, and circumference 0 in the next row, leave no turning rate, so torque is
        // absent while power and speed stay.
        QTest::newRow("speed 0: no torque") << settings << hex("47 00 00 FA 55 8C") << 1.0 << Absent
                                            << 250.0 << 0.0 << 7.0 << 85.0 << 140.0 << QString();
        QTest::newRow("circumference 0: no torque")
            << hex("01 00 64 00 00 00") << data << 1.0 << Absent << 250.0 << 10.0 << 7.0 << 85.0
            << 140.0 << QString();
        QTest::newRow("cadence 255") << settings << hex("47 3E 80 FA FF 8C") << 1.0 << torque
                                     << 250.0 << 10.0 << 7.0 << Absent << 140.0 << QString();
        QTest::newRow("heart rate 255") << settings << hex("47 3E 80 FA 55 FF") << 1.0 << torque
                                        << 250.0 << 10.0 << 7.0 << 85.0 << Absent << QString();
    }
};

class Format81Test : public Format8XFamily
{
    Q_OBJECT

protected:
    quint8 formatCode() const override { return 0x81; }
    Record settingsRecord(int intervalNumber) const override
    {
        // Bytes 1 and 2 give the circumference, 0x0830 = 2096 mm. Byte 3 is the interval number
        // and byte 4 the interval in hundredths: 200 = 2.00 s.
        return {0x00, 0x08, 0x30, quint8(intervalNumber), 200, 0x00};
    }
    // 0x45 is type 0x40 with 5 rotations in its low six bits: 5 × 2.096 = 10.48 m.
    Record validDataRecord() const override { return {0x45, 0x1F, 0x41, 0x2C, 0x5F, 0xA0}; }
    double dataDistance() const override { return 10.48; }

    void addDataRows() override
    {
        // 2096 mm, interval number 2, 1.00 s. Data: 5 rotations, wheel period 500 (0.256 s),
        // 300 W, 95 rpm, 160 bpm.
        const QByteArray settings = hex("00 08 30 02 64 00");
        const QByteArray data = hex("45 1F 41 2C 5F A0");
        // Byte 1 and the high nibble of byte 2 give the wheel period, 0x1F4 = 500. The low nibble
        // of byte 2 and byte 3 give power, 0x12C = 300. Torque is 300 × 0.256 / 2π = 12.2231.
        const double torque = 12.2230993;
        QTest::newRow("data type 0x40") << settings << data << 1.0 << torque << 300.0 << 8.1875
                                        << 10.48 << 95.0 << 160.0 << QString();
        QTest::newRow("data type 0x80") << settings << hex("85 1F 41 2C 5F A0") << 1.0 << torque
                                        << 300.0 << 8.1875 << 10.48 << 95.0 << 160.0 << QString();
        QTest::newRow("before any settings record: 2096 mm, 1.26 s")
            << QByteArray() << data << 1.26 << torque << 300.0 << 8.1875 << 10.48 << 95.0 << 160.0
            << QString();
        // 0x7F gives 63 rotations × 2.096 = 132.048 m.
        QTest::newRow("rotations from six bits")
            << settings << hex("7F 1F 41 2C 5F A0") << 1.0 << torque << 300.0 << 8.1875 << 132.048
            << 95.0 << 160.0 << QString();
        // A period of 0 counts as a standing wheel: torque and speed are 0, and power is kept.
        QTest::newRow("wheel period 0: standing wheel")
            << settings << hex("45 00 01 2C 5F A0") << 1.0 << 0.0 << 300.0 << 0.0 << 10.48 << 95.0
            << 160.0 << QString();
        // A period of 4095 gives speed 0 but still a torque: 4095 × 0.000512 = 2.0966 s, and 300 ×
        // 2.0966 / 2π = 100.107.
        QTest::newRow("wheel period 4095: speed 0")
            << settings << hex("45 FF F1 2C 5F A0") << 1.0 << 100.107183 << 300.0 << 0.0 << 10.48
            << 95.0 << 160.0 << QString();
        // 0xFF is 255 hundredths of a second.
        QTest::newRow("interval 2.55 s from byte 4")
            << hex("00 08 30 02 FF 00") << data << 2.55 << torque << 300.0 << 8.1875 << 10.48
            << 95.0 << 160.0 << QString();
        QTest::newRow("cadence 255") << settings << hex("45 1F 41 2C FF A0") << 1.0 << torque
                                     << 300.0 << 8.1875 << 10.48 << Absent << 160.0 << QString();
        QTest::newRow("heart rate 255") << settings << hex("45 1F 41 2C 5F FF") << 1.0 << torque
                                        << 300.0 << 8.1875 << 10.48 << 95.0 << Absent << QString();
    }
};

int main(int argc, char **argv)
{
    // Berlin has summer time, so local time, UTC and the skipped hour all show.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library take the TZ just set before the application or any QDateTime works
    // with local time.
    tzset();
    QCoreApplication app(argc, argv);
    Format63Test format63;
    Format64Test format64;
    Format70Test format70;
    Format80Test format80;
    Format81Test format81;
    int status = 0;
    // The five suites run in one process on the same arguments, and OR-ing their statuses makes
    // any failure show in the exit code.
    for (QObject *suite :
         std::initializer_list<QObject *>{&format63, &format64, &format70, &format80, &format81})
        status |= QTest::qExec(suite, argc, argv);
    return status;
}

#include "tst_hubmeterformats.moc"
