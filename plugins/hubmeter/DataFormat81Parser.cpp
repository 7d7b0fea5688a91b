// Record layouts of the HubMeter format 0x81: settings, time and wheel-period-and-power data.
#include "DataFormat81Parser.h"

namespace hubmeter {

void DataFormat81Parser::parseSettingsRecord(const Record &record)
{
    m_circumference = (((record[1] & 0x0F) << 8) | record[2]) / 1000.0;
    setRecordingInterval(record[4] / 100.0);
    setIntervalNumber(record[3] & 0x0F);
}

void DataFormat81Parser::parseDataRecord(const Record &record)
{
    const int rotations = record[0] & 0x3F;
    const int periodRaw = (record[1] << 4) | (record[2] >> 4);
    const double distance = rotations * m_circumference;
    const double period = periodRaw * WheelPeriodUnit;
    const double power = ((record[2] & 0x0F) << 8) | record[3];
    const double cadence = record[4] == InvalidByte ? Absent : record[4];
    const double heartRate = record[5] == InvalidByte ? Absent : record[5];
    const double speed = wheelSpeed(periodRaw, period, m_circumference, distance);
    // power / (2π / P), written so that a zero period cannot divide by zero.
    const double torque = power * period / TwoPi;

    addSample(torque, power, speed, distance, cadence, heartRate);
}

} // namespace hubmeter
