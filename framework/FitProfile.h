// The part of the FIT global profile that the framework reads: message numbers, field numbers,
// and each field's scale and offset.
#pragma once

#include "FitMessage.h"

class FitProfile
{
public:
    enum Message : quint16 {
        FileId = 0,
        Session = 18,
        Lap = 19,
        Record = 20,
        Event = 21,
        Activity = 34,
        FieldDescription = 206,
    };
    // FIT times count seconds from 1989-12-31 00:00:00 UTC, this many seconds after 1970-01-01.
    static constexpr qint64 EpochUnixSeconds = 631065600;
    // Values of the event message's event and event_type fields that the framework uses.
    static constexpr int EventTimer = 0;
    static constexpr int EventTypeStart = 0;
    static constexpr int EventTypeStop = 1;
    static constexpr int EventTypeStopAll = 4;
    // The field number every message uses for its timestamp.
    static constexpr quint8 TimestampField = 253;

    enum class Kind {
        // A number: value = raw / scale - offset.
        Value,
        // A record's three bytes holding 12 bits of speed and 12 bits of accumulated distance.
        CompressedSpeedDistance,
        // A developer field description's name, a string.
        FieldName,
    };

    struct Field
    {
        quint16 message;
        quint8 number;
        Kind kind;
        // Where a Value goes; the other kinds have fixed places.
        FitField::Slot slot;
        double scale;
        double offset;
    };

    // The profile field, or null when the framework does not read it.
    static const Field *find(quint16 message, quint8 number);
    // True for the messages the decoder keeps.
    static bool isKept(quint16 message);
};
