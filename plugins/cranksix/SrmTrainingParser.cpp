// Turns the stored frames of a PowerControl VI/7 download into workouts.
#include "SrmTrainingParser.h"

#include "CSRM6Frame.h"
#include "CranksixLog.h"
#include "SrmRecords.h"

#include "CSdxDocument.h"
#include "CSdxWorkout.h"

#include <QDateTime>
#include <QtEndian>

#include <algorithm>

namespace cranksix {

namespace {

// frameOf drops this many leading bytes of each packet; a packet no longer than that yields an
// empty frame.
constexpr int PacketPrefixSize = 4;
const QDateTime Epoch2001(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

enum Channel {
    Power = 0,
    Channel1 = 1,
    Channel2 = 2,
    Speed = 3,
    Elevation = 5,
    TimeOffset = 6,
    Distance = 7,
    Temperature = 15,
};

QByteArray frameOf(const CPacket &packet)
{
    return packet.length() > PacketPrefixSize ? packet.bytes().mid(PacketPrefixSize) : QByteArray();
}

bool isOneOf(SrmCommand code, SrmCommand first, SrmCommand second)
{
    return code == first || code == second;
}

// The moment a header names, in seconds since 2001-01-01, both read without daylight saving;
// false when it is no calendar date and time, or one outside the years 1 to 9999 that a saved
// ride can hold (the ride starts at that local time, so the check is made in UTC).
bool fileStart(const TrainingFileHeader &header, qint64 *seconds)
{
    const QDate date(header.year, header.month, header.day);
    const QTime time(header.hour, header.minute, header.second);
    if (!date.isValid() || !time.isValid())
        return false;
    // The header's clock is local time, so near the range ends the UTC year can differ: 23:00 on
    // the last day of 9999 in a zone five hours behind UTC falls in 10000 and is refused.
    const int utcYear = QDateTime(date, time, Qt::LocalTime).toUTC().date().year();
    if (utcYear < 1 || utcYear > 9999)
        return false;
    *seconds = Epoch2001.secsTo(QDateTime(date, time, Qt::UTC));
    return true;
}

// What the parse keeps beside the workout it is filling.
struct CurrentWorkout
{
    // Null while no workout is open: data blocks are then passed over and the next header cannot
    // merge into a ride.
    CSdxWorkout *workout = nullptr;
    qint64 startSeconds = 0;
    // Time of the last record into the workout; each record adds one interval, and a merged file
    // adds its gap.
    qint64 elapsedMs = 0;
    // Running distance over all kept samples, carried across merged files.
    double distanceCm = 0;
    // Records the latest header announced that are still to be taken; data beyond them is ignored.
    int recordsLeft = 0;
    quint16 recordIntervalMs = 0;
    bool lapOpen = false;
    qint64 lapStartMs = 0;
    // Runs from lapStartMs to the last flagged record so far; it is 0 for a run of one record.
    qint64 lapLengthMs = 0;
};

// One pass over a download's frames: header and dataBlock must be called in frame order, since
// each header sets the state that its following data blocks fill.
class Parse
{
public:
    Parse(bool isPowerControl7, int gapSeconds, CSdxDocument &document)
        : m_isPowerControl7(isPowerControl7)
        , m_gapSeconds(gapSeconds)
        , m_document(document)
    {
    }

    void header(const QByteArray &frame);
    void dataBlock(const QByteArray &frame);
    int created() const { return m_created; }

private:
    void startWorkout(const TrainingFileHeader &header, qint64 start);
    void addRecord(const DataRecord &record);
    void followLap(const DataRecord &record);

    bool m_isPowerControl7;
    int m_gapSeconds;
    CSdxDocument &m_document;
    CurrentWorkout m_current;
    int m_created = 0;
};

void Parse::header(const QByteArray &frame)
{
    const TrainingFileHeader header =
        TrainingFileHeader::read(frame.constData() + CSRM6Frame::PayloadOffset);
    qint64 start = 0;
    if (!fileStart(header, &start)) {
        // Its records cannot be placed in time, nor added to the ride before it.
        qCDebug(lcCranksix) << "Training file without a valid start passed over";
        // Clearing the workout drops the data blocks that follow and keeps the next header from
        // merging into the ride before.
        m_current = CurrentWorkout();
        return;
    }
    if (m_current.workout) {
        // Whole seconds from where the open workout ends to this file's start: start 1000 s with
        // elapsed 60500 ms ends at 1060, so a file at 1065 gives 5.
        const qint64 gap = start - (m_current.startSeconds + m_current.elapsedMs / 1000);
        // A file that starts before the workout does (a clock set back, files out of order)
        // is a workout of its own: merged, it would lose its start time.
        if (gap <= m_gapSeconds && start >= m_current.startSeconds) {
            // The step is at least one second and is added only when longer than one record
            // interval, since the file's first record adds an interval itself: gap 5 with 1000 ms
            // records adds 5000, gap 1 adds nothing.
            const qint64 stepMs = std::max<qint64>(gap, 1) * 1000;
            if (stepMs > header.recordIntervalMs)
                m_current.elapsedMs += stepMs;
            m_current.recordsLeft = header.recordCount;
            m_current.recordIntervalMs = header.recordIntervalMs;
            return;
        }
    }
    startWorkout(header, start);
}

void Parse::startWorkout(const TrainingFileHeader &header, qint64 start)
{
    ++m_created;
    auto *workout = new CSdxWorkout;
    workout->setSportType(QStringLiteral("Bike"));
    auto *device = new CSdxDevice(
        QStringLiteral("sn:%1").arg(header.serialNumber), QStringLiteral("SRM"),
        m_isPowerControl7 ? QStringLiteral("Powercontrol 7") : QStringLiteral("Powercontrol VI"));
    device->setInterval(header.recordIntervalMs / 1000.0);
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("slope"), header.slope));
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("offset"), header.offset));
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("wheelmm"), header.wheelCircumference));
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("recordrate"), header.recordIntervalMs));
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("riderinitials"), header.riderText));
    workout->setDevice(device);
    // Set from the header's clock fields as local time, while startSeconds reads the same fields
    // as UTC.
    workout->setTime(QDateTime(QDate(header.year, header.month, header.day),
                               QTime(header.hour, header.minute, header.second), Qt::LocalTime));
    m_document.AddWorkout(workout);

    m_current = CurrentWorkout();
    m_current.workout = workout;
    m_current.startSeconds = start;
    m_current.recordsLeft = header.recordCount;
    m_current.recordIntervalMs = header.recordIntervalMs;
}

void Parse::dataBlock(const QByteArray &frame)
{
    if (!m_current.workout)
        return;
    const DataBlock block = DataBlock::read(frame.constData() + CSRM6Frame::PayloadOffset);
    // Takes records only up to the count the header announced; the rest of the block is skipped.
    for (const DataRecord &record : block.records) {
        if (m_current.recordsLeft <= 0)
            break;
        addRecord(record);
        --m_current.recordsLeft;
    }
}

void Parse::addRecord(const DataRecord &record)
{
    const quint16 intervalMs = m_current.recordIntervalMs;
    // Time moves on for every record, even one whose speed is too high to keep, so later samples
    // keep their place.
    m_current.elapsedMs += intervalMs;
    if (record.speed <= DataRecord::MaximumSpeed) {
        // Speed in tenths of km/h times interval ms gives centimetres: 1000 ms at 360 adds 1000
        // cm, and the speed sample is 360 * 100 / 3600 = 10 m/s.
        m_current.distanceCm += double(intervalMs) * record.speed / 360.0;
        const double offsetSeconds = m_current.elapsedMs / 1000.0;
        CSdxSample sample;
        sample.AddValue(Channel2, record.byte2);
        sample.AddValue(TimeOffset, float(offsetSeconds));
        sample.AddValue(Channel1, record.byte5);
        sample.AddValue(Power, record.power);
        sample.AddValue(Speed, float(record.speed * 100.0 / 3600.0));
        sample.AddValue(Distance, float(m_current.distanceCm / 100.0));
        sample.AddValue(Elevation, record.elevation);
        sample.AddValue(Temperature, float(record.temperature / 10.0));
        m_current.workout->SamplesAppend(std::move(sample));
        m_current.workout->setDuration(offsetSeconds);
    }
    followLap(record);
}

// A lap spans a run of records with the flag set and becomes a segment at the first record without
// it; a run still open when the records end gives no segment.
void Parse::followLap(const DataRecord &record)
{
    const qint64 elapsed = m_current.elapsedMs;
    if (record.lapFlag != 0) {
        if (!m_current.lapOpen) {
            m_current.lapOpen = true;
            m_current.lapStartMs = elapsed;
            m_current.lapLengthMs = 0;
        } else {
            m_current.lapLengthMs = elapsed - m_current.lapStartMs;
        }
        return;
    }
    if (!m_current.lapOpen)
        return;
    m_current.lapOpen = false;
    CSdxWorkout &workout = *m_current.workout;
    // The lap is numbered after the segments the workout already has, with its start and length in
    // seconds.
    workout.SegmentsAppend(CSdxSegment(QStringLiteral("Lap %1").arg(workout.Segments().size() + 1),
                                       m_current.lapStartMs / 1000.0,
                                       m_current.lapLengthMs / 1000.0));
}

} // namespace

QList<QByteArray> storedFrames(const std::vector<CPacket> &packets)
{
    QList<QByteArray> frames;
    const size_t count = packets.size();
    for (size_t i = 0; i < count; ++i) {
        const QByteArray frame = frameOf(packets[i]);
        const CSRM6Frame piece(frame);
        const int wanted = piece.announcedSize();
        // Kept as is when the checksum passes or nothing is missing; a full-length frame with a
        // bad checksum is refused later by the parse.
        if (piece.checksumValid() || wanted <= frame.size()) {
            frames.append(frame);
            continue;
        }
        QByteArray joined = frame;
        size_t next = i + 1;
        // Takes the frames of the following packets until the announced size is reached or the
        // packets run out.
        while (joined.size() < wanted && next < count)
            joined += frameOf(packets[next++]);
        // Only an exact, checksum-valid join replaces the piece; otherwise the piece alone is kept
        // and the following packets are read on their own.
        if (joined.size() == wanted && CSRM6Frame(joined).checksumValid()) {
            frames.append(joined);
            // Resumes after the last packet used: joining packets 4 and 5 leaves next at 6, so i
            // becomes 5 and ++i gives 6.
            i = next - 1;
        } else {
            frames.append(frame);
        }
    }
    return frames;
}

SrmTrainingParser::SrmTrainingParser(bool isPowerControl7, int gapSeconds)
    : m_isPowerControl7(isPowerControl7)
    , m_gapSeconds(gapSeconds)
{
}

int SrmTrainingParser::parse(const std::vector<CPacket> &packets, CSdxDocument &document) const
{
    Parse parse(m_isPowerControl7, m_gapSeconds, document);
    for (const QByteArray &bytes : storedFrames(packets)) {
        const CSRM6Frame frame(bytes);
        const SrmCommand code = frame.code();
        // A reply whose checksum failed was asked for again; its retry follows it.
        if (isOneOf(code, Commands::TrainingFileHeader, Commands::TrainingFileHeaderRetry)) {
            // Frames too short for their layout or with a bad checksum are dropped; codes outside
            // these two pairs are ignored.
            if (frame.size() >= TrainingFileHeader::FrameSize && frame.checksumValid())
                parse.header(bytes);
        } else if (isOneOf(code, Commands::DataBlock, Commands::DataBlockRetry)) {
            if (frame.size() >= DataBlock::FrameSize && frame.checksumValid())
                parse.dataBlock(bytes);
        }
    }
    return parse.created();
}

} // namespace cranksix
