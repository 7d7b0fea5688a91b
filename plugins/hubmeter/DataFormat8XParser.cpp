// The record kinds of the HubMeter formats 0x80 and 0x81 and their dispatch.
#include "DataFormat8XParser.h"

#include "HubMeterLog.h"

namespace hubmeter {

namespace {

// Record kinds come from the top two bits of byte 0; both data kinds decode alike, and Ignored
// records are dropped.
enum RecordType : quint8 {
    Config = 0x00,
    Data = 0x40,
    MoreData = 0x80,
    Ignored = 0xC0,
};

// These are bits 4 and 5 of a config record; Debug and MoreDebug both fall to the default branch
// and are skipped.
enum ConfigType : quint8 {
    Settings = 0x00,
    Time = 0x10,
    Debug = 0x20,
    MoreDebug = 0x30,
};

} // namespace

// Only the settings and data layouts differ between the formats, so the subclasses decode those.
void DataFormat8XParser::parseRecord(const Record &record)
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

void DataFormat8XParser::parseConfigRecord(const Record &record)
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

} // namespace hubmeter
