/*
 * Decides whether a drop of files is one this program takes, and turns those files into workouts.
 * claimedFiles() is asked first and accepts a drop only when every URL is a local file that
 * WorkoutFileImporter claims. importFiles() then passes each file through the importer under a
 * progress dialog without a Cancel button, collecting workouts and failure lines. reportFailures()
 * shows those lines in one warning box.
 */
#include "DroppedFileImport.h"

#include "MainWindowLog.h"
#include "ProgressDlg.h"
#include "WorkoutFileImporter.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

DroppedFileImport::DroppedFileImport(const DeviceRegistry &devices)
    : m_devices(devices)
{
}

QStringList DroppedFileImport::claimedFiles(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list")))
        return {};
    const WorkoutFileImporter importer(m_devices);
    QStringList files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        // One remote or unclaimed file rejects the whole drop; an empty URL list also yields an
        // empty list.
        if (!url.isLocalFile() || !importer.isClaimed(url.toLocalFile()))
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

DroppedFileImport::Outcome DroppedFileImport::importFiles(const QStringList &files,
                                                          QWidget *window) const
{
    Outcome outcome;
    const WorkoutFileImporter importer(m_devices);
    ProgressDlg dialog(window);
    dialog.setCancelButton(nullptr);
    ProgressDlg::reportProgress(&dialog, QString(), 0);
    dialog.show();
    QCoreApplication::processEvents();
    for (int index = 0; index < files.size(); ++index) {
        const QString &path = files.at(index);
        const QString name = QFileInfo(path).fileName();
        WorkoutFileImporter::Result result = importer.importFile(path);
        if (result.imported) {
            outcome.workouts.append(result.workouts);
        } else {
            qCDebug(lcMainWindow) << "Not imported:" << path << result.error;
            // Each line reads "file name: error" for the box's details.
            outcome.failures.append(QStringLiteral("%1: %2").arg(name, result.error));
        }
        // The percentage after each file: the second of four reports 50.
        ProgressDlg::reportProgress(&dialog, name, double(index + 1) / files.size() * 100);
    }
    return outcome;
}

void DroppedFileImport::reportFailures(const QStringList &failures, int fileCount, QWidget *window)
{
    // When nothing failed, no box is shown.
    if (failures.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, tr("Import error"),
                    tr("%1 of %2 dropped files could not be imported. See details for more "
                       "information.")
                        .arg(failures.size())
                        .arg(fileCount),
                    QMessageBox::Ok, window);
    box.setDetailedText(failures.join(QLatin1Char('\n')));
    box.exec();
}
