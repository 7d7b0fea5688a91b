// Writes a workout as a GPX 1.1 track: a point per sample that has a position (a workout
// without any is refused), with elevation and time, heart rate, cadence, temperature and speed in
// the TrackPointExtension v2 and power in the PowerExtension v1.
#pragma once

#include "WorkoutExportWriter.h"

class GpxWorkoutWriter : public WorkoutExportWriter
{
public:
    static const QString Namespace;
    static const QString TrackPointNamespace;
    static const QString PowerNamespace;

    QString format() const override { return QStringLiteral("gpx"); }
    quint32 carriedChannels() const override;
    bool write(QIODevice *device, const CSdxWorkout &workout) override;
};
