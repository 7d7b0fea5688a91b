// Turns the packets of a PowerControl V download into workouts: a device record from the
// settings answers, and samples and intervals from the ride blocks, split wherever the
// recording pauses for longer than the gap.
#pragma once

#include "CPacket.h"
#include "CSdxWorkout.h"

#include <QCoreApplication>
#include <QDate>

#include <memory>
#include <optional>
#include <vector>

class DeviceCallbackAdapter;

namespace crankfive {

struct RideBlock;

using Workouts = std::vector<std::unique_ptr<CSdxWorkout>>;

class RideParser
{
    Q_DECLARE_TR_FUNCTIONS(RideParser)

public:
    // Units with this firmware number or later count speed in 0.2 km/h steps.
    static constexpr int DoubleSpeedFirmware = 13316;
    // Interval marks count only on units with a firmware number above this.
    static constexpr int IntervalMarkFirmware = 11043;

    // Blocks carry no year: they are dated in the year of `today`, or the year before.
    RideParser(int gapSeconds, const QDate &today);

    // Decodes packets, reporting "Parsing results..." after each block to progress (which may
    // be null). Never fails: packets it cannot read are skipped with a debug line.
    Workouts parse(const std::vector<CPacket> &packets, const DeviceCallbackAdapter *progress);

    // Whether a download's packets came from a framed unit: a settings answer that starts with
    // STX, or a framed first block.
    static bool isFramedDownload(const std::vector<CPacket> &packets);

private:
    void addSetting(const CPacket &packet);
    void addBlock(const QByteArray &packet);
    // The workout the block belongs to and the time in milliseconds its first record follows.
    CSdxWorkout &workoutFor(const RideBlock &block, qint64 *startMs);
    void startWorkout(const RideBlock &block);

    int m_gapSeconds;
    QDate m_today;
    bool m_framed = false;
    std::optional<int> m_firmware;
    std::unique_ptr<CSdxDevice> m_device;
    Workouts m_workouts;
    // The interval that is open, if any, and how many were opened in this parse.
    bool m_intervalOpen = false;
    int m_intervalCount = 0;
    qint64 m_intervalStartMs = 0;
};

} // namespace crankfive
