// The decoder of the Joule 1.0: its identification, ride summaries, and ride pages of 20-byte
// records packed twelve to a 256-byte block, with implausible samples thrown out.
#pragma once

#include "IJouleResponseHandler.h"
#include "RideAssembler.h"

namespace Joule {

class Joule10Parser : public IJouleResponseHandler
{
public:
    static constexpr int DeviceId = 139;

    bool acceptsDevice(const QByteArray &packet) override;
    void parseRideSummaries(RideSummaries &list, const QByteArray &packet) override;
    void parsePage(Workouts &workouts, const QByteArray &packet) override;

    // Samples thrown out in the current ride.
    int rejectedCount() const { return m_rejected; }

private:
    void readHeader(const QByteArray &packet);
    void readRecords(const QByteArray &packet, int firstOffset, int count);
    void addSample(const char *record);
    void timeRecord(const char *record);

    RideAssembler m_ride;
    QDateTime m_start;
    qint64 m_recordsLeft = 0;
    quint32 m_lastDistance = 0;
    int m_rejected = 0;
    bool m_sawPage2 = false;
};

} // namespace Joule
