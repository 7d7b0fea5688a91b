// One decoded FIT data message: its global message number, the chained file it came from, and
// the values of the profile fields the framework uses, already scaled and offset.
#pragma once

#include <QString>

#include <array>
#include <cmath>
#include <optional>

// The profile fields the framework reads, across all messages it keeps.
namespace FitField {
enum Slot : int {
    Timestamp,
    StartTime,
    Sport,
    SubSport,
    TotalElapsedTime,
    TotalDistance,
    PositionLat,
    PositionLong,
    Altitude,
    HeartRate,
    Cadence,
    Distance,
    Speed,
    Power,
    Temperature,
    EnhancedSpeed,
    EnhancedAltitude,
    Event,
    EventType,
    Manufacturer,
    Product,
    SerialNumber,
    DeveloperDataIndex,
    FieldDefinitionNumber,
    BaseTypeId,
    Count
};
} // namespace FitField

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
    void set(FitField::Slot slot, double value) { m_values[slot] = value; }

    // The one text field kept: a developer field description's name.
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    quint16 m_global;
    int m_file;
    std::array<double, FitField::Count> m_values;
    QString m_text;
};
