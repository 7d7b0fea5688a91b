// Creates the file a workout is saved to: named after its start, in a folder, and never taking
// the place of a file that is already there.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

class CSdxWorkout;

class NewWorkoutFile
{
public:
    // Creates and opens file for writing as "<prefix><yyyy-MM-dd_HH-mm-ss><suffix>.<extension>"
    // in folder (made when missing), or as the first free of "..._2.<extension>",
    // "..._3.<extension>", ...; the stamp is the local start time, "workout" without one.
    // False when the folder cannot be made, a name cannot be created, or every name is taken.
    static bool create(QFile &file, const QDir &folder, const CSdxWorkout &workout,
                       const QString &extension);

    // Keeps a prefix or suffix inside the folder: no path separators, no NUL, no leading dots,
    // at most 40 characters.
    static QString safeAffix(const QString &text);
};
