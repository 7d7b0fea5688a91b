// Record layouts of the HubMeter format 0x81: settings, time and wheel-period-and-power data.
#include "DataFormat81Parser.h"

#include "HubMeterLog.h"

namespace hubmeter {

namespace {

enum RecordType : quint8 {
    Config = 0x00,
    Data = 0x40,
    MoreData = 0x80,
    Ignored = 0xC0,
};

enum ConfigType : quint8 {
    Settings = 0x00,
    Time = 0x10,
    Debug = 0x20,
    MoreDebug = 0x30,
};

constexpr int InvalidByte = 255;

} // namespace

void DataFormat81Parser::parseRecord(const Record &record)
{
    switch (record[0] & 0xC0) {
    case Config:
        parseConfigRecord(record);
        break;
    case Data:
    case MoreData:
        parseDataRecord(record);
        break;
    default:
        break;
    }
}

void DataFormat81Parser::parseConfigRecord(const Record &record)
{
    switch (record[0] & 0x30) {
    case Settings:
        parseSettingsRecord(record);
        break;
    case Time:
        parseTimeRecord(record);
        break;
    default:
        qCDebug(lcHubMeter, "Ingoring CONFIG_DEBUG record (not supported)");
        break;
    }
}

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
