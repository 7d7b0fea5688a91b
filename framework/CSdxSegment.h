// A stretch of a workout (a lap or an interval) with one further value, such as its distance.
#pragma once

#include <QString>

#include <optional>

class CSdxSegment
{
public:
    CSdxSegment() = default;
    CSdxSegment(QString name, double start, double duration,
                std::optional<double> value = std::nullopt)
        : m_name(std::move(name))
        , m_start(start)
        , m_duration(duration)
        , m_value(value)
    {
    }

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // Seconds from the workout's start.
    double start() const { return m_start; }
    void setStart(double start) { m_start = start; }
    double duration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }
    std::optional<double> value() const { return m_value; }
    void setValue(std::optional<double> value) { m_value = value; }

    bool operator==(const CSdxSegment &other) const
    {
        return m_name == other.m_name && m_start == other.m_start &&
               m_duration == other.m_duration && m_value == other.m_value;
    }

private:
    QString m_name;
    double m_start = 0;
    double m_duration = 0;
    std::optional<double> m_value;
};
