// Writes a workout's samples as CSV: a header row of channel names and units, then one row per
// sample with the time first and a column for each channel the workout carries.
#pragma once

#include "WorkoutExportWriter.h"

class CsvWorkoutWriter : public WorkoutExportWriter
{
public:
    QString format() const override { return QStringLiteral("csv"); }
    quint32 carriedChannels() const override { return 0xFFFFFFFFu; }
    bool write(QIODevice *device, const CSdxWorkout &workout) override;

    // A column's header: "power (W)", or the bare name for a channel without a unit.
    static QString columnHeader(int channel);
};
