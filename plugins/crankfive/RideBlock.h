// One 64-byte ride block of a PowerControl V: when it starts, how often it recorded, the
// temperature, and its 11 records.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>

#include <array>
#include <optional>

namespace crankfive {

struct RideRecord
{
    int power = 0;     // watts
    int speed = 0;     // in 0.1 km/h steps, before any doubling
    bool mark = false; // the rider marked an interval
    bool toggle = false;
    int cadence = 0;   // byte 3, stored as channel 2
    int heartRate = 0; // byte 4, stored as channel 1
};

struct RideBlock
{
    static constexpr int HeaderSize = 9;
    static constexpr int RecordSize = 5;
    static constexpr int RecordCount = 11;

    QDateTime start;
    // Units of the recording interval (0 to 31), in tenths of a second or in seconds.
    int intervalUnits = 0;
    bool intervalInTenths = false;
    int temperature = 0;
    std::array<RideRecord, RecordCount> records;

    int intervalMs() const { return intervalUnits * (intervalInTenths ? 100 : 1000); }

    // Decodes the 64 bytes at the start of bytes (which must hold them). The block's date has
    // no year: it is the year of `today`, or the year before when the block's month is later
    // than today's. None when the header's date or time is not a real one.
    static std::optional<RideBlock> decode(const QByteArray &bytes, const QDate &today);
};

} // namespace crankfive
