// Saves a workout into a folder as a new file in one of the exchange formats.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

class CSdxWorkout;

class WorkoutFolderExport
{
    Q_DECLARE_TR_FUNCTIONS(WorkoutFolderExport)

public:
    // Writes the workout in format (a name of WorkoutExportWriter::formats()) as a new file in
    // folder, named as NewWorkoutFile names it. The file's path goes to path; false, with the
    // reason in error, when the format is unknown or the file cannot be created or written (no
    // partial file is left behind).
    static bool save(const CSdxWorkout &workout, const QDir &folder, const QString &format,
                     QString &path, QString &error);
};
