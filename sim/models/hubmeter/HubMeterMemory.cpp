// The ride memory of a simulated HubMeter head unit, generated or replayed.
#include "HubMeterMemory.h"

#include <QtMath>

#include <array>

namespace Sim {

namespace {

using Record = std::array<quint8, HubMeterMemory::RecordSize>;

// Removed from the front of a capture by fromCapture when present, so a raw file and a bare
// download stream load the same way.
const QByteArray RawFileHeader = QByteArray::fromHex("1201180300");

// Wheel circumference of the generated rides in millimetres (700x23C).
constexpr int WheelMillimetres = 2096;
// Wheel period of the generated rides in 512 µs counts: about 8 m/s on that wheel.
constexpr int WheelPeriodCounts = 512;

// Only format codes 0x80 and 0x81 count as newer. Every other code gets the older markers, record
// layouts, fill byte and interval.
bool isNewerFormat(quint8 formatCode)
{
    return formatCode == 0x80 || formatCode == 0x81;
}

// The record marker bytes of the two record families.
quint8 settingsMarker(quint8 formatCode, int interval)
{
    // Newer formats carry the low four bits of the interval in the marker, so interval 3 gives
    // 0x03 and interval 17 wraps to 0x01. Older formats always use 0x40.
    return isNewerFormat(formatCode) ? quint8(interval & 0x0F) : 0x40;
}

quint8 timeMarker(quint8 formatCode)
{
    return isNewerFormat(formatCode) ? 0x10 : 0x60;
}

Record settingsRecord(quint8 formatCode, int interval)
{
    const quint8 marker = settingsMarker(formatCode, interval);
    // The circumference goes out big-endian: 2096 splits into high byte 8 and low byte 48 (8 × 256
    // + 48).
    const auto wheelHigh = quint8(WheelMillimetres >> 8);
    const auto wheelLow = quint8(WheelMillimetres & 0xFF);
    switch (formatCode) {
    case 0x80:
        // One byte of millimetres and the interval in hundredths of a second.
        return {marker, 210, 100, 0, 0, 0};
    case 0x81:
        return {marker, wheelHigh, wheelLow, quint8(interval & 0x0F), 100, 0};
    default:
        // Interval byte 0: 1.26 s and one wheel rotation per count.
        return {marker, wheelHigh, wheelLow, quint8(interval & 0x0F), 0, 0};
    }
}

Record timeRecord(quint8 formatCode, const QDateTime &local)
{
    const QDate date = local.date();
    const QTime time = local.time();
    const int second = time.second();
    // The year is one byte counted from 2000. Day (up to 31) and hour (up to 23) need five bits
    // each, so bits 5–7 of both bytes carry the seconds. At 45 s the day byte gets 45 >> 3 = 5
    // there and the hour byte gets 45 & 7 = 5, so day 4 becomes 164.
    return {timeMarker(formatCode),
            quint8(date.year() - 2000),
            quint8(date.month()),
            quint8(date.day() | ((second >> 3) << 5)),
            quint8(time.hour() | ((second & 7) << 5)),
            quint8(time.minute())};
}

// Data record `index` of a ride: power, cadence and heart rate wander a little so that every
// sample differs from its neighbour.
Record dataRecord(quint8 formatCode, int index)
{
    // The values cycle with periods 10, 20 and 50, so power stays within 200–249 and its high
    // nibble below is always 0.
    const int cadence = 85 + index % 10;
    const int heartRate = 130 + index % 20;
    const int power = 200 + index % 50;
    switch (formatCode) {
    case 0x80: {
        const int speedHundredths = 800;
        // Speed 800 spreads over twelve bits: byte 1 gets 800 >> 4 = 50, and the high nibble of
        // byte 2 gets 800 & 0x0F = 0. The low nibble of byte 2 takes power >> 8.
        return {quint8(0x40 | 8),
                quint8(speedHundredths >> 4),
                quint8(((speedHundredths & 0x0F) << 4) | (power >> 8)),
                quint8(power & 0xFF),
                quint8(cadence),
                quint8(heartRate)};
    }
    case 0x81:
        // The same twelve-bit split applies to the wheel period: 512 >> 4 = 32, with a zero
        // nibble.
        return {quint8(0x40 | 4),
                quint8(WheelPeriodCounts >> 4),
                quint8(((WheelPeriodCounts & 0x0F) << 4) | (power >> 8)),
                quint8(power & 0xFF),
                quint8(cadence),
                quint8(heartRate)};
    default: {
        const int torqueInchPounds = 80 + index % 40;
        // Byte 1 packs the top nibble of torque over the top bits of the period (512 >> 8 = 2).
        // With torque 80–119 it is 2, and byte 3 is 512 & 0xFF = 0.
        return {quint8(0x80 | 5),
                quint8(((torqueInchPounds >> 8) << 4) | (WheelPeriodCounts >> 8)),
                quint8(torqueInchPounds & 0xFF),
                quint8(WheelPeriodCounts & 0xFF),
                quint8(cadence),
                quint8(heartRate)};
    }
    }
}

void append(QByteArray &bytes, const Record &record)
{
    bytes.append(reinterpret_cast<const char *>(record.data()), int(record.size()));
}

// Fills the last block with records that every decoder of the format passes over.
void padToWholeBlocks(QByteArray &records, quint8 formatCode)
{
    // Two rides of 600 data records each add a settings record, a time record and a mid-ride
    // settings record, giving 1206 records or 7236 bytes. Since 7236 % 1536 = 1092, 444 fill bytes
    // complete the fifth block.
    const int rest = records.size() % HubMeterMemory::BlockSize;
    if (rest != 0)
        records.append(HubMeterMemory::BlockSize - rest,
                       char(isNewerFormat(formatCode) ? 0xFF : 0x00));
}

int rideSeconds(const HubMeterMemoryPlan &plan)
{
    // Rounded up to whole seconds: 600 records take 600 s in a newer format and 756 s in an older
    // one.
    return qCeil(plan.recordsPerRide * HubMeterMemory::recordingInterval(plan.formatCode));
}

} // namespace

double HubMeterMemory::recordingInterval(quint8 formatCode)
{
    return isNewerFormat(formatCode) ? 1.0 : 1.26;
}

QDateTime HubMeterMemory::rideStart(const HubMeterMemoryPlan &plan, int ride)
{
    // Rides start one ride length plus the pause apart. With the defaults that is 600 s + 1440 ×
    // 60 s = 87000 s.
    return plan.firstStart.addSecs(qint64(ride) * (rideSeconds(plan) + plan.pauseMinutes * 60));
}

HubMeterMemory HubMeterMemory::generate(const HubMeterMemoryPlan &plan)
{
    HubMeterMemory memory;
    // The six header bytes are "WVU", the format code, 1 and 0, matching HeaderSize. fromCapture
    // reads the format code back from byte 3.
    memory.m_header = QByteArray("WVU");
    memory.m_header.append(char(plan.formatCode)).append(char(1)).append(char(0));
    const int half = plan.recordsPerRide / 2;
    for (int ride = 0; ride < plan.rides; ++ride) {
        // Ride n uses intervals 2n and 2n + 1, so its two settings records differ.
        append(memory.m_records, settingsRecord(plan.formatCode, 2 * ride));
        append(memory.m_records, timeRecord(plan.formatCode, rideStart(plan, ride)));
        for (int index = 0; index < plan.recordsPerRide; ++index) {
            // With one record per ride half is 0, so the mid-ride settings record is left out.
            if (index == half && index > 0)
                append(memory.m_records, settingsRecord(plan.formatCode, 2 * ride + 1));
            append(memory.m_records, dataRecord(plan.formatCode, index));
        }
    }
    padToWholeBlocks(memory.m_records, plan.formatCode);
    return memory;
}

bool HubMeterMemory::fromCapture(const QByteArray &bytes, HubMeterMemory *memory, QString *error)
{
    const QByteArray stream =
        bytes.startsWith(RawFileHeader) ? bytes.mid(RawFileHeader.size()) : bytes;
    // The reason goes to error, which must not be null. memory is written only on success.
    if (stream.size() < HeaderSize || !stream.startsWith("WVU")) {
        *error = QStringLiteral("neither a HubMeter download stream nor a raw file holding one");
        return false;
    }
    HubMeterMemory result;
    result.m_header = stream.left(HeaderSize);
    result.m_records = stream.mid(HeaderSize);
    // Header byte 3 picks the fill byte, so a trailing partial block is completed rather than
    // ignored by blockCount.
    padToWholeBlocks(result.m_records, quint8(result.m_header[3]));
    *memory = result;
    return true;
}

char HubMeterMemory::checksum(const QByteArray &block)
{
    quint8 sum = 0;
    // Adding in quint8 wraps modulo 256. A block of 1536 bytes of 0xFF therefore sums to 0,
    // because 1536 is a multiple of 256.
    for (char byte : block)
        sum = quint8(sum + quint8(byte));
    return char(sum);
}

} // namespace Sim
