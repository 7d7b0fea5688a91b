/*
 * Runs one upload of queue entries on a worker thread and ends it. start takes the entries out of
 * the queue, remembers each workout's queue user and ride key, and hands the workouts to the
 * worker, whose signals feed the progress dialog and the error list. finish waits for the thread,
 * puts back the workouts the worker could not file, reports which rides were saved and shows the
 * summary. A hold defers finish until release.
 */
#include "UploadRunController.h"

#include "CQueueUploadWorker.h"
#include "CUploadProgressDialog.h"
#include "MainWindowLog.h"
#include "ProgramSettings.h"
#include "QueueEntry.h"
#include "UploadReport.h"
#include "WorkoutQueue.h"

#include <QMessageBox>
#include <QWidget>

UploadRunController::UploadRunController(const QString &dataFolder, WorkoutQueue &queue,
                                         QWidget *window)
    : QObject(window)
    , m_dataFolder(dataFolder)
    , m_queue(queue)
    , m_window(window)
    , m_dialog(new CUploadProgressDialog(window))
{
}

UploadRunController::~UploadRunController()
{
    if (m_worker) {
        disconnect(m_worker, nullptr, this, nullptr);
        delete m_worker;
    }
}

void UploadRunController::start(const QList<QueueEntry *> &entries, const QString &serviceHost,
                                const QString &onlyAccount)
{
    Q_ASSERT(!isRunning());
    QList<CLogbridgeWorkout *> workouts;
    for (QueueEntry *entry : entries) {
        // Each entry is freed at the end of its iteration; its workout is released from it below,
        // so only the entry itself is deleted.
        const std::unique_ptr<QueueEntry> owned(entry);
        // Both maps are keyed by the workout's address, which finish and requeueUnfiled later
        // match against the worker's unfiled list.
        m_savedRowUsers.insert(entry->workout.get(), entry->user);
        if (!entry->key.isEmpty())
            m_savedRowKeys.insert(entry->workout.get(),
                                  {entry->workout->getAthleteName(), entry->key});
        workouts.append(entry->workout.release());
    }
    CQueueUploadWorker::Settings settings;
    settings.dataFolder = m_dataFolder;
    settings.serviceHost = serviceHost;
    settings.onlyAccount = onlyAccount;
    settings.exportFolder = ProgramSettings::exportFolder();
    settings.exportFormat = ProgramSettings::exportFormat();
    m_errors.clear();
    m_worker = new CQueueUploadWorker(workouts, settings, this);
    connect(m_worker, &CQueueUploadWorker::onUploading, this, &UploadRunController::onUploading);
    connect(m_worker, &CQueueUploadWorker::onUploadError, this,
            &UploadRunController::onUploadError);
    connect(m_worker, &CQueueUploadWorker::onUploadingProgress, this,
            &UploadRunController::onUploadingProgress);
    connect(m_worker, &CQueueUploadWorker::onUploadingFinished, this,
            &UploadRunController::onUploadingFinished);
    connect(m_dialog, &QProgressDialog::canceled, m_worker, &CQueueUploadWorker::cancel);
    m_worker->start(QThread::HighestPriority);
}

void UploadRunController::hold()
{
    m_held = true;
}

void UploadRunController::release()
{
    m_held = false;
    if (m_pendingFinish.due) {
        m_pendingFinish.due = false;
        finish(m_pendingFinish.uploaded, m_pendingFinish.total);
    }
}

void UploadRunController::onUploading(const QString &)
{
    // Errors are cleared at each onUploading, so the report holds only errors that came after the
    // last such signal.
    m_errors.clear();
    m_dialog->begin();
}

void UploadRunController::onUploadError(const QString &text)
{
    if (!text.isEmpty())
        m_errors.append(text);
}

void UploadRunController::onUploadingProgress(const QString &text, int index, int count)
{
    m_dialog->showStep(text, index, count);
}

void UploadRunController::onUploadingFinished(const QString &, int uploaded, int total)
{
    m_dialog->hide();
    if (m_held) {
        // While held, the counts are stored and finish runs on release, so the summary box does
        // not open during the held operation; a later finish overwrites earlier counts.
        m_pendingFinish = {true, uploaded, total};
        return;
    }
    finish(uploaded, total);
}

void UploadRunController::finish(int uploaded, int total)
{
    QStringList waitingAccounts;
    if (m_worker) {
        // The finish signal comes just before the thread ends.
        m_worker->wait();
        const QStringList withoutPassword = m_worker->accountsWithoutPassword();
        for (const QString &account : withoutPassword) {
            // Each account without a password is named once for the life of this controller, not
            // again on later runs.
            if (!m_toldWithoutPassword.contains(account)) {
                m_toldWithoutPassword.insert(account);
                waitingAccounts.append(account);
            }
        }
        const QList<CLogbridgeWorkout *> unfiled = m_worker->takeUnfiledWorkouts();
        delete m_worker;
        m_worker = nullptr;
        // Only the addresses of the filed workouts are left; they are never followed.
        QList<QPair<QString, QString>> saved;
        for (auto it = m_savedRowKeys.cbegin(); it != m_savedRowKeys.cend(); ++it) {
            // A ride key is reported only for a workout the worker filed; for example, three keyed
            // workouts with one unfiled give two pairs in ridesSaved.
            if (!unfiled.contains(it.key()))
                saved.append(it.value());
        }
        requeueUnfiled(unfiled);
        if (!saved.isEmpty())
            emit ridesSaved(saved);
    }
    // The maps are cleared only after requeueUnfiled, which still reads them for users and keys.
    m_savedRowUsers.clear();
    m_savedRowKeys.clear();
    m_dialog->hide();

    // ended goes out before the modal summary box, and finished only after it closes.
    emit ended();
    const UploadReport report = UploadReport::forRun(uploaded, total, m_errors, waitingAccounts);
    m_errors.clear();
    if (report.show) {
        QMessageBox box(report.details.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                        m_dialog->windowTitle(), report.text, QMessageBox::Ok, m_window);
        box.setDetailedText(report.details);
        box.exec();
    }
    emit finished();
}

void UploadRunController::requeueUnfiled(const QList<CLogbridgeWorkout *> &workouts)
{
    QList<QueueEntry *> entries;
    for (CLogbridgeWorkout *workout : workouts) {
        qCWarning(lcMainWindow) << "A workout of" << workout->getAthleteName()
                                << "could not be saved; it is back in the queue";
        auto *entry =
            new QueueEntry(workout, m_savedRowUsers.value(workout, workout->getAthleteName()));
        entry->key = m_savedRowKeys.value(workout).second;
        entries.append(entry);
    }
    if (!entries.isEmpty())
        m_queue.append(entries);
}
