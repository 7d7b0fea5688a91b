// Saves a workout into a folder as a new file in one of the exchange formats.
#include "WorkoutFolderExport.h"

#include "NewWorkoutFile.h"
#include "WorkoutExportWriter.h"

#include <QFile>

// Creating the writer first means an unknown format fails before any file appears in the folder.
bool WorkoutFolderExport::save(const CSdxWorkout &workout, const QDir &folder,
                               const QString &format, QString &path, QString &error)
{
    const std::unique_ptr<WorkoutExportWriter> writer = WorkoutExportWriter::create(format);
    if (!writer) {
        error = tr("unknown format %1").arg(format);
        return false;
    }
    QFile file;
    if (!NewWorkoutFile::create(file, folder, workout, format)) {
        error = tr("cannot create a file in %1").arg(QDir::toNativeSeparators(folder.path()));
        return false;
    }
    // The flush pushes buffered bytes to disk while the writer's message can still be chosen. That
    // message is empty when only the file failed, so the file's own error is reported instead.
    const bool written = writer->write(&file, workout) && file.flush();
    if (!written) {
        error = writer->errorString().isEmpty() ? file.errorString() : writer->errorString();
        file.close();
        file.remove();
        return false;
    }
    file.close();
    // Closing writes whatever the flush left. A failure here is still caught, and the file is
    // removed so no partial export stays behind.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        file.remove();
        return false;
    }
    path = file.fileName();
    return true;
}
