// Ride building shared by the HubMeter decoders: gap merging, samples, intervals, time records.
#include "Parser.h"

#include "HubMeterLog.h"

#include "CSdxWorkout.h"

#include <cmath>

namespace hubmeter {

namespace {

bool isPresent(double value)
{
    // A negative, infinite or NaN value marks a channel as absent.
    return value >= 0 && std::isfinite(value);
}

void addIfPresent(CSdxSample &sample, int channel, double value)
{
    if (isPresent(value))
        sample.AddValue(channel, float(value));
}

} // namespace

Parser::Parser(Workouts &workouts, int gapSeconds)
    : m_workouts(workouts)
    , m_gapSeconds(gapSeconds)
{
}

Parser::~Parser() = default;

void Parser::setRecordingInterval(double seconds)
{
    // Later samples and new workouts use the new interval, and the device of the open workout is
    // updated as well.
    m_recordingInterval = seconds;
    if (m_current)
        m_current->sdxDevice()->setInterval(2 * seconds);
}

void Parser::startWorkout(const QDateTime &time)
{
    qCDebug(lcHubMeter, "Creating New Workout: date=%s",
            qUtf8Printable(time.toString(Qt::ISODateWithMs)));
    if (m_current) {
        // The end of the open ride is its start time plus the elapsed time rounded to the nearest
        // second, e.g. 1799.5 s gives 1800.
        const QDateTime end = m_current->time().addSecs(qint64(std::floor(m_elapsedSeconds + 0.5)));
        const qint64 gap = end.secsTo(time);
        // A time record before the current ride's end (a clock set back) starts a new ride:
        // merging it would run the time offsets backwards.
        if (gap >= 0 && gap < m_gapSeconds) {
            qCDebug(lcHubMeter, "Merging Workout");
            // Example: with a 3600 s gap limit and a time record 600 s after the end, elapsed
            // grows by 600. The next sample's time offset then continues past the pause.
            m_elapsedSeconds += double(gap);
            return;
        }
        finishWorkout();
    }

    auto workout = std::make_unique<CSdxWorkout>();
    workout->setTime(time);
    workout->setSportType(QStringLiteral("Bike"));
    const QString make = QStringLiteral("CycleOps");
    const QString model = QStringLiteral("HubMeter");
    auto *device = new CSdxDevice(
        QStringLiteral("%1_%2_%3").arg(make, model).arg(time.toSecsSinceEpoch()), make, model);
    device->setInterval(2 * m_recordingInterval);
    workout->setDevice(device);

    m_current = workout.get();
    m_workouts.push_back(std::move(workout));
    m_elapsedSeconds = 0;
    m_distance = 0;
    m_intervalStarts.clear();
    // Each new ride starts at time and distance 0, and its first sample opens an interval.
    m_newInterval = true;
}

void Parser::addSample(double torque, double power, double speed, double distance, double cadence,
                       double heartRate)
{
    // The dummy workout comes first, so that this sample's time and distance count in it.
    if (!m_current) {
        qCDebug(lcHubMeter, " A Workout has not been created, creating one with dummy date. ");
        startWorkout(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    }

    // Elapsed time grows before the sample is stored, so the first sample of a ride has an offset
    // of one recording interval, not 0.
    m_elapsedSeconds += m_recordingInterval;
    // The distance of each sample is added to a running total, so the Distance channel holds the
    // ride's distance so far.
    if (isPresent(distance))
        m_distance += distance;
    qCDebug(lcHubMeter, "Creating New Sample: time=%g speed=%g", m_elapsedSeconds, speed);

    CSdxSample sample;
    addIfPresent(sample, SdxChannel::Power, power);
    addIfPresent(sample, SdxChannel::HeartRate, heartRate);
    addIfPresent(sample, SdxChannel::Cadence, cadence);
    addIfPresent(sample, SdxChannel::Speed, speed);
    addIfPresent(sample, SdxChannel::Torque, torque);
    sample.AddValue(SdxChannel::TimeOffset, float(m_elapsedSeconds));
    sample.AddValue(SdxChannel::Distance, float(m_distance));
    m_current->SamplesAppend(std::move(sample));

    // The first sample after a new ride or a change of interval number marks where that interval
    // starts.
    if (m_newInterval) {
        m_intervalStarts.push_back(m_current->SamplesCount() - 1);
        m_newInterval = false;
    }
}

void Parser::finishWorkout()
{
    if (!m_current)
        return;

    const std::vector<CSdxSample> &samples = m_current->Samples();
    // Each interval runs from its first sample to the first sample of the next interval; the last
    // one runs to the ride's final sample. Example: starts 0 and 10 in 20 samples give Interval 0
    // from sample 0 to 10 and Interval 1 from 10 to 19.
    for (size_t i = 0; i < m_intervalStarts.size(); ++i) {
        const CSdxSample &first = samples[size_t(m_intervalStarts[i])];
        const CSdxSample &end = i + 1 < m_intervalStarts.size()
                                    ? samples[size_t(m_intervalStarts[i + 1])]
                                    : samples.back();
        const double start = first.Value(SdxChannel::TimeOffset);
        const double startDistance = first.Value(SdxChannel::Distance);
        m_current->SegmentsAppend(CSdxSegment(QStringLiteral("Interval %1").arg(i), start,
                                              end.Value(SdxChannel::TimeOffset) - start,
                                              end.Value(SdxChannel::Distance) - startDistance));
    }
    m_current->setDuration(m_elapsedSeconds);
    m_current->setDistance(m_distance);
    m_current = nullptr;
    m_intervalStarts.clear();
}

void Parser::parseTimeRecord(const Record &record)
{
    const QDateTime time = recordTime(record);
    // An invalid time record is skipped, and the open ride continues as if it were not there.
    if (!time.isValid()) {
        qCDebug(lcHubMeter, "Ignoring invalid time record: %02x %02x %02x %02x %02x %02x",
                record[0], record[1], record[2], record[3], record[4], record[5]);
        return;
    }
    startWorkout(time);
}

void Parser::setIntervalNumber(int number)
{
    // Repeating the same number does not open a new interval; only a change of number does.
    if (number == m_lastIntervalNumber)
        return;
    m_lastIntervalNumber = number;
    m_newInterval = true;
}

double Parser::wheelSpeed(int periodRaw, double period, double circumference, double distance) const
{
    // A zero period, or the raw value 4095, gives a speed of 0.
    if (periodRaw == 4095 || period == 0)
        return 0;
    // Example: with a 20 s interval, 100 m of distance and a 2.1 m circumference, the speed is 100
    // / 20 = 5.
    if (m_recordingInterval < 10 || distance < circumference)
        return circumference / period;
    return distance / m_recordingInterval;
}

QDateTime recordTime(const Record &record)
{
    // Example: bytes 3 and 4 of 0x4F and 0x6A give day 15, hour 10 and second (2 << 3) | 3 = 19.
    const QDate date(2000 + (record[1] & ~0x10), record[2] & 0x0F, record[3] & 0x1F);
    const int second = ((record[3] >> 5) << 3) | (record[4] >> 5);
    const QTime time(record[4] & 0x1F, record[5] & 0x3F, second);
    // A date or time outside its valid range gives a null QDateTime, which parseTimeRecord then
    // ignores.
    if (!date.isValid() || !time.isValid())
        return {};

    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    // The clock reading falls into the hour skipped when summer time starts: the unit's
    // clock had not moved on yet, so read it with the offset of the day before.
    const int offset = QDateTime(date.addDays(-1), time, Qt::LocalTime).offsetFromUtc();
    // Builds the time with that fixed offset, then converts it to local time, so it lands just
    // after the skipped hour.
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
}

} // namespace hubmeter
