// Record layouts of the HubMeter formats 0x63 and 0x64: settings, time and wheel-period data.
#include "DataFormat6XParser.h"

#include "HubMeterLog.h"

namespace hubmeter {

namespace {

// Record kinds come from the top two bits of byte 0; Ignored records are passed over without a log
// line.
enum RecordType : quint8 {
    Ignored = 0x00,
    Config = 0x40,
    Data = 0x80,
    Unknown = 0xC0,
};

// Config kinds come from bits 4 and 5 of byte 0.
enum ConfigType : quint8 {
    Settings = 0x00,
    Recovery = 0x10,
    Time = 0x20,
    UnknownConfig = 0x30,
};

// These field values mean no reading: all ones in the 5-bit rotations, in a 12-bit field or in a
// byte.
constexpr int InvalidRotations = 31;
constexpr int InvalidTwelveBits = 4095;
constexpr int InvalidByte = 255;
constexpr double InchPoundsToNewtonMetres = 0.112984836;

} // namespace

void DataFormat6XParser::parseRecord(const Record &record)
{
    switch (record[0] & 0xC0) {
    case Config:
        parseConfigRecord(record);
        break;
    case Data:
        parseDataRecord(record);
        break;
    case Unknown:
        qCDebug(lcHubMeter, "Unknown Record Type: 0x%x", record[0] & 0xC0);
        break;
    default:
        break;
    }
}

void DataFormat6XParser::parseConfigRecord(const Record &record)
{
    switch (record[0] & 0x30) {
    case Settings:
        parseSettingsRecord(record);
        break;
    case Recovery:
        qCDebug(lcHubMeter, "Ingoring CONFIG_RECOVERY record (not supported)");
        break;
    case Time:
        parseTimeRecord(record);
        break;
    default:
        qCDebug(lcHubMeter, "Unknown CONFIG record type: 0x%x", record[0] & 0x30);
        break;
    }
}

void DataFormat6XParser::parseSettingsRecord(const Record &record)
{
    // Twelve bits of millimetres are turned into metres: bytes 0x08 and 0x34 give 0x834 = 2100 mm
    // = 2.1 m.
    m_circumference = (((record[1] & 0x0F) << 8) | record[2]) / 1000.0;
    // The interval goes in steps of 1.26 s: a byte 4 of 0 gives 1.26 s, and 3 gives 5.04 s.
    setRecordingInterval((record[4] + 1) * 1.26);
    // The same byte scales the rotation count in the distance: 0 to 3 gives 1, 4 to 7 gives 2, and
    // 8 and up gives 4.
    m_rotationMultiplier = record[4] < 4 ? 1 : record[4] < 8 ? 2 : 4;
    setIntervalNumber(record[3] & 0x0F);
}

void DataFormat6XParser::parseDataRecord(const Record &record)
{
    const int rotations = record[0] & 0x1F;
    // Both 12-bit fields share byte 1: its high nibble tops the torque and its low nibble tops the
    // period.
    const int torqueRaw = ((record[1] >> 4) << 8) | record[2];
    const int periodRaw = ((record[1] & 0x0F) << 8) | record[3];
    const int cadenceRaw = record[4];
    const int heartRateRaw = record[5];
    qCDebug(lcHubMeter, "raw torque = %d", torqueRaw);

    double distance = m_rotationMultiplier * rotations * m_circumference;
    if (rotations == InvalidRotations) {
        qCDebug(lcHubMeter, "Invalid Rotations Value");
        distance = Absent;
    }

    const double period = periodRaw * WheelPeriodUnit;
    double speed = wheelSpeed(periodRaw, period, m_circumference, distance);
    // Zero and all ones mean no period; power then stays absent as well, since it divides by the
    // period.
    const bool periodValid = periodRaw != InvalidTwelveBits && periodRaw != 0;
    if (!periodValid) {
        qCDebug(lcHubMeter, "Invalid Wheel Period");
        speed = Absent;
    }

    double torque = torqueRaw * InchPoundsToNewtonMetres;
    if (torqueRaw == InvalidTwelveBits) {
        qCDebug(lcHubMeter, "Invalid Torque Value");
        torque = Absent;
    }
    // Power is the torque times the angular speed 2π / period.
    const double power = periodValid && torque != Absent ? torque * TwoPi / period : Absent;

    double cadence = cadenceRaw;
    if (cadenceRaw == InvalidByte) {
        qCDebug(lcHubMeter, "Invalid Cadence Value");
        cadence = Absent;
    }
    double heartRate = heartRateRaw;
    if (heartRateRaw == InvalidByte) {
        qCDebug(lcHubMeter, "Invalid HR Value");
        heartRate = Absent;
    }

    addSample(torque, power, speed, distance, cadence, heartRate);
}

} // namespace hubmeter
