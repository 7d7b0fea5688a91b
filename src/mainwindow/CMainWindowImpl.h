// The program's main window: the account, device and port boxes, the device operations and the
// workout queue.
#pragma once

#include "DeviceOperation.h"

#include <QItemSelection>
#include <QList>
#include <QMainWindow>

#include <memory>

class CLogbridgeWorkout;
class CWorkoutTableModel;
class CWorkoutTableModelDelegate;
class DevicePluginInterface;
class ProgressDlg;
class QDomDocument;
class QLabel;
class QSqlQueryModel;
class USBDeviceChangeNotifier;
class VLAppContext;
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
    int defaultDestination() const { return m_defaultDestination; }
    int forcedDestination() const { return m_forcedDestination; }

public slots:
    // Arguments of this start or of a later one, joined with "|".
    void handleMessage(const QString &message);

    void on_actionView_Files_triggered();
    void on_actionView_Online_Help_triggered();
    void on_actionCompatible_Devices_Files_triggered();
    void on_actionAbout_triggered();
    void on_btnLoginVL_clicked();
    void on_btnClear_clicked();
    void on_lblSelectAll_linkActivated(const QString &link);
    void on_lblSelectNone_linkActivated(const QString &link);

    void onUserChanged(int index);
    void onDeviceChanged(int index);
    void onPortsChanged(int index);
    void onActionRefreshPorts();

    void onActionDownload();
    void onActionDeviceConfig();
    void onActionDeviceClear();
    void onActionUpdateDevice();

    void onQueuedSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void OnQueuedDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool openOrCreateDatabase();
    void setUpForm();
    void setUpQueueView();
    void connectControls();
    void fillBoxes(int userIndex);
    void storeSelections(int userIndex = -1);
    void applyOptions();
    void updateControls();
    void refreshQueueView();
    void showQueuedCount();
    void setAllSelected(bool selected);

    // Disables the control rows and the menu bar while a device operation runs.
    void enterBusy();
    // Enables them again, refreshes the boxes and updates the controls.
    void leaveBusy();
    // The chosen device's plug-in and id; null, after the "No device" box, when none is chosen.
    DevicePluginInterface *chosenDevice(int *id);
    void runEraseOrUpdate(DeviceOperation::Kind kind);
    // Files downloaded workouts under the chosen account and appends them to the queue.
    void queueDownloaded(const QList<CLogbridgeWorkout *> &workouts, ProgressDlg *dialog);
    // The native path of a file in the data folder, which is created when it is missing.
    QString dataFilePath(const QString &name) const;

    VLAppContext &m_context;
    QString m_dataFolder;
    std::unique_ptr<Ui::MainWindow> m_ui;
    QSqlQueryModel *m_users;
    QList<QueueEntry *> m_queue;
    CWorkoutTableModel *m_model = nullptr;
    CWorkoutTableModelDelegate *m_delegate = nullptr;
    USBDeviceChangeNotifier *m_usbNotifier;
    // The version document of the last update check; handed to plug-ins, null until a check ran.
    std::unique_ptr<QDomDocument> m_versionDocument;
    QLabel *m_hintLabel = nullptr;
    QLabel *m_queuedCount = nullptr;
    int m_defaultDestination = 1;
    int m_forcedDestination = 0;
    QString m_defaultSport;
    bool m_busy = false;
    bool m_initialised = false;
};
