// Workout files dropped on the main window: which drags to accept, and importing their files
// behind a progress dialog.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QStringList>

class CLogbridgeWorkout;
class DeviceRegistry;
class QMimeData;
class QWidget;

class DroppedFileImport
{
    Q_DECLARE_TR_FUNCTIONS(DroppedFileImport)

public:
    explicit DroppedFileImport(const DeviceRegistry &devices);

    struct Outcome
    {
        // The workouts of every imported file, in drop order; the caller owns them.
        QList<CLogbridgeWorkout *> workouts;
        // "name: reason" for each file that was not imported.
        QStringList failures;
    };

    // The local files a drag carries when some device imports every one of them; else empty.
    QStringList claimedFiles(const QMimeData *data) const;
    // Imports the files one after another while a progress dialog on window tells which.
    Outcome importFiles(const QStringList &files, QWidget *window) const;
    // The warning box that lists the files of a drop of fileCount that were not imported; none
    // when every file was.
    static void reportFailures(const QStringList &failures, int fileCount, QWidget *window);

private:
    const DeviceRegistry &m_devices;
};
