// The program's main window: its widgets, wired to the boxes' remembered choices, the device
// operations, the workout queue, upload runs, merging and dropped files.
#pragma once

#include "DeviceOperation.h"
#include "RememberedSelections.h"

#include <QItemSelection>
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <memory>

class CKioskLoginDlg;
class CLogbridgeWorkout;
class CWorkoutTableModelDelegate;
class DevicePluginInterface;
class KioskSession;
class ProgressDlg;
class QueueColumnSizer;
class QDomDocument;
class QLabel;
class QSqlQueryModel;
class USBDeviceChangeNotifier;
class UpdateCheckController;
class UploadRunController;
class VLAppContext;
class WorkoutQueue;
struct QueueEntry;

namespace Ui {
class MainWindow;
}

class CMainWindowImpl : public QMainWindow
{
    Q_OBJECT

public:
    explicit CMainWindowImpl(QWidget *parent = nullptr);
    ~CMainWindowImpl() override;

    // False when the data folder or the application database could not be set up.
    bool isInitialised() const { return m_initialised; }
    // The save destination new workouts get: the forced one when set, else the options'.
    int defaultDestination() const;
    int forcedDestination() const { return m_forcedDestination; }
    // Whether an upload run (filing, AXO hand-off, upload) is going on.
    bool isUploading() const;

public slots:
    // Arguments of this start or of a later one, joined with "|".
    void handleMessage(const QString &message);

    void on_actionView_Files_triggered();
    void on_actionView_Online_Help_triggered();
    void on_actionCompatible_Devices_Files_triggered();
    void on_actionCheck_Devices_triggered();
    void on_actionAbout_triggered();
    void on_btnLoginVL_clicked();
    void on_btnClear_clicked();
    void on_lblSelectAll_linkActivated(const QString &link);
    void on_lblSelectNone_linkActivated(const QString &link);
    void on_actionUpload_Queued_Files_triggered();
    // "Options...": the save options; accepted ones apply to the next workouts at once.
    void on_actionOptions_triggered();

    void onUserChanged(int index);
    // An item of the user box was picked, changed or not: picking "Add/Edit..." while it is
    // already current opens the accounts dialog too.
    void onUserPicked(int index);
    void onDeviceChanged(int index);
    void onPortsChanged(int index);
    void onActionRefreshPorts();
    // "Edit Login Accounts...": the accounts dialog, then the user box filled afresh.
    void onActionEditAccounts();

    void onActionDownload();
    void onActionDeviceConfig();
    void onActionDeviceClear();
    void onActionUpdateDevice();
    // "Save": hands the checked workouts to an upload run.
    void onActionUploadSelectedWorkout();
    void onActionMerge();

    // An answer of the update check: keeps the document for the plug-ins and offers a newer
    // version.
    void onUpdateCheckDidComplete(QStringList newVersion, QString url, bool silent,
                                  QDomDocument *versionInfo);

    // Kiosk mode: forgets the signed-in person (after a question when confirm is set and
    // workouts wait) and keeps the window behind the sign-in dialog until the next person
    // signs in. Does nothing outside kiosk mode.
    void logoutKioskUser(bool confirm = true);
    // The idle timer ran out: a count-down, then a sign-out unless someone stays.
    void onKioskWatchdogTimer();
    void on_btnKioskFinished_clicked();

    void onQueuedSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void OnQueuedDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

protected:
    // Each showing of the window checks silently for a newer version.
    void showEvent(QShowEvent *event) override;
    // The one way out of the window: refused while work runs on its behalf, asked about while
    // workouts wait. In kiosk mode the window stays and the user is signed out instead.
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Start-up, in the order the constructor runs it. The last step sets the window up for its
    // mode; what only one mode does at start (timers, checks) has its place there.
    bool openOrCreateDatabase();
    void setUpForm();
    void setUpQueueView();
    void connectControls();
    // Kiosk mode hides what the users of a shared machine must not change.
    void enterKioskMode();
    // A desktop start sends files an earlier run left queued at once.
    void enterDesktopMode();

    // The boxes and the choices they remember.
    void fillBoxes(int userIndex);
    void storeSelections(int userIndex = -1);
    // Makes the account at index of the user box the chosen one ("Add/Edit..." chooses none).
    void chooseUser(int index);
    // The index of the user box's "Add/Edit..." item: the number of accounts.
    int addEditIndex() const;
    // The account chosen in the user box; empty while "Add/Edit..." is current.
    QString chosenAccount() const;
    // The number of queued files the window reports: in kiosk mode only those of the
    // signed-in user.
    int queuedCount() const;
    // The chosen account, or empty after a box that asks for one.
    QString requireAccount();
    // Opens the accounts dialog and refills the user box. From the box's "Add/Edit..." item the
    // first account is chosen afterwards, from the menu the account chosen before; either way
    // a new account is chosen when one was added.
    void editAccounts(bool fromUserBox);
    void applyOptions();

    // The controls and the queue's view.
    void updateControls();
    // Lays the queue's columns out again and updates the controls.
    void refreshQueueView();
    void showQueuedCount();

    // Disables the control rows and the menu bar while a device operation or an import runs.
    void enterBusy();
    // Ends that state; the controls come back unless a save still holds them, and the end of
    // an upload run that came meanwhile is reported.
    void leaveBusy();
    void setControlRowsEnabled(bool enabled);
    // Enables the control rows, refreshes the boxes and updates the controls, unless a device
    // operation, an import or a save still holds them.
    void restoreControls();

    // Device operations.
    // The chosen device's plug-in and id; null, after the "No device" box, when none is chosen.
    DevicePluginInterface *chosenDevice(int *id);
    void runEraseOrUpdate(DeviceOperation::Kind kind);
    // Queues downloaded workouts under the account user, newest first.
    // Returns how many rides the queue refused as already in it.
    int queueDownloaded(const QList<CLogbridgeWorkout *> &workouts, ProgressDlg *dialog,
                        const QString &user);
    // Tells how many rides the queue refused as already in it, when it refused any.
    void reportSkipped(int skipped);
    // The native path of a file in the data folder, which is created when it is missing.
    QString dataFilePath(const QString &name) const;

    // Saving.
    // Asks before saving when the option "ConfirmFileUpload" says so; true to go ahead.
    bool confirmSave();
    // Starts an upload run that files the entries' workouts and then uploads every queued
    // file. Callers make sure that no earlier run goes on.
    void startUploadRun(const QList<QueueEntry *> &entries);
    // The window after a run: the save's hold on the controls ends.
    void onUploadRunFinished();

    // Kiosk mode.
    // Asks before signing out: when workouts wait in the queue, and when the user's own uploads
    // are still waiting. True to go ahead.
    bool confirmKioskLogout();
    // Closes the boxes left open for the person who is signed out.
    void closeResultBoxes();
    // Removes the raw download files and the signed-out user's saved copies.
    void forgetKioskUser(const QString &user);

    VLAppContext &m_context;
    QString m_dataFolder;
    std::unique_ptr<Ui::MainWindow> m_ui;
    QSqlQueryModel *m_users;
    RememberedSelections m_selections;
    WorkoutQueue *m_queue;
    CWorkoutTableModelDelegate *m_delegate = nullptr;
    QueueColumnSizer *m_columnSizer = nullptr;
    USBDeviceChangeNotifier *m_usbNotifier;
    UploadRunController *m_uploadRun = nullptr;
    UpdateCheckController *m_updateCheck = nullptr;
    // Kiosk mode only: the signed-in person, the idle timer and the one sign-in dialog.
    KioskSession *m_kiosk = nullptr;
    CKioskLoginDlg *m_loginDlg = nullptr;
    // The sign-in dialog is up; a further sign-out opens no second one.
    bool m_signingIn = false;
    QLabel *m_hintLabel = nullptr;
    QLabel *m_queuedCount = nullptr;
    // The user box's index of the account chosen last.
    int m_userIndex = 0;
    // The user box's current index as last handled; -1 right after a change of it opened the
    // accounts dialog, so that the pick which made that change does not open it again.
    int m_userBoxIndex = -1;
    // The accounts dialog is open; a change of the user box meanwhile opens no second one.
    bool m_editingAccounts = false;
    int m_forcedDestination = 0;
    // Whether the chosen account has a password, so that its workouts can be uploaded.
    bool m_chosenHasPassword = true;
    bool m_busy = false;
    // A save keeps the control rows disabled until its run ends.
    bool m_saving = false;
    bool m_initialised = false;
};
