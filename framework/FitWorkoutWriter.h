// Writes a workout as a FIT activity file: file_id, records, timer events, laps, one session
// and the activity message, each guarded by the format's checksums.
#pragma once

#include "WorkoutExportWriter.h"

class FitWorkoutWriter : public WorkoutExportWriter
{
public:
    QString format() const override { return QStringLiteral("fit"); }
    quint32 carriedChannels() const override;
    bool write(QIODevice *device, const CSdxWorkout &workout) override;

    // The protocol and profile versions the header names (1.0 and 21.00).
    static constexpr quint8 ProtocolVersion = 0x10;
    static constexpr quint16 ProfileVersion = 2100;
};
