// Record layouts of the HubMeter format 0x80: settings, time and speed-and-power data.
#include "DataFormat80Parser.h"

namespace hubmeter {

void DataFormat80Parser::parseSettingsRecord(const Record &record)
{
    const double circumference = record[1] / 1000.0;
    if (circumference != m_circumference) {
        m_circumference = circumference;
        m_radiansPerMetre = circumference > 0 ? TwoPi / circumference : 0;
    }
    setRecordingInterval(record[2] / 100.0);
    setIntervalNumber(record[0] & 0x0F);
}

void DataFormat80Parser::parseDataRecord(const Record &record)
{
    const double distance = record[0] & 0x1F;
    const double speed = (((record[1] << 4) | (record[2] >> 4)) & 0xFFF) / 100.0;
    const double power = ((record[2] & 0x0F) << 8) | record[3];
    const double cadence = record[4] == InvalidByte ? Absent : record[4];
    const double heartRate = record[5] == InvalidByte ? Absent : record[5];
    // Torque is power over the wheel's angular speed; a standing wheel (or a wheel without a
    // circumference) gives none.
    const double angularSpeed = speed * m_radiansPerMetre;
    const double torque = angularSpeed > 0 ? power / angularSpeed : Absent;

    addSample(torque, power, speed, distance, cadence, heartRate);
}

} // namespace hubmeter
