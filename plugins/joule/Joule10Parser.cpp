/*
 * Decodes the replies of a Joule 1.0 unit and builds its rides. A summary reply becomes a list of
 * rides, and the rides with no pages are skipped. The ride pages must arrive in order. Page 0
 * resets the per-ride state and opens a workout in the RideAssembler. Each later page adds its
 * samples, time records and lap ends to that workout, until the last page hands the workout over.
 * A count in the header limits how many records are read across all the pages. Samples whose
 * distance, power or speed fail the plausibility checks are logged and dropped.
 */
#include "Joule10Parser.h"

#include "JouleDates.h"
#include "JouleLog.h"
#include "JoulePacket.h"
#include "PacketFields.h"
#include "SampleValues.h"

#include "ioutil.h"

#define LOG_LINE(message) qCDebug(lcJoule).noquote() << deviceLogLine(Source, __LINE__, message)

namespace Joule {

namespace {

const char Source[] = "joule\\Joule10Parser";

constexpr int IdentificationLength = 3;
constexpr quint8 IdentificationFamily = 0x12;
constexpr quint8 LowestAcceptedVersion = 0x17;

constexpr int SummaryEntrySize = 16;
namespace SummaryEntry {
constexpr int Time = 0; // second, minute, hour, day, month, year
constexpr int Duration = 6;
constexpr int Distance = 10;
constexpr int PageCount = 14;
} // namespace SummaryEntry

// The header fields lie two bytes past the packet header, so the start time is at HeaderSize + 4.
constexpr int HeaderBase = JoulePacket::HeaderSize + 2;
namespace Header {
constexpr int StartTime = HeaderBase + 2;
constexpr int Duration = HeaderBase + 64;
constexpr int RecordCount = HeaderBase + 80;
} // namespace Header

// Where the records of each kind of page lie, and how many it holds.
constexpr int FirstRecordsOffset = 520;
// Page 2 holds fewer records, and they start further in, than the later pages do.
constexpr int FirstRecordsCount = 168;
constexpr int LaterRecordsOffset = JoulePacket::HeaderSize + 2;
constexpr int LaterRecordsCount = 192;
constexpr int RecordSize = 20;
constexpr int RecordsPerBlock = 12;
constexpr int BlockSize = 256;

namespace Record {
constexpr int Flags = 0;
constexpr int Dropout = 1;
constexpr int Time = 1; // second, minute, hour, day, month, year
constexpr int Cadence = 2;
constexpr int HeartRate = 3;
constexpr int Speed = 4;
constexpr int Power = 6;
constexpr int Torque = 8;
constexpr int Elevation = 10;
constexpr int Temperature = 12;
constexpr int Distance = 16;
} // namespace Record

// A flags byte of 0xFF marks a record that is skipped, although it still uses up one of the
// header's record count.
constexpr quint8 IgnoredRecord = 0xFF;
enum Kind { Sample = 0, TimeRecord = 1, LapEnd = 2, Invalid = 3 };
// The distance field is four bytes wide, but either a 16-bit or a 32-bit all-ones value means it
// holds no distance.
constexpr quint32 NoDistance = 0xFFFF;
constexpr quint32 NoDistanceWide = 0xFFFFFFFFu;

// Plausibility limits of a sample.
constexpr quint32 DistanceStepLimit = 50000; // mm, grows with each sample thrown out
constexpr quint16 PowerLimit = 2400;         // W
constexpr quint16 SpeedLimit = 1800;         // 0.1 km/h

// Flag bits of a sample record besides the power ones.
constexpr quint8 HeartRateMissing = 0x10;
constexpr quint8 CadenceMissing = 0x20;

} // namespace

bool Joule10Parser::acceptsDevice(const QByteArray &packet)
{
    return identifies(packet, IdentificationLength, IdentificationFamily, LowestAcceptedVersion);
}

// Entries are added at the front of the list, so the list ends up in reverse order. Each summary
// keeps its position among all the entries as its index, even when entries before it were skipped.
void Joule10Parser::parseRideSummaries(RideSummaries &list, const QByteArray &packet)
{
    const PacketFields fields(packet);
    const QList<int> entries = summaryEntryOffsets(packet, SummaryEntrySize);
    for (int entry = 0; entry < entries.size(); ++entry) {
        const int base = entries[entry];
        RideSummary summary;
        summary.index = quint16(entry);
        summary.pageCount = *fields.read<quint16>(base + SummaryEntry::PageCount);
        if (summary.pageCount == 0)
            continue;
        summary.start = plainDateTime(fields.at(base + SummaryEntry::Time));
        summary.duration = *fields.read<qint32>(base + SummaryEntry::Duration);
        summary.distance = *fields.read<quint32>(base + SummaryEntry::Distance);
        list.prepend(summary);
    }
}

// Page 1 carries no records. If the ride ends on its last page without page 2 having been seen,
// the last page is read with the first-page layout.
void Joule10Parser::parsePage(Workouts &workouts, const QByteArray &packet)
{
    const quint16 page = JoulePacket::pageNumberOf(packet);
    if (page == 0) {
        readHeader(packet);
        return;
    }
    if (!m_ride.expectRide())
        return;
    if (page == 1)
        return;
    const bool firstRecordsPage = page == 2 || (page == LastPage && !m_sawPage2);
    if (page == 2)
        m_sawPage2 = true;
    if (firstRecordsPage)
        readRecords(packet, FirstRecordsOffset, FirstRecordsCount);
    else
        readRecords(packet, LaterRecordsOffset, LaterRecordsCount);
    if (page != LastPage)
        return;

    // A ride that kept no samples is dropped rather than put at the front of the list.
    std::unique_ptr<CSdxWorkout> workout = m_ride.finish(QStringLiteral("Joule 1.0"));
    if (workout->SamplesCount() > 0)
        workouts.insert(workouts.begin(), std::move(workout));
}

// The assembler's workout must be started first, because the fields below write into it. The
// resets keep the distance checks and the record count from carrying over from the previous ride.
void Joule10Parser::readHeader(const QByteArray &packet)
{
    CSdxWorkout &workout = m_ride.start();
    m_start = QDateTime();
    m_recordsLeft = 0;
    m_lastDistance = 0;
    m_rejected = 0;
    m_sawPage2 = false;
    const PacketFields fields(packet);
    if (fields.holds(Header::StartTime, 6)) {
        m_start = plainDateTime(fields.at(Header::StartTime));
        workout.setTime(m_start);
    }
    if (const auto duration = fields.read<quint32>(Header::Duration))
        workout.setDuration(*duration);
    if (const auto count = fields.read<quint16>(Header::RecordCount))
        m_recordsLeft = *count;
}

// Records come twelve to a 256-byte block. Index 13, for example, is in block 1, slot 1, at
// firstOffset + 256 + 20. A record that runs past the packet ends the page early. m_recordsLeft
// carries across pages until the header's count is used up.
void Joule10Parser::readRecords(const QByteArray &packet, int firstOffset, int count)
{
    const PacketFields fields(packet);
    for (int index = 0; index < count && m_recordsLeft > 0; ++index) {
        const int offset = firstOffset + (index / RecordsPerBlock) * BlockSize +
                           (index % RecordsPerBlock) * RecordSize;
        if (!fields.holds(offset, RecordSize))
            return;
        --m_recordsLeft;
        const char *record = fields.at(offset);
        const quint8 flags = quint8(record[Record::Flags]);
        if (flags == IgnoredRecord)
            continue;
        // The low two bits of the flags give the record kind.
        switch (flags & 3) {
        case Sample:
            addSample(record);
            break;
        case TimeRecord:
            timeRecord(record);
            break;
        case LapEnd:
            m_ride.closeLap();
            break;
        case Invalid:
            LOG_LINE(
                QStringLiteral("Invalid detail record type at sample: %1").arg(m_ride.counter()));
            ++m_rejected;
            break;
        }
    }
}

void Joule10Parser::addSample(const char *record)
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
    const quint32 distance = field<quint32>(record, Record::Distance);
    const bool hasDistance = distance != NoDistance && distance != NoDistanceWide;

    // The allowed distance jump grows with each sample thrown out. With a last distance of 10000
    // and two samples rejected, the limit is 10000 + 3 × 50000 = 160000. The arithmetic is done in
    // 64 bits, so the sum cannot wrap. A distance that goes backwards is also rejected.
    const quint64 distanceLimit =
        quint64(m_lastDistance) + quint64(m_rejected + 1) * DistanceStepLimit;
    if ((hasDistance && (distance < m_lastDistance || distance >= distanceLimit)) ||
        (values.power != SampleValues::NoWord && values.power >= PowerLimit) ||
        (values.speed != SampleValues::NoWord && values.speed >= SpeedLimit)) {
        LOG_LINE(QStringLiteral("Throwing out sample: %1").arg(m_ride.counter()));
        ++m_rejected;
        // A rejected sample still advances the assembler, just as a kept sample does.
        m_ride.advance();
        return;
    }

    CSdxSample sample = values.toSample(m_ride.counter());
    if (values.flags & HeartRateMissing)
        sample.ExtensionsAppend(
            CSdxExtension(QStringLiteral("exthrmissing"), quint16(values.heartRate)));
    if (values.flags & CadenceMissing)
        sample.ExtensionsAppend(
            CSdxExtension(QStringLiteral("extcadmissing"), quint16(values.cadence)));
    const quint8 dropout = quint8(record[Record::Dropout]);
    if (dropout != 0) {
        // The dropout byte is stored as hexadecimal text in a field two characters wide; for
        // example, 26 becomes "1a".
        sample.ExtensionsAppend(CSdxExtension(QStringLiteral("extpwrdropout"),
                                              QStringLiteral("%1").arg(dropout, 2, 16)));
    }
    if (hasDistance) {
        // The raw distance is divided by 1000, so 12345 becomes 12.345. Only kept samples that
        // carry a distance move m_lastDistance forward.
        sample.AddValue(SdxChannel::Distance, float(distance / 1000.0));
        m_lastDistance = distance;
    }
    m_ride.workout().SamplesAppend(std::move(sample));
    m_ride.advance();
}

// The resume offset is counted in seconds from the header's start time. A start of 10:00:00 and a
// record time of 10:05:30 give 330. With no valid start time, the offset is left empty.
void Joule10Parser::timeRecord(const char *record)
{
    const QDateTime time = plainDateTime(record + Record::Time);
    if (!time.isValid())
        return;
    std::optional<qint64> resumedAt;
    if (m_start.isValid())
        resumedAt = m_start.secsTo(time);
    m_ride.resume(resumedAt);
}

} // namespace Joule
