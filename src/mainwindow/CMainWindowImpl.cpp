/*
 * The main window opens or creates the application database, running the first-start set-up when
 * needed. It fills the user, device and port boxes from the database, the plug-ins and the
 * remembered selections. It drives device downloads, erases, updates and settings, drag-and-drop
 * imports and upload runs over a WorkoutQueue. m_busy marks a device operation or import and
 * m_saving a save started from the Save button; while either is set, the control rows stay
 * disabled and the window refuses to close. In kiosk mode a KioskSession tracks the signed-in
 * person. Its idle timer is held during operations, and logoutKioskUser clears the queue, the
 * accounts and local copies before the next sign-in.
 */
#include "CMainWindowImpl.h"

#include "ApplicationDatabase.h"
#include "CKioskLoginDlg.h"
#include "CKioskWatchdogDlg.h"
#include "COptionsDlg.h"
#include "CWorkoutTableModel.h"
#include "CWorkoutTableModelDelegate.h"
#include "CheckForUpdateRequest.h"
#include "DataFolder.h"
#include "DeviceCheckDialog.h"
#include "DevicePluginInterface.h"
#include "DroppedFileImport.h"
#include "FirstRunSetup.h"
#include "FirstRunWizardSetup.h"
#include "IBranding.h"
#include "KioskSession.h"
#include "MainWindowLog.h"
#include "ProgramIdentity.h"
#include "ProgramSettings.h"
#include "ProgressDlg.h"
#include "QueueColumnSizer.h"
#include "QueueEntry.h"
#include "QueueFolders.h"
#include "QueuePreview.h"
#include "SafeFolderName.h"
#include "SaveDestination.h"
#include "USBDeviceChangeNotifier.h"
#include "UpdateCheckController.h"
#include "UploadRunController.h"
#include "UsersDlg.h"
#include "VLAppContext.h"
#include "WorkoutMerge.h"
#include "WorkoutQueue.h"
#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QUrl>

#include <exception>

namespace {
// An override cursor for the length of a scope.
class WaitCursor
{
public:
    // The override cursor is a stack: each construction pushes one and its destruction pops
    // exactly that one, even when the scope ends early.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The widgets of a layout and of the layouts inside it.
void collectWidgets(QLayout *layout, QList<QWidget *> &widgets)
{
    // Recurses into nested layouts. Items that are neither a widget nor a layout, such as spacers,
    // are skipped.
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem *item = layout->itemAt(index);
        if (QWidget *widget = item->widget())
            widgets.append(widget);
        else if (QLayout *inner = item->layout())
            collectWidgets(inner, widgets);
    }
}

// Holds the kiosk idle timer for one device operation; released at the latest when it ends.
class KioskHold
{
public:
    // A null session, as on the desktop, turns hold and release into no-ops, so callers need no
    // kiosk check.
    explicit KioskHold(KioskSession *session)
        : m_session(session)
    {
        if (m_session)
            m_session->hold();
    }
    ~KioskHold() { release(); }
    KioskHold(const KioskHold &) = delete;
    KioskHold &operator=(const KioskHold &) = delete;
    // Restarts the timer before the operation's result is shown, so that a box left open does
    // not keep a walked-away session alive.
    void release()
    {
        // The pointer is cleared after the first release, so an explicit release followed by the
        // destructor releases only once.
        if (m_session)
            m_session->release();
        m_session = nullptr;
    }

private:
    KioskSession *m_session;
};

void openAddress(const QString &address)
{
    // An empty address does nothing, and a failure to open is only logged.
    if (!address.isEmpty() && !QDesktopServices::openUrl(QUrl(address)))
        qCWarning(lcMainWindow) << "Cannot open" << address;
}
} // namespace

CMainWindowImpl::CMainWindowImpl(QWidget *parent)
    : QMainWindow(parent)
    , m_context(*VLAppContext::instance())
    , m_dataFolder(DataFolder::path())
    , m_ui(std::make_unique<Ui::MainWindow>())
    , m_users(new QSqlQueryModel(this))
    , m_selections(m_context.database())
    , m_queue(new WorkoutQueue(this))
    , m_usbNotifier(new USBDeviceChangeNotifier(this))
{
    // On failure the constructor stops here with m_initialised still false. closeEvent then
    // accepts at once, and main exits without showing the window.
    if (!openOrCreateDatabase())
        return;

    m_context.createSplash();
    // setUpForm must come first: setupUi creates the table used by setUpQueueView, and
    // m_updateCheck and m_uploadRun are created there before connectControls and the mode set-up
    // use them.
    setUpForm();
    setUpQueueView();
    connectControls();

    showQueuedCount();
    m_context.showSplashMessage(tr("Loading Plugins..."));
    {
        WaitCursor wait;
        m_context.registerPlugins();
    }
    m_context.showSplashMessage(QString());

    // fillBoxes blocks these boxes' signals while refilling them and calls chooseUser and
    // onDeviceChanged itself. These connections therefore react only to changes the user makes.
    connect(m_ui->cbUser, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CMainWindowImpl::onUserChanged);
    connect(m_ui->cbUser, qOverload<int>(&QComboBox::activated), this,
            &CMainWindowImpl::onUserPicked);
    connect(m_ui->cbDevice, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CMainWindowImpl::onDeviceChanged);
    connect(m_ui->cbDevicePort, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CMainWindowImpl::onPortsChanged);

    // -1 takes the user from the remembered selections. Kiosk mode refills the boxes once m_kiosk
    // exists, so the kiosk box has no "Add/Edit..." item.
    fillBoxes(-1);
    applyOptions();
    if (m_context.isKiosk())
        enterKioskMode();
    else
        enterDesktopMode();
    connect(m_usbNotifier, &USBDeviceChangeNotifier::onUSBDeviceChange, this,
            &CMainWindowImpl::onActionRefreshPorts);
    refreshQueueView();
    m_initialised = true;
}

CMainWindowImpl::~CMainWindowImpl()
{
    // A run still going ends here, before the window it reports to goes.
    delete m_uploadRun;
}

bool CMainWindowImpl::openOrCreateDatabase()
{
    ApplicationDatabase &database = m_context.database();
    // A missing folder skips the open attempt and goes straight to the set-up.
    if (QDir(m_dataFolder).exists() && database.openDatabase(m_dataFolder))
        return true;
    // A file that is there but does not open is damaged: the user hears of it before the set-up
    // asks for the account again.
    const QString stored = QDir(m_dataFolder).filePath(ApplicationDatabase::fileName());
    if (QFileInfo::exists(stored)) {
        QMessageBox::warning(
            this, tr("Application database damaged"),
            tr("The application database \"%1\" could not be opened. It will be kept under "
               "another name and a new one created: the set-up that follows asks for your "
               "account and options again.")
                .arg(QDir::toNativeSeparators(stored)));
    }
    // The set-up's own result is not used: success is judged only by opening the database again
    // below. A cancelled wizard therefore leads to false.
    FirstRunWizardSetup::run(&m_context, this, [&](const QString &user, const QString &password) {
        return FirstRunSetup(database, m_dataFolder, this).run(user, password);
    });
    return QDir(m_dataFolder).exists() && database.openDatabase(m_dataFolder);
}

void CMainWindowImpl::setUpForm()
{
    m_ui->setupUi(this);
    if (IBranding *branding = m_context.branding()) {
        setWindowTitle(branding->title);
        setWindowIcon(QIcon(branding->icon));
        m_ui->lblBannerLeft->setPixmap(branding->bannerLeft);
        m_ui->lblBannerRight->setPixmap(branding->bannerRight);
        m_ui->lblBannerFill->setPixmap(branding->bannerFill);
    }
    // Where the user left the window last time; the form's size the first time.
    const QByteArray geometry = ProgramSettings::windowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);

    // The hint sits centred over the table's viewport through a grid layout. updateControls shows
    // it only while the queue is empty.
    m_hintLabel = new QLabel(
        tr("<p style='color:#1F247A'>Connect your device, select the device name above, and "
           "click the \"Download from<br/>Device\" or \"Open Files\" button. Or, drag device "
           "files here to bulk import them to<br/>Velantro Online or AXO+.</p>"),
        m_ui->tvQueued);
    m_hintLabel->setAlignment(Qt::AlignCenter);
    auto *hintLayout = new QGridLayout(m_ui->tvQueued->viewport());
    hintLayout->addWidget(m_hintLabel, 0, 0, Qt::AlignCenter);
    // Created here, before connectControls and enterKioskMode connect to it.
    m_uploadRun = new UploadRunController(m_dataFolder, *m_queue, this);
    connect(m_uploadRun, &UploadRunController::ridesSaved, this,
            [this](const QList<QPair<QString, QString>> &saved) {
                for (const auto &ride : saved)
                    m_context.database().rememberSavedRide(ride.first, ride.second);
            });
    connect(m_uploadRun, &UploadRunController::finished, this,
            &CMainWindowImpl::onUploadRunFinished);
    IBranding *branding = m_context.branding();
    // Without branding, the update check gets an empty address and title.
    m_updateCheck = new UpdateCheckController(branding ? branding->updateAddress : QString(),
                                              branding ? branding->title : QString(),
                                              m_context.devices(), this);
    connect(m_updateCheck->request(), &CheckForUpdateRequest::updateCheckDidComplete, this,
            &CMainWindowImpl::onUpdateCheckDidComplete);

    m_queuedCount = new QLabel(this);
    m_queuedCount->setObjectName(QStringLiteral("lblQueuedFiles"));
    statusBar()->addWidget(m_queuedCount);
    m_ui->actionConfigure_Device->setEnabled(false);
    m_ui->actionClear_Device->setEnabled(false);
}

void CMainWindowImpl::setUpQueueView()
{
    // The delegate is set before the model, so the first rows are already drawn by it.
    m_delegate = new CWorkoutTableModelDelegate(this);
    QTableView *view = m_ui->tvQueued;
    view->setItemDelegate(m_delegate);
    m_columnSizer = new QueueColumnSizer(view);
    view->verticalHeader()->hide();
    view->setModel(m_queue->model());
    connect(m_queue->model(), &QAbstractItemModel::dataChanged, this,
            &CMainWindowImpl::OnQueuedDataChanged);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMainWindowImpl::onQueuedSelectionChanged);
    connect(m_queue, &WorkoutQueue::changed, this, &CMainWindowImpl::refreshQueueView);
    new QueuePreview(this, view, *m_queue);
    ApplicationDatabase &database = m_context.database();
    // The queue asks the database whether a ride is already saved for a user. The lambda holds a
    // reference to the context's database.
    m_queue->setSavedRideCheck([&database](const QString &user, const QString &key) {
        return database.isRideSaved(user, key);
    });
}

void CMainWindowImpl::connectControls()
{
    connect(m_ui->actionConfigure_Device, &QAction::triggered, this,
            &CMainWindowImpl::onActionDeviceConfig);
    connect(m_ui->btnDeviceConfig, &QPushButton::clicked, this,
            &CMainWindowImpl::onActionDeviceConfig);
    connect(m_ui->actionClear_Device, &QAction::triggered, this,
            &CMainWindowImpl::onActionDeviceClear);
    connect(m_ui->btnDeviceClear, &QPushButton::clicked, this,
            &CMainWindowImpl::onActionDeviceClear);
    connect(m_ui->actionUpdateDevice, &QAction::triggered, this,
            &CMainWindowImpl::onActionUpdateDevice);
    connect(m_ui->actionEdit_Login_Accounts, &QAction::triggered, this,
            &CMainWindowImpl::onActionEditAccounts);
    connect(m_ui->actionRefresh_Ports, &QAction::triggered, this,
            &CMainWindowImpl::onActionRefreshPorts);
    connect(m_ui->btnDeviceDownload, &QPushButton::clicked, this,
            &CMainWindowImpl::onActionDownload);
    connect(m_ui->btnSave, &QPushButton::clicked, this,
            &CMainWindowImpl::onActionUploadSelectedWorkout);
    // A comment still being edited is committed before the rows leave the queue.
    connect(m_ui->btnSave, &QPushButton::pressed, this, [this] { m_ui->btnSave->setFocus(); });
    connect(m_ui->actionMerge, &QAction::triggered, this, &CMainWindowImpl::onActionMerge);
    connect(m_ui->action_Quit, &QAction::triggered, this, &QWidget::close);
    // Checks for updates directly through the controller, with no handler in this window.
    connect(m_ui->actionCheck_for_Updates, &QAction::triggered, m_updateCheck,
            &UpdateCheckController::check);
}

void CMainWindowImpl::enterKioskMode()
{
    m_ui->actionEdit_Login_Accounts->setVisible(false);
    m_ui->actionOptions->setVisible(false);
    // The saved files of earlier users are not for the next one to browse.
    m_ui->actionView_Files->setVisible(false);
    m_kiosk = new KioskSession(this);
    connect(m_kiosk, &KioskSession::idle, this, &CMainWindowImpl::onKioskWatchdogTimer);
    // The end of a run releases the idle-timer hold that startUploadRun took in kiosk mode.
    connect(m_uploadRun, &UploadRunController::ended, m_kiosk, &KioskSession::release);
    // The user box holds only the signed-in account, without "Add/Edit...".
    fillBoxes(0);
}

void CMainWindowImpl::enterDesktopMode()
{
    // Files left in the queued folder by an earlier start are sent at once. An empty entry list
    // means only what already waits there is uploaded.
    if (QueueFolders::hasQueuedFiles(m_dataFolder))
        startUploadRun({});
    m_ui->btnKioskFinished->hide();
}

void CMainWindowImpl::fillBoxes(int userIndex)
{
    const RememberedSelections::Indexes stored = m_selections.indexes();
    // A negative index takes the remembered user, or the current item when none was remembered; at
    // least 0.
    if (userIndex < 0)
        userIndex = stored.user.value_or(qMax(0, m_ui->cbUser->currentIndex()));
    const int deviceIndex = stored.device.value_or(qMax(0, m_ui->cbDevice->currentIndex()));

    if (m_context.database().getUsers(m_users)) {
        // Fetches every row, so that rowCount covers all accounts and not only the first batch the
        // model loaded.
        while (m_users->canFetchMore())
            m_users->fetchMore();
        QStringList names;
        for (int row = 0; row < m_users->rowCount(); ++row)
            names.append(m_users->record(row).value(QStringLiteral("username")).toString());
        const QSignalBlocker blocker(m_ui->cbUser);
        m_ui->cbUser->clear();
        m_ui->cbUser->addItems(names);
        // With no account, or a stored index past the last one, "Add/Edit..." is current and
        // no account is chosen until the user picks or adds one.
        if (!m_kiosk)
            m_ui->cbUser->addItem(tr("Add/Edit..."));
        // The stored index is clamped into the box. For example, with two accounts plus
        // "Add/Edit..." (three items), a stored 5 becomes 2, which is "Add/Edit...", and
        // chooseUser then clears the current user.
        m_ui->cbUser->setCurrentIndex(qBound(0, userIndex, m_ui->cbUser->count() - 1));
        m_userBoxIndex = m_ui->cbUser->currentIndex();
        m_delegate->setUserNames(names);
    }
    // When getUsers fails, the box keeps its old items and only the choice is redone from them.
    chooseUser(m_ui->cbUser->currentIndex());
    updateControls();

    {
        const QSignalBlocker blocker(m_ui->cbDevice);
        m_ui->cbDevice->clear();
        // The device list ends at the first index with no entry. Each item keeps its id as data,
        // so sorting by display name below does not lose it.
        for (int index = 0; const DeviceEntry *entry = m_context.deviceAt(index); ++index)
            m_ui->cbDevice->addItem(entry->plugin->displayName(entry->id), entry->id);
        m_ui->cbDevice->model()->sort(0);
        // The remembered device index applies to the sorted order and is clamped the same way as
        // the user index.
        m_ui->cbDevice->setCurrentIndex(qBound(0, deviceIndex, m_ui->cbDevice->count() - 1));
        // Called directly because the box's signals are blocked.
        onDeviceChanged(m_ui->cbDevice->currentIndex());
    }
}

void CMainWindowImpl::onUserChanged(int index)
{
    // The item is told by its place, so that an account that happens to be called
    // "Add/Edit..." is still an account.
    if (index >= 0 && index == addEditIndex()) {
        editAccounts(true);
        m_userBoxIndex = -1;
        return;
    }
    chooseUser(index);
    m_userBoxIndex = index;
    updateControls();
}

// activated fires even when the current item is picked again, which currentIndexChanged does not.
// With no accounts, "Add/Edit..." is item 0 and already current; picking it sends only
// activated(0), m_userBoxIndex is 0, and the editor opens here.
void CMainWindowImpl::onUserPicked(int index)
{
    const bool unchanged = index == m_userBoxIndex;
    m_userBoxIndex = m_ui->cbUser->currentIndex();
    if (unchanged && index >= 0 && index == addEditIndex())
        editAccounts(true);
}

void CMainWindowImpl::chooseUser(int index)
{
    // No account chosen: user id 0. The password flag stays true so that applyOptions does not
    // force Disk. m_userIndex keeps the last real account for editAccounts.
    if (index < 0 || index >= addEditIndex() || index >= m_users->rowCount()) {
        m_context.setCurrentUserId(0);
        m_chosenHasPassword = true;
        applyOptions();
        return;
    }
    WaitCursor wait;
    const QSqlRecord account = m_users->record(index);
    m_context.setCurrentUserId(account.value(QStringLiteral("userid")).toInt());
    m_chosenHasPassword = !account.value(QStringLiteral("password")).toString().isEmpty();
    m_userIndex = index;
    applyOptions();
}

int CMainWindowImpl::addEditIndex() const
{
    // The kiosk's user box holds the signed-in account only; its index lies past the end.
    return m_kiosk ? m_ui->cbUser->count() : m_ui->cbUser->count() - 1;
}

QString CMainWindowImpl::chosenAccount() const
{
    const int index = m_ui->cbUser->currentIndex();
    // Empty when "Add/Edit..." or nothing is current. The same bounds as chooseUser keep the two
    // in step.
    if (index < 0 || index >= addEditIndex() || index >= m_users->rowCount())
        return QString();
    return m_ui->cbUser->currentText();
}

QString CMainWindowImpl::requireAccount()
{
    const QString account = chosenAccount();
    if (account.isEmpty())
        QMessageBox::warning(this, tr("No account"),
                             tr("Please choose an account from the dropdown on the toolbar, or "
                                "add one with \"Add/Edit...\"."));
    return account;
}

void CMainWindowImpl::onActionEditAccounts()
{
    editAccounts(false);
}

void CMainWindowImpl::editAccounts(bool fromUserBox)
{
    // Refuses a second editor while one is open or while a device operation runs.
    if (m_editingAccounts || m_busy)
        return;
    m_editingAccounts = true;
    const int before = m_ui->cbUser->count();
    {
        // The dialog is declared after the model, so it is destroyed first and never outlives the
        // model it shows.
        std::unique_ptr<QSqlTableModel> model(m_context.database().createUsersTableModel());
        UsersDlg dialog(model.get(), qMax(0, m_userIndex), this);
        dialog.setDataFolder(m_dataFolder);
        dialog.exec();
    }
    fillBoxes(m_userIndex);
    const int after = m_ui->cbUser->count();
    // A changed number of accounts means one was added (it is the last) or deleted.
    int index = fromUserBox ? 0 : m_userIndex;
    // The count before includes "Add/Edit...", so after - 2 is the last account. For example,
    // three accounts plus the item make 4; after an addition there are 5, and index 3 is the new
    // account. After a deletion there are 3, and index 1 is the last one left. With no accounts
    // left, -1 is clamped to 0, which is "Add/Edit...".
    if (after != before)
        index = after - 2;
    {
        const QSignalBlocker blocker(m_ui->cbUser);
        m_ui->cbUser->setCurrentIndex(qBound(0, index, addEditIndex()));
    }
    m_userBoxIndex = m_ui->cbUser->currentIndex();
    chooseUser(m_ui->cbUser->currentIndex());
    storeSelections();
    m_editingAccounts = false;
    updateControls();
}

// Connected by name through setupUi, like the other on_ slots.
void CMainWindowImpl::on_actionOptions_triggered()
{
    COptionsDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        applyOptions();
}

void CMainWindowImpl::onDeviceChanged(int)
{
    {
        WaitCursor wait;
        const QSignalBlocker blocker(m_ui->cbDevicePort);
        m_ui->cbDevicePort->clear();
        int id = 0;
        const QString device = m_ui->cbDevice->currentText();
        DevicePluginInterface *plugin = m_context.findDevice(device, &id);
        // With no matching plug-in, the port box stays empty and gets the placeholder below.
        if (plugin) {
            m_ui->cbDevicePort->addItems(plugin->ports(id));
            // The remembered port for this device name is restored only if the plug-in still
            // offers it, matched exactly and with case.
            if (const std::optional<QString> port = m_selections.port(device)) {
                const int stored =
                    m_ui->cbDevicePort->findText(*port, Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (stored >= 0)
                    m_ui->cbDevicePort->setCurrentIndex(stored);
            }
            m_ui->lblDevicePort->setText(plugin->portLabel(id));
            m_ui->btnDeviceDownload->setText(plugin->downloadLabel(id));
        }
        const bool hasPorts = m_ui->cbDevicePort->count() > 0;
        m_ui->cbDevicePort->setEnabled(hasPorts);
        // An empty port list disables the box and shows "Click to Refresh". Disabled means no port
        // for updateControls and storeSelections.
        if (!hasPorts)
            m_ui->cbDevicePort->addItem(tr("Click to Refresh"));
        if (m_ui->cbDevicePort->currentIndex() < 0)
            m_ui->cbDevicePort->setCurrentIndex(0);
        // Selections are stored only for a known device, so a missing plug-in does not overwrite
        // what was remembered.
        if (plugin)
            storeSelections();
        // The context gets the id kept in the item's data, not the index, which changes with
        // sorting.
        m_context.setCurrentDeviceId(m_ui->cbDevice->currentData().toInt());
    }
    updateControls();
}

void CMainWindowImpl::onPortsChanged(int)
{
    storeSelections();
    updateControls();
}

void CMainWindowImpl::onActionRefreshPorts()
{
    // A device that comes or goes during an operation (a watch that mounts its drive, say) is
    // picked up when the operation ends and the boxes are refilled anyway.
    if (m_busy)
        return;
    onDeviceChanged(m_ui->cbDevice->currentIndex());
}

void CMainWindowImpl::storeSelections(int userIndex)
{
    // "Click to Refresh" is no port: an unplugged device keeps the port it was last used on.
    const QString port =
        m_ui->cbDevicePort->isEnabled() ? m_ui->cbDevicePort->currentText() : QString();
    // A negative userIndex stores the current item.
    m_selections.store(userIndex >= 0 ? userIndex : m_ui->cbUser->currentIndex(),
                       m_ui->cbDevice->currentIndex(), m_ui->cbDevice->currentText(), port);
}

void CMainWindowImpl::handleMessage(const QString &message)
{
    const QStringList arguments = message.split(QLatin1Char('|'));
    // Whole arguments are compared, so "-AXO4" does not match "-AXO". If both are given, the first
    // test wins and Axo3 is used. A message without these leaves the destination and defaults
    // untouched.
    if (arguments.contains(QStringLiteral("-AXO")) || arguments.contains(QStringLiteral("/AXO")))
        m_forcedDestination = SaveDestination::Axo3;
    else if (arguments.contains(QStringLiteral("-AXO4")) ||
             arguments.contains(QStringLiteral("/AXO4")))
        m_forcedDestination = SaveDestination::Axo4;
    else
        return;
    applyOptions();
}

void CMainWindowImpl::applyOptions()
{
    // A kiosk always defaults to Web. On the desktop a forced destination, when not 0, takes the
    // place of the stored setting.
    int destination = SaveDestination::Web;
    if (!m_context.isKiosk())
        destination = m_forcedDestination != 0 ? m_forcedDestination : ProgramSettings::saveTo();
    // An account without a password can never log in: its workouts would wait in the queue
    // for ever, so they go to Disk unless the user picks otherwise.
    if (destination == SaveDestination::Web && !m_chosenHasPassword)
        destination = SaveDestination::Disk;
    m_queue->setDefaults(destination, ProgramSettings::defaultSport());
}

int CMainWindowImpl::defaultDestination() const
{
    return m_queue->defaultDestination();
}

bool CMainWindowImpl::isUploading() const
{
    return m_uploadRun && m_uploadRun->isRunning();
}

void CMainWindowImpl::updateControls()
{
    // The hint's visibility is updated even while busy. The other controls are left alone then,
    // because setControlRowsEnabled has disabled them.
    m_hintLabel->setVisible(m_queue->isEmpty());
    if (m_busy || m_saving)
        return;
    int id = 0;
    DevicePluginInterface *plugin = m_context.findDevice(m_ui->cbDevice->currentText(), &id);
    const bool portOn = m_ui->cbDevicePort->isEnabled();
    const int selected = m_queue->checkedCount();

    const bool uploading = isUploading();
    // Save and Clear need at least one ticked row and no upload running. Merge needs two or more.
    m_ui->btnSave->setEnabled(selected >= 1 && !uploading);
    m_ui->btnClear->setEnabled(selected >= 1 && !uploading);
    m_ui->btnDeviceConfig->setEnabled(plugin && plugin->canConfigure(id) && portOn);
    m_ui->btnDeviceClear->setEnabled(plugin && plugin->canErase(id) && portOn);
    m_ui->btnDeviceDownload->setEnabled(portOn);
    m_ui->actionUpdateDevice->setEnabled(plugin && plugin->canUpdate(id) && portOn);
    m_ui->actionUpload_Queued_Files->setEnabled(queuedCount() > 0);
    m_ui->actionMerge->setEnabled(selected >= 2);
}

void CMainWindowImpl::showQueuedCount()
{
    const int count = queuedCount();
    // With nothing queued, the status text is empty rather than showing zero.
    m_queuedCount->setText(count > 0 ? tr("Queued files: %1").arg(count) : QString());
}

void CMainWindowImpl::refreshQueueView()
{
    m_ui->tvQueued->verticalHeader()->hide();
    // Column widths are recomputed after every change to the queue.
    m_columnSizer->sizeColumns();
    updateControls();
}

void CMainWindowImpl::on_lblSelectAll_linkActivated(const QString &)
{
    m_queue->setAllChecked(true);
}

void CMainWindowImpl::on_lblSelectNone_linkActivated(const QString &)
{
    m_queue->setAllChecked(false);
}

void CMainWindowImpl::on_btnClear_clicked()
{
    if (m_queue->isEmpty())
        return;
    // Yes is the default button.
    if (QMessageBox::question(this, tr("Confirm"), tr("Clear selected workouts from list?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) != QMessageBox::Yes)
        return;
    m_queue->removeChecked();
}

void CMainWindowImpl::onQueuedSelectionChanged(const QItemSelection &, const QItemSelection &)
{
    updateControls();
}

void CMainWindowImpl::OnQueuedDataChanged(const QModelIndex &, const QModelIndex &)
{
    updateControls();
}

void CMainWindowImpl::setControlRowsEnabled(bool enabled)
{
    QList<QWidget *> widgets;
    // The three toolbar rows and the menu bar are switched. The queue table is not among them.
    for (QLayout *row : {m_ui->horizontalLayoutTopControls, m_ui->horizontalLayoutMiddleControls,
                         m_ui->horizontalLayoutBottomControls})
        collectWidgets(row, widgets);
    widgets.append(m_ui->menubar);
    for (QWidget *widget : qAsConst(widgets))
        widget->setEnabled(enabled);
}

void CMainWindowImpl::enterBusy()
{
    m_busy = true;
    // Holds the update check and the upload run for the length of the operation. leaveBusy
    // releases them in reverse order.
    m_updateCheck->hold();
    m_uploadRun->hold();
    setControlRowsEnabled(false);
}

void CMainWindowImpl::leaveBusy()
{
    // m_busy is cleared before restoreControls, which returns early while it is still set.
    m_busy = false;
    restoreControls();
    m_uploadRun->release();
    m_updateCheck->release();
}

void CMainWindowImpl::restoreControls()
{
    if (m_busy || m_saving)
        return;
    setControlRowsEnabled(true);
    // The boxes are refilled because devices may have come or gone during the operation, while
    // port refreshes were ignored.
    fillBoxes(m_ui->cbUser->currentIndex());
    updateControls();
    showQueuedCount();
}

DevicePluginInterface *CMainWindowImpl::chosenDevice(int *id)
{
    DevicePluginInterface *plugin = m_context.findDevice(m_ui->cbDevice->currentText(), id);
    if (!plugin)
        QMessageBox::warning(this, tr("No device"),
                             tr("Please choose a device from the dropdown on the toolbar."));
    return plugin;
}

QString CMainWindowImpl::dataFilePath(const QString &name) const
{
    QDir folder(m_dataFolder);
    // Creates the data folder first, so a plug-in can write the file there. The path is returned
    // with native separators.
    folder.mkpath(QStringLiteral("."));
    return QDir::toNativeSeparators(folder.absoluteFilePath(name));
}

void CMainWindowImpl::onActionDownload()
{
    if (m_busy)
        return;
    int id = 0;
    DevicePluginInterface *plugin = chosenDevice(&id);
    if (!plugin)
        return;
    const QString account = requireAccount();
    if (account.isEmpty())
        return;
    // The idle timer is held before the plug-in starts. The session number lets the end of this
    // method tell whether a sign-out happened in between.
    KioskHold kioskHold(m_kiosk);
    const int session = m_kiosk ? m_kiosk->session() : 0;
    enterBusy();
    m_queuedCount->clear();

    const QString name = plugin->displayName(id);
    const QString port = m_ui->cbDevicePort->currentText();
    const QString rawFile = dataFilePath(QStringLiteral("logbridge.raw"));
    QSqlDatabase db = m_context.database().database();
    QList<CLogbridgeWorkout *> workouts;
    QString message;
    DeviceOperation operation(DeviceOperation::Download, this, name);
    // The plug-in gets the version document from the last update check before it runs.
    plugin->versionDocument = m_updateCheck->versionDocument();
    const DeviceOperation::Outcome outcome = operation.run(port, [&](ProgressDlg *dialog) {
        return plugin->download(id, port, rawFile, db, workouts, dialog,
                                &ProgressDlg::reportProgress, &ProgressDlg::isCancelled, message);
    });
    // Null pointers a plug-in put in the list are dropped before the list is counted or queued.
    workouts.removeAll(nullptr);

    if (outcome == DeviceOperation::Succeeded) {
        if (workouts.isEmpty()) {
            ProgressDlg::reportProgress(operation.dialog(), tr("No workouts found."), 100);
            operation.hideDialog();
            // The hold is released after the progress dialog goes but before the message box
            // opens, so an unanswered box still lets the idle timer run.
            kioskHold.release();
            QMessageBox::warning(this, name, tr("      No workouts found.                      "));
        } else {
            const int skipped = queueDownloaded(workouts, operation.dialog(), account);
            operation.hideDialog();
            kioskHold.release();
            reportSkipped(skipped);
        }
        // A sign-out while the first box was open ends what this download tells.
        if (!message.isEmpty() && (!m_kiosk || m_kiosk->session() == session))
            QMessageBox::warning(this, name, message);
    } else {
        // A failed download leaves the queue as it was, also when the plug-in handed out
        // workouts before it failed.
        qDeleteAll(workouts);
        operation.hideDialog();
        kioskHold.release();
        operation.reportFailure(outcome);
    }
    // The kiosk hold was already released on each path, so its destructor does nothing more.
    leaveBusy();
}

int CMainWindowImpl::queueDownloaded(const QList<CLogbridgeWorkout *> &workouts,
                                     ProgressDlg *dialog, const QString &user)
{
    const QString savingText = tr("Saving parsed results...");
    ProgressDlg::reportProgress(dialog, savingText, 0);
    const int skipped = m_queue->adopt(
        workouts, user, WorkoutQueue::Origin::Download, [dialog, &savingText](int done, int count) {
            // Progress as a percentage: 3 of 12 workouts done shows 25.
            ProgressDlg::reportProgress(dialog, savingText, double(done) / count * 100);
        });

    // Newest first; the indicator is set quietly so that the sort below runs exactly once.
    QHeaderView *header = m_ui->tvQueued->horizontalHeader();
    {
        const QSignalBlocker blocker(header);
        header->setSortIndicator(CWorkoutTableModel::ColumnTime, Qt::DescendingOrder);
    }
    m_queue->sortNewestFirst();
    // The number of workouts adopt turned away as already queued.
    return skipped;
}

void CMainWindowImpl::reportSkipped(int skipped)
{
    // Nothing is shown when none were skipped.
    if (skipped <= 0)
        return;
    QMessageBox::information(
        this, tr("Already in the queue"),
        skipped == 1 ? tr("1 ride was already in the queue and was skipped.")
                     : tr("%1 rides were already in the queue and were skipped.").arg(skipped));
}

void CMainWindowImpl::onActionDeviceClear()
{
    runEraseOrUpdate(DeviceOperation::Erase);
}

void CMainWindowImpl::onActionUpdateDevice()
{
    runEraseOrUpdate(DeviceOperation::Update);
}

void CMainWindowImpl::runEraseOrUpdate(DeviceOperation::Kind kind)
{
    if (m_busy)
        return;
    int id = 0;
    DevicePluginInterface *plugin = chosenDevice(&id);
    if (!plugin)
        return;
    const bool erase = kind == DeviceOperation::Erase;
    // The hold covers the question too, so the idle timer cannot fire while the box waits.
    // Answering No returns, and the destructor releases the hold.
    KioskHold kioskHold(m_kiosk);
    // Every update asks the Yes/No question. An erase asks it only when the plug-in's confirmErase
    // returns true; otherwise the erase starts at once.
    if (!erase || plugin->confirmErase(id)) {
        const QString question = erase ? tr("Erase %1 ?") : tr("Update %1 ?");
        if (QMessageBox::question(this, tr("Confirm"), question.arg(m_ui->cbDevice->currentText()),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
            return;
    }
    enterBusy();
    m_queuedCount->clear();

    const QString port = m_ui->cbDevicePort->currentText();
    plugin->versionDocument = m_updateCheck->versionDocument();
    DeviceOperation operation(kind, this, plugin->displayName(id));
    const DeviceOperation::Outcome outcome = operation.run(port, [&](ProgressDlg *dialog) {
        if (erase)
            return plugin->erase(id, port, dialog, &ProgressDlg::reportProgress,
                                 &ProgressDlg::isCancelled);
        return plugin->update(id, port, dialog, &ProgressDlg::reportProgress,
                              &ProgressDlg::isCancelled);
    });
    operation.hideDialog();
    kioskHold.release();
    operation.reportFailure(outcome);
    leaveBusy();
}

void CMainWindowImpl::onActionDeviceConfig()
{
    if (m_busy)
        return;
    // The device's own settings dialog belongs to the person who opened it.
    KioskHold kioskHold(m_kiosk);
    enterBusy();
    int id = 0;
    const QString device = m_ui->cbDevice->currentText();
    // An unknown device gets no warning here. The method only enters and leaves the busy state.
    if (DevicePluginInterface *plugin = m_context.findDevice(device, &id)) {
        plugin->versionDocument = m_updateCheck->versionDocument();
        QSqlDatabase db = m_context.database().database();
        const QString rawConfigFile = dataFilePath(QStringLiteral("logbridge_config.raw"));
        // The plug-in's settings dialog is its own; its result tells the window nothing. What
        // it throws would otherwise end the program.
        try {
            plugin->configure(id, m_ui->cbDevicePort->currentText(), rawConfigFile, db, this);
        } catch (const std::exception &error) {
            qCWarning(lcMainWindow) << device << "settings threw:" << error.what();
            QMessageBox::warning(
                this, tr("Settings error %1").arg(device),
                tr("An error occurred while changing the settings of the %1.").arg(device));
        } catch (...) {
            qCWarning(lcMainWindow) << device << "settings threw an unknown exception";
            QMessageBox::warning(
                this, tr("Settings error %1").arg(device),
                tr("An error occurred while changing the settings of the %1.").arg(device));
        }
    }
    leaveBusy();
}

void CMainWindowImpl::on_actionView_Files_triggered()
{
    const QString folder = QDir(m_dataFolder).absolutePath();
    // The folder is created first so there is something to open.
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qCWarning(lcMainWindow) << "Cannot open" << folder;
}

void CMainWindowImpl::on_actionView_Online_Help_triggered()
{
    if (IBranding *branding = m_context.branding())
        openAddress(branding->helpAddress);
}

void CMainWindowImpl::on_actionCheck_Devices_triggered()
{
    DeviceCheckDialog(DoctorInputs::current(), this).exec();
}

void CMainWindowImpl::on_actionCompatible_Devices_Files_triggered()
{
    if (IBranding *branding = m_context.branding())
        openAddress(branding->devicesAddress);
}

void CMainWindowImpl::on_btnLoginVL_clicked()
{
    if (IBranding *branding = m_context.branding())
        openAddress(branding->webSiteAddress);
}

void CMainWindowImpl::on_actionAbout_triggered()
{
    IBranding *branding = m_context.branding();
    const QString title = branding ? branding->title : QString();
    const QString help = branding ? branding->helpAddress : QString();
    const QString site = branding ? branding->webSiteAddress : QString();
    const QString text = QStringLiteral("<h3>%1</h3>Build %2<p>")
                             .arg(title.toHtmlEscaped(), ProgramIdentity::version()) +
                         tr("Copyright %1 Corvexa, LLC.")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy"))) +
                         QStringLiteral("<hr><a href=\"%1\">%2</a><br><a href=\"%3\">%4</a>")
                             .arg(help.toHtmlEscaped(), tr("Online Help..."), site.toHtmlEscaped(),
                                  site.toHtmlEscaped());
    QMessageBox::about(this, tr("About %1").arg(title), text);
}

void CMainWindowImpl::closeEvent(QCloseEvent *event)
{
    // A window that never finished setting up closes at once, with nothing to save.
    if (!m_initialised) {
        event->accept();
        return;
    }
    // A plug-in or a save is still at work on this window's behalf.
    if (m_busy || m_saving) {
        event->ignore();
        return;
    }
    // A kiosk's window stays; closing it signs the person out.
    if (m_kiosk) {
        event->ignore();
        logoutKioskUser(true);
        return;
    }
    // An empty queue closes without asking.
    if (!m_queue->isEmpty() &&
        QMessageBox::question(this, tr("Confirm"), tr("Close without saving workouts?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // Selections and geometry are stored only when a desktop close is accepted.
    storeSelections();
    ProgramSettings::setWindowGeometry(saveGeometry());
    event->accept();
}

bool CMainWindowImpl::confirmSave()
{
    // With confirmation turned off, the save goes ahead without a box.
    if (!ProgramSettings::confirmFileUpload())
        return true;
    QMessageBox box(QMessageBox::Question, tr("Confirm"),
                    tr("Save the selected files?\n\nWarning: Bulk uploading of workouts will not "
                       "overwrite\nexisting workouts and duplicates may be created.\n"),
                    QMessageBox::Yes | QMessageBox::No, this);
    // The check box is owned by the message box.
    auto *dontAsk = new QCheckBox(tr("Don't show this dialog again"), &box);
    box.setCheckBox(dontAsk);
    box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (box.exec() != QMessageBox::Yes)
        return false;
    // Stored only after Yes: ticking "Don't show" turns confirmation off, and leaving it unticked
    // keeps it on.
    ProgramSettings::setConfirmFileUpload(!dontAsk->isChecked());
    return true;
}

void CMainWindowImpl::onActionUploadSelectedWorkout()
{
    if (m_busy || m_saving || isUploading() || !confirmSave())
        return;
    // m_saving is set before anything else, so updateControls and restoreControls leave the
    // controls alone until onUploadRunFinished.
    m_saving = true;
    setControlRowsEnabled(false);
    m_queuedCount->clear();

    QList<QueueEntry *> entries;
    bool queuedReady = false;
    {
        WaitCursor wait;
        // The queued folder must exist before rows are taken, so nothing leaves the queue when the
        // folder cannot be made.
        queuedReady = QueueFolders::makeFolder(m_dataFolder, QueueFolders::queuedName());
        if (queuedReady)
            entries = m_queue->takeChecked();
    }
    if (!queuedReady) {
        // Nothing left the queue; the window comes back as it was.
        m_saving = false;
        restoreControls();
        QMessageBox::warning(this, tr("Save error"),
                             tr("The folder \"%1\" cannot be created. Nothing was saved.")
                                 .arg(QDir::toNativeSeparators(
                                     QDir(m_dataFolder).filePath(QueueFolders::queuedName()))));
        return;
    }
    // With no ticked rows there is nothing to send, and the window is restored at once.
    if (entries.isEmpty()) {
        m_saving = false;
        restoreControls();
        return;
    }
    startUploadRun(entries);
}

void CMainWindowImpl::on_actionUpload_Queued_Files_triggered()
{
    if (m_busy || isUploading())
        return;
    startUploadRun({});
}

void CMainWindowImpl::startUploadRun(const QList<QueueEntry *> &entries)
{
    Q_ASSERT(!isUploading());
    IBranding *branding = m_context.branding();
    // The idle timer waits for the run's end (UploadRunController::ended releases it).
    if (m_kiosk)
        m_kiosk->hold();
    // The kiosk user is empty on the desktop.
    m_uploadRun->start(entries, branding ? branding->webServiceHost : QString(),
                       m_kiosk ? m_kiosk->user() : QString());
    updateControls();
}

void CMainWindowImpl::onUploadRunFinished()
{
    // m_saving is cleared before restoreControls, which does nothing while it is set.
    m_saving = false;
    refreshQueueView();
    restoreControls();
}

void CMainWindowImpl::onActionMerge()
{
    const QList<QueueEntry *> parts = WorkoutMerge::checkedParts(m_queue->entries());
    // Fewer than two ticked parts means nothing to merge.
    if (parts.size() < 2)
        return;
    const QString account = requireAccount();
    if (account.isEmpty())
        return;
    std::unique_ptr<CLogbridgeWorkout> merged =
        WorkoutMerge::merge(WorkoutMerge::documents(parts), m_queue->defaultDestination());
    // A failed merge leaves the queue unchanged.
    if (!merged)
        return;
    // The parts stay in the queue unticked, so that saving now sends the ride only once.
    m_queue->setChecked(parts, false);
    // release hands the merged workout to the new QueueEntry, which is queued under the chosen
    // account.
    m_queue->append({new QueueEntry(merged.release(), account)});
}

void CMainWindowImpl::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts only while idle, and only when some device plug-in claims at least one of the
    // dropped files.
    if (!m_busy &&
        !DroppedFileImport(m_context.devices()).claimedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainWindowImpl::dropEvent(QDropEvent *event)
{
    const DroppedFileImport import(m_context.devices());
    const QStringList files = import.claimedFiles(event->mimeData());
    if (m_busy || files.isEmpty()) {
        event->ignore();
        return;
    }
    const QString account = requireAccount();
    if (account.isEmpty()) {
        event->ignore();
        return;
    }
    // The drop is accepted before the import runs. The busy state is left before the kiosk hold is
    // released and before any box reports failures or skips.
    event->acceptProposedAction();
    enterBusy();
    KioskHold kioskHold(m_kiosk);
    const DroppedFileImport::Outcome outcome = import.importFiles(files, this);
    const int skipped = m_queue->adopt(outcome.workouts, account, WorkoutQueue::Origin::File);
    leaveBusy();
    kioskHold.release();
    DroppedFileImport::reportFailures(outcome.failures, files.size(), this);
    reportSkipped(skipped);
}

int CMainWindowImpl::queuedCount() const
{
    // On the desktop every queued file counts. In a kiosk, only the signed-in person's files
    // count, and none when nobody is signed in.
    if (!m_kiosk)
        return QueueFolders::queuedFileCount(m_dataFolder);
    if (!m_kiosk->isSignedIn())
        return 0;
    return QueueFolders::queuedFileCount(m_dataFolder, m_kiosk->user());
}

void CMainWindowImpl::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window system's own show events (after a minimise, say) would offer again.
    if (m_initialised && !event->spontaneous())
        m_updateCheck->checkSilently();
}

void CMainWindowImpl::onUpdateCheckDidComplete(QStringList newVersion, QString url, bool silent,
                                               QDomDocument *versionInfo)
{
    // The controller decides what to show from the result and from whether the check was silent.
    m_updateCheck->complete(newVersion, url, silent, versionInfo);
}

void CMainWindowImpl::on_btnKioskFinished_clicked()
{
    logoutKioskUser(true);
}

void CMainWindowImpl::logoutKioskUser(bool confirm)
{
    // m_signingIn stops the button, a close and the watchdog from starting a second sign-out while
    // one is in progress.
    if (!m_kiosk || m_signingIn)
        return;
    // Without confirmation, as from the watchdog, the person is signed out even with workouts
    // still queued.
    if (confirm && m_kiosk->isSignedIn() && !confirmKioskLogout())
        return;
    m_signingIn = true;
    const QString user = m_kiosk->user();
    m_kiosk->signOut();
    // Message boxes still open from the last person's operations are closed before their data
    // goes.
    closeResultBoxes();
    // Ticking every row and removing the ticked ones empties the queue.
    m_queue->setAllChecked(true);
    m_queue->removeChecked();
    m_context.database().deleteAllUsers();
    forgetKioskUser(user);
    fillBoxes(0);
    showQueuedCount();
    m_ui->centralwidget->setEnabled(false);

    // The login dialog is created once and reused for each later sign-in.
    if (!m_loginDlg) {
        IBranding *branding = m_context.branding();
        m_loginDlg = new CKioskLoginDlg(branding ? branding->webServiceHost : QString(),
                                        branding ? branding->signUpAddress : QString(), this);
        m_loginDlg->setSizeGripEnabled(false);
    }
    m_loginDlg->exec();
    // The dialog's result is not checked: the name and password it holds are used however it
    // closed.
    const QString signedIn = m_loginDlg->username();
    if (!m_context.database().setUser(signedIn, m_loginDlg->password())) {
        qCWarning(lcMainWindow) << "Cannot store the kiosk account:"
                                << m_context.database().errorString();
        QMessageBox::warning(this, tr("Login"),
                             tr("The account %1 could not be stored, so workouts cannot be saved "
                                "for it. Please tell the staff.")
                                 .arg(signedIn));
    }
    m_kiosk->signIn(signedIn);
    fillBoxes(0);
    m_ui->centralwidget->setEnabled(true);
    m_signingIn = false;
    updateControls();
    showQueuedCount();
    // What this person could not upload on an earlier visit is sent now.
    if (queuedCount() > 0 && !m_busy && !isUploading())
        startUploadRun({});
}

bool CMainWindowImpl::confirmKioskLogout()
{
    const int waiting = queuedCount();
    // %n takes the plural form for the count, as in "3 workouts could not be uploaded yet".
    const QString waitingText =
        waiting > 0 ? tr("%n workouts could not be uploaded yet; they will be sent the next time "
                         "you sign in here.",
                         nullptr, waiting)
                    : QString();
    // With an empty queue there is nothing to lose: files still waiting are only mentioned, and
    // the sign-out always goes ahead.
    if (m_queue->isEmpty()) {
        if (waiting > 0)
            QMessageBox::information(this, windowTitle(), waitingText);
        return true;
    }
    QString question = tr("Logout without saving workouts?");
    if (waiting > 0)
        question += QStringLiteral("\n\n") + waitingText;
    return QMessageBox::question(this, tr("Confirm"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CMainWindowImpl::onKioskWatchdogTimer()
{
    // No warning while nobody is signed in, while an operation holds the timer, or during a
    // sign-out or sign-in.
    if (!m_kiosk || !m_kiosk->isSignedIn() || m_kiosk->isHeld() || m_signingIn)
        return;
    // The timer stops while the dialog is open, so it cannot fire again on top of it.
    m_kiosk->stopIdleTimer();
    const int session = m_kiosk->session();
    CKioskWatchdogDlg dialog(this);
    // The session comparison stops a sign-out if someone else signed out and in while the dialog
    // was open.
    if (dialog.exec() == QDialog::Accepted && m_kiosk->session() == session)
        logoutKioskUser(false);
    m_kiosk->restartIdleTimer();
}

void CMainWindowImpl::closeResultBoxes()
{
    const QList<QMessageBox *> boxes = findChildren<QMessageBox *>();
    for (QMessageBox *box : boxes) {
        // done ends the box's own event loop, so the method that opened it goes on past its exec.
        if (box->isVisible())
            box->done(QDialog::Rejected);
    }
}

void CMainWindowImpl::forgetKioskUser(const QString &user)
{
    // Saves at a kiosk go to the web service; what stays on disk are copies of what it holds.
    for (const char *name : {"logbridge.raw", "logbridge_config.raw"})
        QFile::remove(QDir(m_dataFolder).filePath(QLatin1String(name)));
    if (user.isEmpty())
        return;
    // The person's saved folder is found by the same SafeFolderName mapping used when files were
    // saved there.
    const QString saved =
        QDir(m_dataFolder)
            .filePath(QueueFolders::savedName() + QLatin1Char('/') + SafeFolderName::forName(user));
    const QFileInfo info(saved);
    // A link is removed itself; removeRecursively() does not follow links inside the folder.
    if (info.isSymLink())
        QFile::remove(saved);
    else if (info.isDir() && !QDir(saved).removeRecursively())
        qCWarning(lcMainWindow) << "Cannot remove" << saved;
}
