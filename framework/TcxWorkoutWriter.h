// Writes a workout as a TCX file (TrainingCenterDatabase v2): one activity, a lap per segment,
// a trackpoint per sample, with speed and power in the ActivityExtension v2.
#pragma once

#include "WorkoutExportWriter.h"

class TcxWorkoutWriter : public WorkoutExportWriter
{
public:
    static const QString Namespace;
    static const QString ExtensionNamespace;

    QString format() const override { return QStringLiteral("tcx"); }
    quint32 carriedChannels() const override;
    bool write(QIODevice *device, const CSdxWorkout &workout) override;

    // The Sport attribute of a sport name: "Running", "Biking" or "Other".
    static QString sportOf(const QString &sportName);
};
