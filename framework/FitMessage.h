// One decoded FIT data message: its global message number, the chained file it came from, and
// the values of the profile fields the framework uses, already scaled and offset.
#pragma once

#include <QtGlobal>

#include <array>
#include <cmath>
#include <optional>

// The profile fields the framework reads. Each message kind numbers its own fields from 1, so
// that a message holds no more values than the kind that uses most.
namespace FitField {
enum Slot : int {
    Timestamp = 0,

    // session and lap
    StartTime = 1,
    TotalElapsedTime = 2,
    TotalDistance = 3,
    Sport = 4,
    SubSport = 5,

    // record
    PositionLat = 1,
    PositionLong = 2,
    Altitude = 3,
    HeartRate = 4,
    Cadence = 5,
    Distance = 6,
    Speed = 7,
    Power = 8,
    Temperature = 9,
    EnhancedSpeed = 10,
    EnhancedAltitude = 11,

    // event
    Event = 1,
    EventType = 2,

    // file_id
    Manufacturer = 1,
    Product = 2,
    SerialNumber = 3,

    // field_description
    DeveloperDataIndex = 1,
    FieldDefinitionNumber = 2,
    BaseTypeId = 3,
};
constexpr int Count = 12;
} // namespace FitField

// `value` when it is a whole number from `minimum` to `maximum` (both well within 2^53). A
// definition may give a field any base type, so a value read from a file can be fractional or
// far outside what the field means, and converting such a value to an integer is undefined.
inline std::optional<qint64> fitWholeNumber(std::optional<double> value, qint64 minimum,
                                            qint64 maximum)
{
    if (!value || !(*value >= double(minimum) && *value <= double(maximum)) ||
        std::trunc(*value) != *value)
        return std::nullopt;
    return qint64(*value);
}

class FitMessage
{
public:
    FitMessage(quint16 global, int file)
        : m_global(global)
        , m_file(file)
    {
        m_values.fill(std::nan(""));
    }

    quint16 global() const { return m_global; }
    // Index of the chained file within the input, from 0.
    int file() const { return m_file; }

    bool has(FitField::Slot slot) const { return !std::isnan(m_values[slot]); }
    std::optional<double> value(FitField::Slot slot) const
    {
        return has(slot) ? std::optional<double>(m_values[slot]) : std::nullopt;
    }
    // The value in `slot` when it is a whole number from `minimum` to `maximum`.
    std::optional<qint64> whole(FitField::Slot slot, qint64 minimum, qint64 maximum) const
    {
        return fitWholeNumber(value(slot), minimum, maximum);
    }
    void set(FitField::Slot slot, double value) { m_values[slot] = value; }

private:
    quint16 m_global;
    int m_file;
    std::array<double, FitField::Count> m_values;
};
