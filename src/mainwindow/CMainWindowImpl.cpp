// The program's main window: the account, device and port boxes, the device operations, the
// workout queue, and saving, merging and importing workouts.
#include "CMainWindowImpl.h"

#include "COptionsDlg.h"
#include "CQueueUploadWorker.h"
#include "CSdxWorkout.h"
#include "CUploadProgressDialog.h"
#include "CWorkoutTableModel.h"
#include "CWorkoutTableModelDelegate.h"
#include "DataFolder.h"
#include "DevicePluginInterface.h"
#include "FirstRunSetup.h"
#include "FirstRunWizardSetup.h"
#include "IBranding.h"
#include "ProgressDlg.h"
#include "QueueEntry.h"
#include "QueueFolders.h"
#include "SaveDestination.h"
#include "SdxWorkoutMerge.h"
#include "USBDeviceChangeNotifier.h"
#include "UploadReport.h"
#include "UsersDlg.h"
#include "VLAppContext.h"
#include "WorkoutFileImporter.h"
#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QUrl>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcMainWindow, "logbridge.mainwindow", QtInfoMsg)

namespace {
const QString kMainSection = QStringLiteral("MAIN");
const QString kUserKey = QStringLiteral("user");
const QString kDeviceKey = QStringLiteral("device");
const QString kPortKey = QStringLiteral("port");
const QString kProgramVersion = QStringLiteral("3.0.93.14");
constexpr int kSportColumnWidth = 100;
constexpr int kCommentColumnMinWidth = 150;

// An override cursor for the length of a scope.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

int storedIndex(const ApplicationDatabase::Settings &settings, const QString &key, int fallback)
{
    bool ok = false;
    const int index = settings.value(key).toInt(&ok);
    return ok ? index : fallback;
}

// The widgets of a layout and of the layouts inside it.
void collectWidgets(QLayout *layout, QList<QWidget *> &widgets)
{
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem *item = layout->itemAt(index);
        if (QWidget *widget = item->widget())
            widgets.append(widget);
        else if (QLayout *inner = item->layout())
            collectWidgets(inner, widgets);
    }
}

void openAddress(const QString &address)
{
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
    , m_usbNotifier(new USBDeviceChangeNotifier(this))
{
    if (!openOrCreateDatabase())
        return;

    m_context.createSplash();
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

    connect(m_ui->cbUser, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CMainWindowImpl::onUserChanged);
    connect(m_ui->cbDevice, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CMainWindowImpl::onDeviceChanged);
    connect(m_ui->cbDevicePort, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CMainWindowImpl::onPortsChanged);

    fillBoxes(-1);
    applyOptions();
    if (m_context.isKiosk()) {
        m_ui->actionEdit_Login_Accounts->setVisible(false);
        m_ui->actionOptions->setVisible(false);
    } else {
        // Files left queued by an earlier run go up at once.
        if (QueueFolders::hasQueuedFiles(m_dataFolder))
            startUploadWorker({});
        m_ui->btnKioskFinished->hide();
    }
    connect(m_usbNotifier, &USBDeviceChangeNotifier::onUSBDeviceChange, this,
            &CMainWindowImpl::onActionRefreshPorts);
    refreshQueueView();
    m_initialised = true;
}

CMainWindowImpl::~CMainWindowImpl()
{
    // A run still going ends here, before the window it reports to goes: files it has not
    // confirmed stay queued for the next start.
    if (m_worker) {
        disconnect(m_worker, nullptr, this, nullptr);
        delete m_worker;
    }
    // The table view outlives this body; it must not see the entries go.
    if (m_model)
        m_model->setQueue(nullptr);
    qDeleteAll(m_queue);
}

bool CMainWindowImpl::openOrCreateDatabase()
{
    ApplicationDatabase &database = m_context.database();
    if (QDir(m_dataFolder).exists() && database.openDatabase(m_dataFolder))
        return true;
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

    m_hintLabel = new QLabel(
        tr("<p style='color:#1F247A'>Connect your device, select the device name above, and "
           "click the \"Download from<br/>Device\" or \"Open Files\" button. Or, drag device "
           "files here to bulk import them to<br/>Velantro Online or AXO+.</p>"),
        m_ui->tvQueued);
    m_hintLabel->setAlignment(Qt::AlignCenter);
    auto *hintLayout = new QGridLayout(m_ui->tvQueued->viewport());
    hintLayout->addWidget(m_hintLabel, 0, 0, Qt::AlignCenter);
    m_uploadDialog = new CUploadProgressDialog(this);

    m_queuedCount = new QLabel(this);
    m_queuedCount->setObjectName(QStringLiteral("lblQueuedFiles"));
    statusBar()->addWidget(m_queuedCount);
    m_ui->actionConfigure_Device->setEnabled(false);
    m_ui->actionClear_Device->setEnabled(false);
    // The update check comes with its own dialog; until then its entry stays disabled rather
    // than doing nothing.
    m_ui->actionCheck_for_Updates->setEnabled(false);
}

void CMainWindowImpl::setUpQueueView()
{
    m_model = new CWorkoutTableModel(this);
    m_model->setQueue(&m_queue);
    m_delegate = new CWorkoutTableModelDelegate(this);
    QTableView *view = m_ui->tvQueued;
    view->setItemDelegate(m_delegate);
    view->verticalHeader()->hide();
    view->setModel(m_model);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CMainWindowImpl::OnQueuedDataChanged);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMainWindowImpl::onQueuedSelectionChanged);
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
}

void CMainWindowImpl::fillBoxes(int userIndex)
{
    ApplicationDatabase &database = m_context.database();
    ApplicationDatabase::Settings main;
    database.loadSettings(kMainSection, main);
    if (userIndex < 0)
        userIndex = storedIndex(main, kUserKey, qMax(0, m_ui->cbUser->currentIndex()));
    const int deviceIndex = storedIndex(main, kDeviceKey, qMax(0, m_ui->cbDevice->currentIndex()));

    if (database.getUsers(m_users)) {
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
        m_ui->cbUser->addItem(tr("Add/Edit..."));
        m_ui->cbUser->setCurrentIndex(qBound(0, userIndex, addEditIndex()));
        m_delegate->setUserNames(names);
    }
    chooseUser(m_ui->cbUser->currentIndex());
    updateControls();

    {
        const QSignalBlocker blocker(m_ui->cbDevice);
        m_ui->cbDevice->clear();
        for (int index = 0; const DeviceEntry *entry = m_context.deviceAt(index); ++index)
            m_ui->cbDevice->addItem(entry->plugin->displayName(entry->id), entry->id);
        m_ui->cbDevice->model()->sort(0);
        m_ui->cbDevice->setCurrentIndex(qBound(0, deviceIndex, m_ui->cbDevice->count() - 1));
        onDeviceChanged(m_ui->cbDevice->currentIndex());
    }
}

void CMainWindowImpl::onUserChanged(int index)
{
    // The item is told by its place, so that an account that happens to be called
    // "Add/Edit..." is still an account.
    if (index >= 0 && index == addEditIndex()) {
        editAccounts(true);
        return;
    }
    chooseUser(index);
    updateControls();
}

void CMainWindowImpl::chooseUser(int index)
{
    if (index < 0 || index >= addEditIndex() || index >= m_users->rowCount()) {
        m_context.setCurrentUserId(0);
        return;
    }
    WaitCursor wait;
    m_context.setCurrentUserId(m_users->record(index).value(QStringLiteral("userid")).toInt());
    m_userIndex = index;
}

int CMainWindowImpl::addEditIndex() const
{
    return m_ui->cbUser->count() - 1;
}

QString CMainWindowImpl::chosenAccount() const
{
    const int index = m_ui->cbUser->currentIndex();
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
    if (m_editingAccounts || m_busy)
        return;
    m_editingAccounts = true;
    const int before = m_ui->cbUser->count();
    {
        std::unique_ptr<QSqlTableModel> model(m_context.database().createUsersTableModel());
        UsersDlg dialog(model.get(), qMax(0, m_userIndex), this);
        dialog.setDataFolder(m_dataFolder);
        dialog.exec();
    }
    fillBoxes(m_userIndex);
    const int after = m_ui->cbUser->count();
    // A changed number of accounts means one was added (it is the last) or deleted.
    int index = fromUserBox ? 0 : m_userIndex;
    if (after != before)
        index = after - 2;
    {
        const QSignalBlocker blocker(m_ui->cbUser);
        m_ui->cbUser->setCurrentIndex(qBound(0, index, addEditIndex()));
    }
    chooseUser(m_ui->cbUser->currentIndex());
    storeSelections();
    m_editingAccounts = false;
    updateControls();
}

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
        if (plugin) {
            m_ui->cbDevicePort->addItems(plugin->ports(id));
            ApplicationDatabase::Settings section;
            m_context.database().loadSettings(device, section);
            const int stored = m_ui->cbDevicePort->findText(
                section.value(kPortKey), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (section.contains(kPortKey) && stored >= 0)
                m_ui->cbDevicePort->setCurrentIndex(stored);
            m_ui->lblDevicePort->setText(plugin->portLabel(id));
            m_ui->btnDeviceDownload->setText(plugin->downloadLabel(id));
        }
        const bool hasPorts = m_ui->cbDevicePort->count() > 0;
        m_ui->cbDevicePort->setEnabled(hasPorts);
        if (!hasPorts)
            m_ui->cbDevicePort->addItem(tr("Click to Refresh"));
        if (m_ui->cbDevicePort->currentIndex() < 0)
            m_ui->cbDevicePort->setCurrentIndex(0);
        if (plugin)
            storeSelections();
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
    ApplicationDatabase &database = m_context.database();
    const int user = userIndex >= 0 ? userIndex : m_ui->cbUser->currentIndex();
    database.saveSettings(kMainSection,
                          {{kUserKey, QString::number(user)},
                           {kDeviceKey, QString::number(m_ui->cbDevice->currentIndex())}});
    // "Click to Refresh" is no port: an unplugged device keeps the port it was last used on.
    const QString port = m_ui->cbDevicePort->currentText();
    const QString device = m_ui->cbDevice->currentText();
    if (!port.isEmpty() && !device.isEmpty() && m_ui->cbDevicePort->isEnabled())
        database.saveSettings(device, {{kPortKey, port}});
}

void CMainWindowImpl::handleMessage(const QString &message)
{
    const QStringList arguments = message.split(QLatin1Char('|'));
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
    QSettings settings;
    if (m_context.isKiosk())
        m_defaultDestination = SaveDestination::Web;
    else if (m_forcedDestination != 0)
        m_defaultDestination = m_forcedDestination;
    else
        m_defaultDestination =
            settings.value(QStringLiteral("SaveTo"), SaveDestination::Web).toInt();
    m_defaultSport = settings.value(QStringLiteral("DefaultSport")).toString();
}

bool CMainWindowImpl::isUploading() const
{
    return m_worker != nullptr;
}

void CMainWindowImpl::updateControls()
{
    m_hintLabel->setVisible(m_queue.isEmpty());
    if (m_busy || m_saving)
        return;
    int id = 0;
    DevicePluginInterface *plugin = m_context.findDevice(m_ui->cbDevice->currentText(), &id);
    const bool portOn = m_ui->cbDevicePort->isEnabled();
    const auto selected = std::count_if(m_queue.cbegin(), m_queue.cend(),
                                        [](const QueueEntry *entry) { return entry->selected; });

    const bool uploading = isUploading();
    m_ui->btnSave->setEnabled(selected >= 1 && !uploading);
    m_ui->btnClear->setEnabled(selected >= 1 && !uploading);
    m_ui->btnDeviceConfig->setEnabled(plugin && plugin->canConfigure(id) && portOn);
    m_ui->btnDeviceClear->setEnabled(plugin && plugin->canErase(id) && portOn);
    m_ui->btnDeviceDownload->setEnabled(portOn);
    m_ui->actionUpdateDevice->setEnabled(plugin && plugin->canUpdate(id) && portOn);
    m_ui->actionUpload_Queued_Files->setEnabled(QueueFolders::queuedFileCount(m_dataFolder) > 0);
    m_ui->actionMerge->setEnabled(selected >= 2);
}

void CMainWindowImpl::showQueuedCount()
{
    const int count = QueueFolders::queuedFileCount(m_dataFolder);
    m_queuedCount->setText(count > 0 ? tr("Queued files: %1").arg(count) : QString());
}

void CMainWindowImpl::refreshQueueView()
{
    m_model->changeQueue([] {});
    QTableView *view = m_ui->tvQueued;
    view->verticalHeader()->hide();
    view->resizeColumnsToContents();
    view->setColumnWidth(CWorkoutTableModel::ColumnSport, kSportColumnWidth);
    view->setColumnHidden(CWorkoutTableModel::ColumnChannels, false);
    view->horizontalHeader()->setStretchLastSection(true);
    if (view->columnWidth(CWorkoutTableModel::ColumnComment) < kCommentColumnMinWidth)
        view->setColumnWidth(CWorkoutTableModel::ColumnComment, kCommentColumnMinWidth);
    updateControls();
}

void CMainWindowImpl::setAllSelected(bool selected)
{
    for (QueueEntry *entry : qAsConst(m_queue))
        entry->selected = selected;
    refreshQueueView();
}

void CMainWindowImpl::on_lblSelectAll_linkActivated(const QString &)
{
    setAllSelected(true);
}

void CMainWindowImpl::on_lblSelectNone_linkActivated(const QString &)
{
    setAllSelected(false);
}

void CMainWindowImpl::on_btnClear_clicked()
{
    if (m_queue.isEmpty())
        return;
    if (QMessageBox::question(this, tr("Confirm"), tr("Clear selected workouts from list?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) != QMessageBox::Yes)
        return;
    m_model->changeQueue([this] {
        for (int row = m_queue.size() - 1; row >= 0; --row) {
            if (m_queue.at(row)->selected)
                delete m_queue.takeAt(row);
        }
    });
    refreshQueueView();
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
    setControlRowsEnabled(false);
}

void CMainWindowImpl::leaveBusy()
{
    m_busy = false;
    restoreControls();
    if (m_pendingFinish.due) {
        m_pendingFinish.due = false;
        finishUpload(m_pendingFinish.uploaded, m_pendingFinish.total);
    }
}

void CMainWindowImpl::restoreControls()
{
    if (m_busy || m_saving)
        return;
    setControlRowsEnabled(true);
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
    enterBusy();
    m_queuedCount->clear();

    const QString name = plugin->displayName(id);
    const QString port = m_ui->cbDevicePort->currentText();
    const QString rawFile = dataFilePath(QStringLiteral("logbridge.raw"));
    QSqlDatabase db = m_context.database().database();
    QList<CLogbridgeWorkout *> workouts;
    QString message;
    DeviceOperation operation(DeviceOperation::Download, this, name);
    plugin->versionDocument = m_versionDocument.get();
    const DeviceOperation::Outcome outcome = operation.run(port, [&](ProgressDlg *dialog) {
        return plugin->download(id, port, rawFile, db, workouts, dialog,
                                &ProgressDlg::reportProgress, &ProgressDlg::isCancelled, message);
    });
    workouts.removeAll(nullptr);

    if (outcome == DeviceOperation::Succeeded) {
        if (workouts.isEmpty()) {
            ProgressDlg::reportProgress(operation.dialog(), tr("No workouts found."), 100);
            operation.hideDialog();
            QMessageBox::warning(this, name, tr("      No workouts found.                      "));
        } else {
            queueDownloaded(workouts, operation.dialog(), account);
            operation.hideDialog();
        }
        if (!message.isEmpty())
            QMessageBox::warning(this, name, message);
    } else {
        // A failed download leaves the queue as it was, also when the plug-in handed out
        // workouts before it failed.
        qDeleteAll(workouts);
        operation.hideDialog();
        operation.reportFailure(outcome);
    }
    leaveBusy();
}

void CMainWindowImpl::queueDownloaded(const QList<CLogbridgeWorkout *> &workouts,
                                      ProgressDlg *dialog, const QString &user)
{
    const QString savingText = tr("Saving parsed results...");
    ProgressDlg::reportProgress(dialog, savingText, 0);
    QList<QueueEntry *> entries;
    for (int index = 0; index < workouts.size(); ++index) {
        CLogbridgeWorkout *workout = workouts.at(index);
        workout->setAthleteName(user);
        if (workout->sportType().isEmpty())
            workout->setSportType(m_defaultSport);
        workout->setSaveDestination(m_defaultDestination);
        const QString device = workout->device();
        if (!device.isNull())
            workout->setComment(device + QLatin1Char(' ') + workout->comment());
        entries.append(new QueueEntry(workout, user));
        ProgressDlg::reportProgress(dialog, savingText, double(index + 1) / workouts.size() * 100);
    }
    m_model->changeQueue([this, &entries] { m_queue.append(entries); });
    refreshQueueView();

    // Newest first; the indicator is set quietly so that the sort below runs exactly once.
    QHeaderView *header = m_ui->tvQueued->horizontalHeader();
    {
        const QSignalBlocker blocker(header);
        header->setSortIndicator(CWorkoutTableModel::ColumnTime, Qt::DescendingOrder);
    }
    m_model->sort(CWorkoutTableModel::ColumnTime, Qt::DescendingOrder);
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
    if (!erase || plugin->confirmErase(id)) {
        const QString question = erase ? tr("Erase %1 ?") : tr("Update %1 ?");
        if (QMessageBox::question(this, tr("Confirm"), question.arg(m_ui->cbDevice->currentText()),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
            return;
    }
    enterBusy();
    m_queuedCount->clear();

    const QString port = m_ui->cbDevicePort->currentText();
    DeviceOperation operation(kind, this, plugin->displayName(id));
    const DeviceOperation::Outcome outcome = operation.run(port, [&](ProgressDlg *dialog) {
        if (erase)
            return plugin->erase(id, port, dialog, &ProgressDlg::reportProgress,
                                 &ProgressDlg::isCancelled);
        return plugin->update(id, port, dialog, &ProgressDlg::reportProgress,
                              &ProgressDlg::isCancelled);
    });
    operation.hideDialog();
    operation.reportFailure(outcome);
    leaveBusy();
}

void CMainWindowImpl::onActionDeviceConfig()
{
    if (m_busy)
        return;
    enterBusy();
    int id = 0;
    const QString device = m_ui->cbDevice->currentText();
    if (DevicePluginInterface *plugin = m_context.findDevice(device, &id)) {
        plugin->versionDocument = m_versionDocument.get();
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
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qCWarning(lcMainWindow) << "Cannot open" << folder;
}

void CMainWindowImpl::on_actionView_Online_Help_triggered()
{
    if (IBranding *branding = m_context.branding())
        openAddress(branding->helpAddress);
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
    const QString text =
        QStringLiteral("<h3>%1</h3>Build %2<p>").arg(title.toHtmlEscaped(), kProgramVersion) +
        tr("Copyright %1 Corvexa, LLC.")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyy"))) +
        QStringLiteral("<hr><a href=\"%1\">%2</a><br><a href=\"%3\">%4</a>")
            .arg(help.toHtmlEscaped(), tr("Online Help..."), site.toHtmlEscaped(),
                 site.toHtmlEscaped());
    QMessageBox::about(this, tr("About %1").arg(title), text);
}

void CMainWindowImpl::closeEvent(QCloseEvent *event)
{
    if (!m_initialised) {
        event->accept();
        return;
    }
    // A plug-in or a save is still at work on this window's behalf.
    if (m_busy || m_saving) {
        event->ignore();
        return;
    }
    if (!m_queue.isEmpty() &&
        QMessageBox::question(this, tr("Confirm"), tr("Close without saving workouts?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    storeSelections();
    event->accept();
}

bool CMainWindowImpl::confirmSave()
{
    QSettings settings;
    const QString key = QStringLiteral("ConfirmFileUpload");
    if (!settings.value(key, false).toBool())
        return true;
    QMessageBox box(QMessageBox::Question, tr("Confirm"),
                    tr("Save the selected files?\n\nWarning: Bulk uploading of workouts will not "
                       "overwrite\nexisting workouts and duplicates may be created.\n"),
                    QMessageBox::Yes | QMessageBox::No, this);
    auto *dontAsk = new QCheckBox(tr("Don't show this dialog again"), &box);
    box.setCheckBox(dontAsk);
    box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (box.exec() != QMessageBox::Yes)
        return false;
    settings.setValue(key, !dontAsk->isChecked());
    return true;
}

void CMainWindowImpl::onActionUploadSelectedWorkout()
{
    if (m_busy || m_saving || isUploading() || !confirmSave())
        return;
    m_saving = true;
    setControlRowsEnabled(false);
    m_queuedCount->clear();

    QList<CLogbridgeWorkout *> workouts;
    bool queuedReady = false;
    {
        WaitCursor wait;
        const QString queued = QDir(m_dataFolder).filePath(QueueFolders::queuedName());
        queuedReady = QDir().mkpath(queued);
        if (queuedReady) {
            m_model->changeQueue([this, &workouts] {
                for (int row = m_queue.size() - 1; row >= 0; --row) {
                    if (!m_queue.at(row)->selected)
                        continue;
                    const std::unique_ptr<QueueEntry> entry(m_queue.takeAt(row));
                    m_savedRowUsers.insert(entry->workout.get(), entry->user);
                    workouts.append(entry->workout.release());
                }
            });
            refreshQueueView();
        }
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
    if (workouts.isEmpty()) {
        m_saving = false;
        restoreControls();
        return;
    }
    startUploadWorker(workouts);
}

void CMainWindowImpl::on_actionUpload_Queued_Files_triggered()
{
    if (m_busy || isUploading())
        return;
    startUploadWorker({});
}

void CMainWindowImpl::startUploadWorker(const QList<CLogbridgeWorkout *> &workouts)
{
    Q_ASSERT(!isUploading());
    CQueueUploadWorker::Settings settings;
    settings.dataFolder = m_dataFolder;
    if (IBranding *branding = m_context.branding())
        settings.serviceHost = branding->webServiceHost;
    m_uploadErrors.clear();
    m_worker = new CQueueUploadWorker(workouts, settings, this);
    connect(m_worker, &CQueueUploadWorker::onUploading, this, &CMainWindowImpl::onUploading);
    connect(m_worker, &CQueueUploadWorker::onUploadError, this, &CMainWindowImpl::onUploadError);
    connect(m_worker, &CQueueUploadWorker::onUploadingProgress, this,
            &CMainWindowImpl::onUploadingProgress);
    connect(m_worker, &CQueueUploadWorker::onUploadingFinished, this,
            &CMainWindowImpl::onUploadingFinished);
    connect(m_uploadDialog, &QProgressDialog::canceled, m_worker, &CQueueUploadWorker::cancel);
    m_worker->start(QThread::HighestPriority);
    updateControls();
}

void CMainWindowImpl::onUploading(const QString &)
{
    m_uploadErrors.clear();
    m_uploadDialog->begin();
}

void CMainWindowImpl::onUploadError(const QString &text)
{
    if (!text.isEmpty())
        m_uploadErrors.append(text);
}

void CMainWindowImpl::onUploadingProgress(const QString &text, int index, int count)
{
    m_uploadDialog->showStep(text, index, count);
}

void CMainWindowImpl::onUploadingFinished(const QString &, int uploaded, int total)
{
    m_uploadDialog->hide();
    // A box and a refill of the boxes have no place inside a running device operation.
    if (m_busy) {
        m_pendingFinish = {true, uploaded, total};
        return;
    }
    finishUpload(uploaded, total);
}

void CMainWindowImpl::finishUpload(int uploaded, int total)
{
    if (m_worker) {
        // The finish signal comes just before the thread ends.
        m_worker->wait();
        const QList<CLogbridgeWorkout *> unfiled = m_worker->takeUnfiledWorkouts();
        delete m_worker;
        m_worker = nullptr;
        requeueUnfiled(unfiled);
    }
    m_savedRowUsers.clear();
    m_uploadDialog->hide();

    const UploadReport report = UploadReport::forRun(uploaded, total, m_uploadErrors);
    m_uploadErrors.clear();
    if (report.show) {
        QMessageBox box(report.details.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                        m_uploadDialog->windowTitle(), report.text, QMessageBox::Ok, this);
        box.setDetailedText(report.details);
        box.exec();
    }
    m_saving = false;
    refreshQueueView();
    restoreControls();
}

void CMainWindowImpl::requeueUnfiled(const QList<CLogbridgeWorkout *> &workouts)
{
    QList<QueueEntry *> entries;
    for (CLogbridgeWorkout *workout : workouts) {
        qCWarning(lcMainWindow) << "A workout of" << workout->getAthleteName()
                                << "could not be saved; it is back in the queue";
        entries.append(
            new QueueEntry(workout, m_savedRowUsers.value(workout, workout->getAthleteName())));
    }
    if (!entries.isEmpty())
        appendToQueue(entries);
}

void CMainWindowImpl::appendToQueue(const QList<QueueEntry *> &entries)
{
    m_model->changeQueue([this, &entries] { m_queue.append(entries); });
    refreshQueueView();
}

void CMainWindowImpl::onActionMerge()
{
    QList<const CSdxWorkout *> documents;
    for (const QueueEntry *entry : qAsConst(m_queue)) {
        const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(entry->workout.get());
        if (entry->selected && sdx && sdx->workout())
            documents.append(sdx->workout());
    }
    if (documents.size() < 2)
        return;
    const QString account = requireAccount();
    if (account.isEmpty())
        return;
    const std::unique_ptr<ISdxWorkoutMerge> merger(CreateSdxWorkoutMerge());
    std::unique_ptr<CSdxWorkout> merged(merger->merge(documents));
    if (!merged)
        return;
    merged->setWorkoutSuffix(QStringLiteral("_merged"));
    auto workout = std::make_unique<CLogbridgeSdxWorkout>(false);
    workout->setWorkout(merged.release());
    workout->setSaveDestination(m_defaultDestination);
    workout->setComment(tr("Merged Workout") + QStringLiteral(" - ") + workout->comment());
    appendToQueue({new QueueEntry(workout.release(), account)});
}

QStringList CMainWindowImpl::claimedDropFiles(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list")))
        return {};
    const WorkoutFileImporter importer(m_context.devices());
    QStringList files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile() || !importer.isClaimed(url.toLocalFile()))
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

void CMainWindowImpl::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_busy && !claimedDropFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainWindowImpl::dropEvent(QDropEvent *event)
{
    const QStringList files = claimedDropFiles(event->mimeData());
    if (m_busy || files.isEmpty()) {
        event->ignore();
        return;
    }
    const QString account = requireAccount();
    if (account.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    enterBusy();

    QStringList failures;
    QList<QueueEntry *> entries;
    {
        ProgressDlg dialog(this);
        dialog.setCancelButton(nullptr);
        ProgressDlg::reportProgress(&dialog, QString(), 0);
        dialog.show();
        QCoreApplication::processEvents();
        for (int index = 0; index < files.size(); ++index) {
            const QString &path = files.at(index);
            const QString error = importDroppedFile(path, account, entries);
            if (!error.isEmpty())
                failures.append(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error));
            ProgressDlg::reportProgress(&dialog, QFileInfo(path).fileName(),
                                        double(index + 1) / files.size() * 100);
        }
    }
    appendToQueue(entries);
    leaveBusy();

    if (!failures.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Import error"),
                        tr("%1 of %2 dropped files could not be imported. See details for more "
                           "information.")
                            .arg(failures.size())
                            .arg(files.size()),
                        QMessageBox::Ok, this);
        box.setDetailedText(failures.join(QLatin1Char('\n')));
        box.exec();
    }
}

QString CMainWindowImpl::importDroppedFile(const QString &path, const QString &user,
                                           QList<QueueEntry *> &entries)
{
    const WorkoutFileImporter::Result result =
        WorkoutFileImporter(m_context.devices()).importFile(path);
    if (!result.imported) {
        qCDebug(lcMainWindow) << "Not imported:" << path << result.error;
        return result.error;
    }
    for (CLogbridgeWorkout *workout : result.workouts) {
        if (!workout)
            continue;
        workout->setAthleteName(user);
        workout->setSaveDestination(m_defaultDestination);
        // Only a named device goes in front of the comment; an empty name would leave a stray
        // space there.
        const QString device = workout->device();
        if (!device.isEmpty())
            workout->setComment(device + QLatin1Char(' ') + workout->comment());
        if (workout->sportType().isEmpty())
            workout->setSportType(m_defaultSport);
        entries.append(new QueueEntry(workout, user));
    }
    return QString();
}
