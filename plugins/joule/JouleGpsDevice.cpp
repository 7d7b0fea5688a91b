/*
 * Decodes the replies of a Joule GPS unit and builds its rides. Summary entries carry BCD start
 * times and 64-bit distances. Page 0 opens a workout with the athlete name, the start time and the
 * duration. When the device summary flag is set, the header's totals are copied into the workout
 * as well. Every later page holds 32-byte records of samples with power balance, position and
 * distance. The last page hands the workout over, whatever number of samples it holds.
 */
#include "JouleGpsDevice.h"

#include "JouleDates.h"
#include "JoulePacket.h"
#include "PacketFields.h"
#include "SampleValues.h"

namespace Joule {

namespace {

constexpr int IdentificationLength = 5;
constexpr quint8 IdentificationFamily = 0x13;
constexpr quint8 LowestAcceptedVersion = 0x15;

constexpr int SummaryEntrySize = 20;
namespace SummaryEntry {
constexpr int Time = 0; // second, minute, hour, day, month, year: BCD
constexpr int Duration = 6;
constexpr int Distance = 10;
constexpr int PageCount = 18;
} // namespace SummaryEntry

// Header fields, from the page number's position.
constexpr int HeaderBase = JoulePacket::HeaderSize;
namespace Header {
constexpr int StartTime = HeaderBase + 4;
constexpr int MaximumPower = HeaderBase + 18;
constexpr int AveragePower = HeaderBase + 20;
constexpr int NormalizedPower = HeaderBase + 38;
constexpr int TrainingStressScore = HeaderBase + 42; // tenths
constexpr int IntensityFactor = HeaderBase + 44;
constexpr int TrainingLoad = HeaderBase + 46;
constexpr int Work = HeaderBase + 74; // joules
constexpr int Duration = HeaderBase + 126;
constexpr int Distance = HeaderBase + 150; // millimetres
constexpr int AthleteName = HeaderBase + 3358;
} // namespace Header

constexpr int RecordsOffset = JoulePacket::HeaderSize + 2;
constexpr int RecordSize = 32;
namespace Record {
constexpr int Flags = 0;
constexpr int Cadence = 1;
constexpr int Balance = 3;
constexpr int HeartRate = 4;
constexpr int Power = 6;
constexpr int Torque = 8;
constexpr int Speed = 10;
constexpr int Elevation = 12;
// A resume record reads the same bytes that a sample uses for elevation, as a 32-bit time.
constexpr int ResumeTime = 12;
constexpr int Temperature = 14;
constexpr int Latitude = 16;
constexpr int Longitude = 20;
constexpr int Distance = 24;
} // namespace Record

constexpr quint8 IgnoredRecord = 0xFF;
enum Kind { Sample = 0, Resume = 1, Ignored = 2, LapEnd = 3 };
// This value in a latitude or longitude field means the sample has no position.
constexpr qint32 NoPosition = qint32(0x80000000u);
constexpr quint8 BalanceSideBit = 0x80;

} // namespace

JouleGpsDevice::JouleGpsDevice(bool useDeviceSummaryData)
    : m_useDeviceSummaryData(useDeviceSummaryData)
{
}

bool JouleGpsDevice::acceptsDevice(const QByteArray &packet)
{
    return identifies(packet, IdentificationLength, IdentificationFamily, LowestAcceptedVersion);
}

// Every entry is added, each at the front, so the list ends in reverse order. Each summary's index
// is its position in the reply.
void JouleGpsDevice::parseRideSummaries(RideSummaries &list, const QByteArray &packet)
{
    const PacketFields fields(packet);
    const QList<int> entries = summaryEntryOffsets(packet, SummaryEntrySize);
    for (int entry = 0; entry < entries.size(); ++entry) {
        const int base = entries[entry];
        RideSummary summary;
        summary.index = quint16(entry);
        summary.start = bcdDateTime(fields.at(base + SummaryEntry::Time));
        summary.duration = *fields.read<qint32>(base + SummaryEntry::Duration);
        summary.distance = *fields.read<quint64>(base + SummaryEntry::Distance);
        summary.pageCount = *fields.read<quint16>(base + SummaryEntry::PageCount);
        list.prepend(summary);
    }
}

// Unlike the header page, every record page shares one layout.
void JouleGpsDevice::parsePage(Workouts &workouts, const QByteArray &packet)
{
    const quint16 page = JoulePacket::pageNumberOf(packet);
    if (page == 0) {
        readHeader(packet);
        return;
    }
    if (!m_ride.expectRide())
        return;
    readRecords(packet);
    if (page == LastPage)
        workouts.insert(workouts.begin(), m_ride.finish(QStringLiteral("Joule GPS")));
}

// The athlete name runs up to the first zero byte or to the end of the packet, whichever comes
// first.
void JouleGpsDevice::readHeader(const QByteArray &packet)
{
    CSdxWorkout &workout = m_ride.start();
    const PacketFields fields(packet);
    if (fields.holds(Header::AthleteName, 1)) {
        const char *name = fields.at(Header::AthleteName);
        const int room = fields.size() - Header::AthleteName;
        workout.setAthleteName(QString::fromLatin1(name, int(qstrnlen(name, uint(room)))));
    }
    if (fields.holds(Header::StartTime, 6))
        workout.setTime(bcdDateTime(fields.at(Header::StartTime)));
    if (const auto duration = fields.read<quint32>(Header::Duration))
        workout.setDuration(*duration);
    if (m_useDeviceSummaryData)
        readSummaryData(packet);
}

// Each figure is set only when its field fits in the packet. The training stress score is in
// tenths, so 853 becomes 85.3. Work uses integer division by 1000, so 1234567 becomes 1234.
// Distance goes from millimetres to metres. Power min/max/avg is added only when both the maximum
// and the average are present, with 0 as the minimum.
void JouleGpsDevice::readSummaryData(const QByteArray &packet)
{
    CSdxWorkout &workout = m_ride.workout();
    const PacketFields fields(packet);
    if (const auto value = fields.read<quint16>(Header::NormalizedPower))
        workout.setFigure(QStringLiteral("normalizedPower"), *value);
    if (const auto value = fields.read<quint16>(Header::TrainingStressScore))
        workout.setFigure(QStringLiteral("trainingStressScore"), *value / 10.0);
    if (const auto value = fields.read<quint16>(Header::IntensityFactor))
        workout.setFigure(QStringLiteral("intensityFactor"), *value);
    if (const auto value = fields.read<quint16>(Header::TrainingLoad))
        workout.setFigure(QStringLiteral("trainingLoad"), *value);
    if (const auto value = fields.read<quint32>(Header::Work))
        workout.setFigure(QStringLiteral("work"), *value / 1000);
    if (const auto value = fields.read<quint64>(Header::Distance))
        workout.setDistance(double(*value) / 1000.0);
    const auto maximum = fields.read<quint16>(Header::MaximumPower);
    const auto average = fields.read<quint16>(Header::AveragePower);
    if (maximum && average)
        workout.summary().addMinMaxAvg(QStringLiteral("pwr"), 0, *maximum, *average);
}

void JouleGpsDevice::readRecords(const QByteArray &packet)
{
    const PacketFields fields(packet);
    // The records fill the data after its first two bytes. A data length of 514, for example,
    // gives (514 − 2) / 32 = 16 records.
    const int records = (JoulePacket::dataLengthOf(packet) - 2) / RecordSize;
    for (int index = 0; index < records; ++index) {
        const int offset = RecordsOffset + index * RecordSize;
        if (!fields.holds(offset, RecordSize))
            break;
        const char *record = fields.at(offset);
        const quint8 flags = quint8(record[Record::Flags]);
        if (flags == IgnoredRecord)
            continue;
        switch (flags & 3) {
        case Sample:
            addSample(record);
            break;
        case Resume:
            m_ride.resume(qint64(field<quint32>(record, Record::ResumeTime)));
            break;
        case LapEnd:
            m_ride.closeLap();
            break;
        // Kind 2 records are passed over here, just as flags of 0xFF are.
        default:
            break;
        }
    }
}

void JouleGpsDevice::addSample(const char *record)
{
    SampleValues values;
    values.flags = quint8(record[Record::Flags]);
    values.cadence = quint8(record[Record::Cadence]);
    values.heartRate = quint8(record[Record::HeartRate]);
    values.power = field<quint16>(record, Record::Power);
    values.torque = field<quint16>(record, Record::Torque);
    values.speed = field<quint16>(record, Record::Speed);
    values.elevation = field<qint16>(record, Record::Elevation);
    values.temperature = field<qint16>(record, Record::Temperature);
    CSdxSample sample = values.toSample(m_ride.counter());

    // The low seven bits of balance are a percentage, and the side bit picks which share is
    // stored. For a power of 200, a balance of 0x80 | 45 gives 90, while 45 without the bit gives
    // 200 × 0.55 = 110.
    const quint8 balance = quint8(record[Record::Balance]);
    if (values.hasPower() && balance != SampleValues::NoByte) {
        const double share = (balance & ~BalanceSideBit) / 100.0;
        const double power = values.power;
        sample.AddValue(SdxChannel::PowerShare,
                        float(balance & BalanceSideBit ? power * share : power * (1 - share)));
    }
    // Positions are scaled by 1e-7, so 473000000 becomes 47.3.
    const qint32 latitude = field<qint32>(record, Record::Latitude);
    if (latitude != NoPosition)
        sample.AddValue(SdxChannel::Latitude, float(latitude / 1e7));
    const qint32 longitude = field<qint32>(record, Record::Longitude);
    if (longitude != NoPosition)
        sample.AddValue(SdxChannel::Longitude, float(longitude / 1e7));
    // Every sample gets a distance, the 64-bit raw value divided by 1000.
    sample.AddValue(SdxChannel::Distance, float(field<quint64>(record, Record::Distance) / 1000.0));
    m_ride.workout().SamplesAppend(std::move(sample));
    m_ride.advance();
}

} // namespace Joule
