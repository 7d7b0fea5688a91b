// The decoder of the Joule GPS: its identification, ride summaries with BCD dates, and ride pages
// of 32-byte records with positions, balance, laps and pauses.
#pragma once

#include "IJouleResponseHandler.h"
#include "RideAssembler.h"

namespace Joule {

class JouleGpsDevice : public IJouleResponseHandler
{
public:
    static constexpr int DeviceId = 133;

    // With useDeviceSummaryData, the unit's own whole-ride figures go into each workout.
    explicit JouleGpsDevice(bool useDeviceSummaryData = false);

    bool acceptsDevice(const QByteArray &packet) override;
    void parseRideSummaries(RideSummaries &list, const QByteArray &packet) override;
    void parsePage(Workouts &workouts, const QByteArray &packet) override;

private:
    void readHeader(const QByteArray &packet);
    void readSummaryData(const QByteArray &packet);
    void readRecords(const QByteArray &packet);
    void addSample(const char *record);

    bool m_useDeviceSummaryData;
    RideAssembler m_ride;
};

} // namespace Joule
