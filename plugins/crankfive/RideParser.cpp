// Turns the packets of a PowerControl V download into workouts.
#include "RideParser.h"

#include "CrankfiveLog.h"
#include "PacketTypes.h"
#include "RideBlock.h"
#include "SettingsDecoder.h"

#include "CSdxSample.h"
#include "ProgressMonitor.h"
#include "ioutil.h"

#include <cmath>

#define LOG_LINE(message) qCDebug(lcCrankfive).noquote() << deviceLogLine(Source, __LINE__, message)

namespace crankfive {

namespace {

const char Source[] = "crankfive\\RideParser";

// Types 1 to 5 are the wake, slope, offset, wheel and initials answers. Block and erase answers
// fall outside this range.
bool isSettingsPacket(quint32 type)
{
    return type >= WakePacket && type <= InitialsPacket;
}

} // namespace

RideParser::RideParser(int gapSeconds, const QDate &today)
    : m_gapSeconds(gapSeconds)
    , m_today(today)
{
}

// One framed answer is enough. A block counts only at the framed first-block size, 68 bytes,
// because a plain block may start with 0x02 as its day.
bool RideParser::isFramedDownload(const std::vector<CPacket> &packets)
{
    for (const CPacket &packet : packets) {
        if (isSettingsPacket(packet.type()) && SettingsDecoder::isFramed(packet.bytes()))
            return true;
        if (packet.type() == BlockPacket && packet.length() == FramedFirstBlockSize &&
            SettingsDecoder::isFramed(packet.bytes()))
            return true;
    }
    return false;
}

Workouts RideParser::parse(const std::vector<CPacket> &packets,
                           const DeviceCallbackAdapter *progress)
{
    // All state is reset, so a parser can parse more than once. Framing is settled over the whole
    // download before any block, because it changes the speed scaling.
    m_framed = isFramedDownload(packets);
    m_firmware.reset();
    m_device.reset();
    m_workouts.clear();
    m_intervalOpen = false;
    m_intervalCount = 0;
    m_intervalStartMs = 0;

    // Blocks are counted first so progress is a share. The third of four blocks reports 75. With
    // no blocks, progress is never reported.
    int blockPackets = 0;
    for (const CPacket &packet : packets)
        blockPackets += packet.type() == BlockPacket ? 1 : 0;

    int blockNumber = 1;
    for (const CPacket &packet : packets) {
        // Packets are handled in download order. A block before the wake answer sees no firmware,
        // and a workout started before any settings answer gets no device.
        if (isSettingsPacket(packet.type())) {
            addSetting(packet);
        } else if (packet.type() == BlockPacket) {
            addBlock(packet.bytes());
            if (progress)
                progress->progress(tr("Parsing results..."),
                                   double(blockNumber) / blockPackets * 100.0);
            ++blockNumber;
        }
    }
    // An interval still open at the end of the data has no end: it is not added.
    return std::move(m_workouts);
}

void RideParser::addSetting(const CPacket &packet)
{
    // The device is made on the first settings packet. Workouts copy it when they start, so later
    // answers do not reach workouts already started.
    if (!m_device)
        m_device.reset(SettingsDecoder::newDevice());
    SettingsDecoder::addExtension(*m_device, packet.type(), packet.bytes(), &m_firmware);
}

void RideParser::addBlock(const QByteArray &packet)
{
    if (packet.isEmpty()) {
        LOG_LINE(QStringLiteral("Skipping empty packet."));
        return;
    }
    // Only the first block of a framed download carries STX; a plain block may start with the
    // byte 0x02 as its day.
    QByteArray bytes = packet;
    // Example: a framed first block of 68 bytes loses STX (67), then its 3-byte prefix (64). A
    // plain first block of 67 bytes loses only the prefix.
    if (bytes.size() == FramedFirstBlockSize && bytes.at(0) == Stx)
        bytes.remove(0, 1);
    if (bytes.size() > BlockSize)
        bytes.remove(0, FirstBlockPrefix);
    if (bytes.size() < BlockSize) {
        LOG_LINE(QStringLiteral("Skipping packet of invalid length: %1").arg(bytes.size()));
        return;
    }
    const std::optional<RideBlock> block = RideBlock::decode(bytes, m_today);
    if (!block) {
        LOG_LINE(QStringLiteral("Skipping block with an invalid date"));
        return;
    }

    // t is the offset in milliseconds before the block's first record; each record adds one
    // interval before it is stored.
    qint64 t = 0;
    CSdxWorkout &workout = workoutFor(*block, &t);
    if (workout.sdxDevice())
        workout.sdxDevice()->setInterval(block->intervalMs() / 1000.0);

    const int firmware = m_firmware.value_or(0);
    // Framed units always double speed; plain ones double it only from firmware 13316. Without a
    // wake answer the firmware counts as 0, so a plain download keeps 0.1 km/h steps.
    const bool doubleSpeed = m_framed || firmware >= DoubleSpeedFirmware;
    const bool marksCount = firmware > IntervalMarkFirmware;
    const qint64 intervalMs = block->intervalMs();
    double distance = workout.distance().value_or(0);
    for (const RideRecord &record : block->records) {
        t += intervalMs;
        const int speed = doubleSpeed ? record.speed * 2 : record.speed;
        const bool active =
            record.power != 0 || speed != 0 || record.heartRate != 0 || record.cadence != 0;
        // A boundary is a change of the toggle bit on an active record, or a counted mark. Each
        // boundary flips the interval state. Example: a boundary at 3000 ms opens "Interval 1",
        // and one at 8000 ms adds it at 3 s with a length of 5 s.
        const bool boundary =
            (record.toggle != m_intervalOpen && active) || (record.mark && marksCount);
        if (boundary && !m_intervalOpen) {
            ++m_intervalCount;
            m_intervalStartMs = t;
            m_intervalOpen = true;
        } else if (boundary) {
            workout.SegmentsAppend(CSdxSegment(QStringLiteral("Interval %1").arg(m_intervalCount),
                                               m_intervalStartMs / 1000.0,
                                               (t - m_intervalStartMs) / 1000.0));
            m_intervalOpen = false;
        }
        workout.setDuration(t / 1000.0);
        // Speed in 0.1 km/h times milliseconds over 36000 gives metres. Example: 100 (10 km/h) for
        // 1000 ms adds about 2.78 m, and speed / 36 gives the same 2.78 m/s.
        distance += speed * double(intervalMs) / 36000.0;
        workout.setDistance(distance);

        CSdxSample sample;
        sample.AddValue(SdxChannel::Cadence, float(record.cadence));
        sample.AddValue(SdxChannel::Speed, float(speed / 36.0));
        sample.AddValue(SdxChannel::HeartRate, float(record.heartRate));
        sample.AddValue(SdxChannel::Power, float(record.power));
        sample.AddValue(SdxChannel::Temperature, float(block->temperature));
        sample.AddValue(SdxChannel::TimeOffset, float(t / 1000.0));
        sample.AddValue(SdxChannel::Distance, float(distance));
        workout.SamplesAppend(std::move(sample));
    }
}

CSdxWorkout &RideParser::workoutFor(const RideBlock &block, qint64 *startMs)
{
    CSdxWorkout *current = m_workouts.empty() ? nullptr : m_workouts.back().get();
    qint64 gap = 0;
    if (current) {
        // The gap is the whole seconds between the end of the current workout and this block's
        // start.
        const qint64 sinceStart = current->time().secsTo(block.start);
        gap = qint64(std::trunc(double(sinceStart) - current->duration()));
    }
    // A new workout starts on the first block, on a block dated before the current workout, or
    // when the gap exceeds m_gapSeconds. Example: a workout at 10:00:00 lasting 600 s and a block
    // at 10:12:00 give a gap of 120 s.
    if (!current || block.start < current->time() || gap > m_gapSeconds) {
        startWorkout(block);
        *startMs = 0;
        return *m_workouts.back();
    }
    // Time continues from the workout start with the gap included, so a short pause stays in the
    // timeline. It never falls below the last sample's offset, as with a negative gap from
    // overlapping blocks.
    qint64 t = qint64(std::llround((gap + current->duration()) * 1000.0));
    if (const CSdxSample *last = current->SamplesPeekLast();
        last && last->HasValue(SdxChannel::TimeOffset)) {
        const qint64 lastMs =
            qint64(std::llround(double(last->Value(SdxChannel::TimeOffset)) * 1000.0));
        t = std::max(t, lastMs);
    }
    *startMs = t;
    return *current;
}

void RideParser::startWorkout(const RideBlock &block)
{
    // An interval still open belongs to the workout that ended: it is dropped, as one open at
    // the end of the data is.
    m_intervalOpen = false;
    auto workout = std::make_unique<CSdxWorkout>();
    workout->setSportType(QStringLiteral("Bike"));
    if (m_device)
        workout->setDevice(new CSdxDevice(*m_device));
    // Duration and distance start at zero, because workoutFor and addBlock build on these values.
    workout->setDuration(0);
    workout->setDistance(0.0);
    workout->setTime(block.start);
    m_workouts.push_back(std::move(workout));
}

} // namespace crankfive
