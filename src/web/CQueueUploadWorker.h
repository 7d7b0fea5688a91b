// The background run that files the workouts being saved and uploads the queued ones.
#pragma once

#include "AxoDelivery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class CLogbridgeWorkout;

// Hears the steps of an upload pass as the worker's thread reaches them: a seam for callers
// that want to follow a pass, or stop it at a chosen step.
class UploadPassObserver
{
public:
    enum class Step {
        BeforeLogin,    // path: the queued account folder
        BeforeRequest,  // path: the queued file about to be sent
        AnswerReceived, // the service answered (or the call failed) for that file
        BeforeMove,     // the file's place in "saved" is ready; the file is about to move
        AfterMove       // the file is in "saved" (or its queued copy was removed)
    };
    virtual ~UploadPassObserver() = default;
    virtual void reached(Step step, const QString &path) = 0;
};

// One worker serves one run. It takes over the workouts given to it (and frees them), writes
// each into the data folder's "queued" (web) or "saved" (disk, AXO 3, AXO 4) under the
// athlete's folder or, for Folder saves, as a new file in the export folder; it hands AXO files to
// the AXO application, then uploads every account's queued files and moves each file the service
// answered to "saved". It reports only through its four signals; cancel() may be called from any
// thread.
class CQueueUploadWorker : public QThread
{
    Q_OBJECT

public:
    struct Settings
    {
        // The folder holding "application.dat", "queued" and "saved".
        QString dataFolder;
        // The branding's service host; the setting "network/host" may override it.
        QString serviceHost;
        // When not empty, the upload pass sends only this account's queued files.
        QString onlyAccount;
        // How long each call waits for the service before it counts as a transport error.
        int answerTimeoutMs = 2 * 60 * 1000;
        AxoDelivery::Timing axoTiming;
        // Where Folder saves go, and their format (a name of WorkoutExportWriter::formats()).
        QString exportFolder;
        QString exportFormat;
        // Told of each step of the upload pass when set; must outlive the run.
        UploadPassObserver *observer = nullptr;
    };

    CQueueUploadWorker(const QList<CLogbridgeWorkout *> &workouts, const Settings &settings,
                       QObject *parent = nullptr);
    // Cancels a run still going, waits for it and frees the workouts it did not file.
    ~CQueueUploadWorker() override;

    // The version text written into every filed workout.
    static QString programVersion();

    // Reads a file and packs it as one gzip member (zlib level 9, header 1F 8B 08 00, time 0,
    // extra flags 02, system 0B, raw deflate data, CRC-32 and size little endian). data is
    // empty when the file is empty or cannot be read. The returned hash text is always empty.
    static QString packFile(const QString &path, QByteArray &data);

    // The pause before each upload of a run of fileCount files, in milliseconds: the whole
    // part of log10(fileCount) raised to the power 1.5.
    static int pauseFor(int fileCount);

    // Uploads one account's queued files: logs in as the account that owns folderName and
    // sends each file, moving those the service answered to "saved". False when the account
    // could not be found or logged in. Runs in the thread that calls it.
    bool uploadForUser(const QString &folderName, const QStringList &files);

    // Hands saved files to the AXO application of an edition (2 = AXO 3, 3 = AXO 4).
    void handOffToAxo(const QStringList &paths, int edition);

    // After the run: the workouts it did not file (a destination above 3, or a file that
    // could not be written), handed back to the caller, who then owns them. The worker frees
    // whatever is not taken.
    QList<CLogbridgeWorkout *> takeUnfiledWorkouts();

    // After the run: the accounts whose queued files waited because the account has no
    // password, by stored name.
    QStringList accountsWithoutPassword() const { return m_accountsWithoutPassword; }

    int uploadedCount() const { return m_uploaded; }
    int totalCount() const { return m_total; }

signals:
    void onUploading(QString text);
    void onUploadError(QString text);
    void onUploadingProgress(QString text, int index, int count);
    void onUploadingFinished(QString text, int uploaded, int total);

public slots:
    // Stops the run before the next account folder and before the next file.
    void cancel();

protected:
    void run() override;

private:
    void fileWorkouts();
    // Writes one workout; its native path is added to the matching AXO list. False when it
    // could not be written.
    bool fileWorkout(CLogbridgeWorkout *workout, QStringList &axo3, QStringList &axo4);
    // Writes a Folder save into the export folder. False when it could not be written.
    bool exportWorkout(CLogbridgeWorkout *workout);
    void uploadQueue();
    bool moveToSaved(const QString &path);
    void reached(UploadPassObserver::Step step, const QString &path) const
    {
        if (m_settings.observer)
            m_settings.observer->reached(step, path);
    }
    bool isCancelled() const { return m_cancelled.load(); }

    QList<CLogbridgeWorkout *> m_workouts;
    Settings m_settings;
    QStringList m_filingErrors;
    QStringList m_accountsWithoutPassword;
    std::atomic_bool m_cancelled{false};
    int m_total = 0;
    int m_uploaded = 0;
};
