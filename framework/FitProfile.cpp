// The part of the FIT global profile that the framework reads.
#include "FitProfile.h"

namespace {
using Kind = FitProfile::Kind;
using namespace FitField;

// Each entry gives message, field number, kind, slot, scale and offset; field numbers mean
// different things in different messages, and the field name's Timestamp slot is not used because
// that kind has a fixed place.
constexpr FitProfile::Field Fields[] = {
    {FitProfile::FileId, 1, Kind::Value, Manufacturer, 1, 0},
    {FitProfile::FileId, 2, Kind::Value, Product, 1, 0},
    {FitProfile::FileId, 3, Kind::Value, SerialNumber, 1, 0},

    {FitProfile::Session, 2, Kind::Value, StartTime, 1, 0},
    {FitProfile::Session, 5, Kind::Value, Sport, 1, 0},
    {FitProfile::Session, 6, Kind::Value, SubSport, 1, 0},
    {FitProfile::Session, 7, Kind::Value, TotalElapsedTime, 1000, 0},
    {FitProfile::Session, 9, Kind::Value, TotalDistance, 100, 0},

    {FitProfile::Lap, 2, Kind::Value, StartTime, 1, 0},
    {FitProfile::Lap, 7, Kind::Value, TotalElapsedTime, 1000, 0},
    {FitProfile::Lap, 9, Kind::Value, TotalDistance, 100, 0},

    {FitProfile::Record, 0, Kind::Value, PositionLat, 1, 0},
    {FitProfile::Record, 1, Kind::Value, PositionLong, 1, 0},
    {FitProfile::Record, 2, Kind::Value, Altitude, 5, 500},
    {FitProfile::Record, 3, Kind::Value, HeartRate, 1, 0},
    {FitProfile::Record, 4, Kind::Value, Cadence, 1, 0},
    {FitProfile::Record, 5, Kind::Value, Distance, 100, 0},
    {FitProfile::Record, 6, Kind::Value, Speed, 1000, 0},
    {FitProfile::Record, 7, Kind::Value, Power, 1, 0},
    {FitProfile::Record, 8, Kind::CompressedSpeedDistance, Speed, 100, 0},
    {FitProfile::Record, 13, Kind::Value, Temperature, 1, 0},
    {FitProfile::Record, 73, Kind::Value, EnhancedSpeed, 1000, 0},
    {FitProfile::Record, 78, Kind::Value, EnhancedAltitude, 5, 500},

    {FitProfile::Event, 0, Kind::Value, Event, 1, 0},
    {FitProfile::Event, 1, Kind::Value, EventType, 1, 0},

    {FitProfile::FieldDescription, 0, Kind::Value, DeveloperDataIndex, 1, 0},
    {FitProfile::FieldDescription, 1, Kind::Value, FieldDefinitionNumber, 1, 0},
    {FitProfile::FieldDescription, 2, Kind::Value, BaseTypeId, 1, 0},
    {FitProfile::FieldDescription, 3, Kind::FieldName, Timestamp, 1, 0},
};
} // namespace

// Linear search returning the first entry whose message and field number both match; each such
// pair appears once in the table.
const FitProfile::Field *FitProfile::find(quint16 message, quint8 number)
{
    for (const Field &field : Fields) {
        if (field.message == message && field.number == number)
            return &field;
    }
    return nullptr;
}

// Activity is named in the message enum but is not listed here, so its data messages are skipped,
// although their timestamps still feed compressed times.
bool FitProfile::isKept(quint16 message)
{
    switch (message) {
    case FileId:
    case Session:
    case Lap:
    case Record:
    case Event:
    case FieldDescription:
        return true;
    default:
        return false;
    }
}
