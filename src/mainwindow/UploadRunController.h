// One upload run at a time for the main window: the worker's life, its progress dialog, the
// accounts of the rows it was given, and the report at its end.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class CLogbridgeWorkout;
class CQueueUploadWorker;
class CUploadProgressDialog;
class QWidget;
class WorkoutQueue;
struct QueueEntry;

class UploadRunController : public QObject
{
    Q_OBJECT

public:
    // Runs work in dataFolder; workouts a run could not file go back into queue. The progress
    // dialog and the report box belong to window, which also parents the controller.
    UploadRunController(const QString &dataFolder, WorkoutQueue &queue, QWidget *window);
    // A run still going ends here: files it has not confirmed stay queued for the next start.
    ~UploadRunController() override;

    bool isRunning() const { return m_worker != nullptr; }
    // Starts a run that files the entries' workouts (the entries are freed here, their workouts
    // are the run's) and then uploads every queued file through serviceHost, or only those of
    // onlyAccount when it is not empty. No other run may be going on.
    void start(const QList<QueueEntry *> &entries, const QString &serviceHost,
               const QString &onlyAccount = QString());
    // While held, the end of a run is reported only once the hold is released: a box has no
    // place inside a running device operation.
    void hold();
    void release();

signals:
    // The run filed these rides (account, identity key) to be saved or uploaded; it comes just
    // before ended().
    void ridesSaved(const QList<QPair<QString, QString>> &accountAndKey);
    // A run ended; its report comes next.
    void ended();
    // A run ended and its report was shown.
    void finished();

public slots:
    void onUploading(const QString &text);
    void onUploadError(const QString &text);
    void onUploadingProgress(const QString &text, int index, int count);
    void onUploadingFinished(const QString &text, int uploaded, int total);

private:
    // The end of a run: the worker goes, the workouts it could not file are queued again under
    // their old accounts, and the report box tells how it went.
    void finish(int uploaded, int total);
    void requeueUnfiled(const QList<CLogbridgeWorkout *> &workouts);

    QString m_dataFolder;
    WorkoutQueue &m_queue;
    QWidget *m_window;
    CUploadProgressDialog *m_dialog;
    CQueueUploadWorker *m_worker = nullptr;
    QStringList m_errors;
    // Accounts without a password already named in a report: each is named once.
    QSet<QString> m_toldWithoutPassword;
    // The accounts of the rows a save handed to the running worker.
    QHash<const CLogbridgeWorkout *, QString> m_savedRowUsers;
    // The identity keys of those rows, with the account each is filed under.
    QHash<CLogbridgeWorkout *, QPair<QString, QString>> m_savedRowKeys;
    bool m_held = false;
    struct PendingFinish
    {
        bool due = false;
        int uploaded = 0;
        int total = 0;
    } m_pendingFinish;
};
