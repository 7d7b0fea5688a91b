// A timer event of a workout: the recording started or stopped at an offset.
#pragma once

class CSdxEvent
{
public:
    enum Type : int { Start = 0, Stop = 1 };

    CSdxEvent() = default;
    CSdxEvent(double offset, int type)
        : m_offset(offset)
        , m_type(type)
    {
    }

    // Seconds from the workout's start.
    double offset() const { return m_offset; }
    void setOffset(double offset) { m_offset = offset; }
    int type() const { return m_type; }

    bool operator==(const CSdxEvent &other) const
    {
        return m_offset == other.m_offset && m_type == other.m_type;
    }

private:
    double m_offset = 0;
    int m_type = Start;
};
