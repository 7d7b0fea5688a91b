#include "CMainWindowImpl.h"

#include "DataFolder.h"
#include "DevicePluginInterface.h"
#include "FirstRunSetup.h"
#include "IBranding.h"
#include "VLAppContext.h"
#include "ui_MainWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QSettings>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {
const QString kMainSection = QStringLiteral("MAIN");
const QString kUserKey = QStringLiteral("user");
const QString kDeviceKey = QStringLiteral("device");
const QString kPortKey = QStringLiteral("port");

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
} // namespace

CMainWindowImpl::CMainWindowImpl(QWidget *parent)
    : QMainWindow(parent)
    , m_context(*VLAppContext::instance())
    , m_dataFolder(DataFolder::path())
    , m_ui(std::make_unique<Ui::MainWindow>())
    , m_users(new QSqlQueryModel(this))
{
    if (!openOrCreateDatabase())
        return;

    m_context.createSplash();
    setUpForm();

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
    connect(m_ui->actionRefresh_Ports, &QAction::triggered, this,
            &CMainWindowImpl::onActionRefreshPorts);
    connect(m_ui->action_Quit, &QAction::triggered, this, &QWidget::close);

    fillBoxes(-1);
    applyOptions();
    if (m_context.isKiosk()) {
        m_ui->actionEdit_Login_Accounts->setVisible(false);
        m_ui->actionOptions->setVisible(false);
    } else {
        m_ui->btnKioskFinished->hide();
    }
    updateControls();
    m_initialised = true;
}

CMainWindowImpl::~CMainWindowImpl() = default;

bool CMainWindowImpl::openOrCreateDatabase()
{
    ApplicationDatabase &database = m_context.database();
    if (QDir(m_dataFolder).exists() && database.openDatabase(m_dataFolder))
        return true;
    FirstRunSetup(database, m_dataFolder, this).run();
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

    m_queuedCount = new QLabel(this);
    statusBar()->addWidget(m_queuedCount);
    m_ui->actionConfigure_Device->setEnabled(false);
    m_ui->actionClear_Device->setEnabled(false);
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
        const QSignalBlocker blocker(m_ui->cbUser);
        m_ui->cbUser->clear();
        for (int row = 0; row < m_users->rowCount(); ++row)
            m_ui->cbUser->addItem(m_users->record(row).value(0).toString());
        m_ui->cbUser->setCurrentIndex(qBound(0, userIndex, m_ui->cbUser->count() - 1));
    }
    onUserChanged(m_ui->cbUser->currentIndex());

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
    if (index >= 0 && index < m_users->rowCount())
        m_context.setCurrentUserId(m_users->record(index).value(QStringLiteral("userid")).toInt());
    updateControls();
}

void CMainWindowImpl::onDeviceChanged(int)
{
    WaitCursor wait;
    {
        const QSignalBlocker blocker(m_ui->cbDevicePort);
        m_ui->cbDevicePort->clear();
        int id = 0;
        const QString device = m_ui->cbDevice->currentText();
        if (DevicePluginInterface *plugin = m_context.findDevice(device, &id)) {
            m_ui->cbDevicePort->addItems(plugin->ports(id));
            ApplicationDatabase::Settings section;
            m_context.database().loadSettings(device, section);
            const int stored = m_ui->cbDevicePort->findText(
                section.value(kPortKey), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (section.contains(kPortKey) && stored >= 0)
                m_ui->cbDevicePort->setCurrentIndex(stored);
            m_ui->lblDevicePort->setText(plugin->portLabel(id));
            m_ui->btnDeviceDownload->setText(plugin->downloadLabel(id));
            storeSelections();
        }
        const bool hasPorts = m_ui->cbDevicePort->count() > 0;
        m_ui->cbDevicePort->setEnabled(hasPorts);
        if (!hasPorts)
            m_ui->cbDevicePort->addItem(tr("Click to Refresh"));
        if (m_ui->cbDevicePort->currentIndex() < 0)
            m_ui->cbDevicePort->setCurrentIndex(0);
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
    onDeviceChanged(m_ui->cbDevice->currentIndex());
}

void CMainWindowImpl::storeSelections(int userIndex)
{
    ApplicationDatabase &database = m_context.database();
    const int user = userIndex >= 0 ? userIndex : m_ui->cbUser->currentIndex();
    database.saveSettings(kMainSection,
                          {{kUserKey, QString::number(user)},
                           {kDeviceKey, QString::number(m_ui->cbDevice->currentIndex())}});
    const QString port = m_ui->cbDevicePort->currentText();
    const QString device = m_ui->cbDevice->currentText();
    if (!port.isEmpty() && !device.isEmpty() && m_ui->cbDevicePort->isEnabled())
        database.saveSettings(device, {{kPortKey, port}});
}

void CMainWindowImpl::handleMessage(const QString &message)
{
    const QStringList arguments = message.split(QLatin1Char('|'));
    if (arguments.contains(QStringLiteral("-AXO")) || arguments.contains(QStringLiteral("/AXO")))
        m_forcedDestination = 2;
    else if (arguments.contains(QStringLiteral("-AXO4")) ||
             arguments.contains(QStringLiteral("/AXO4")))
        m_forcedDestination = 3;
    else
        return;
    applyOptions();
}

void CMainWindowImpl::applyOptions()
{
    QSettings settings;
    if (m_context.isKiosk())
        m_defaultDestination = 1;
    else if (m_forcedDestination != 0)
        m_defaultDestination = m_forcedDestination;
    else
        m_defaultDestination = settings.value(QStringLiteral("SaveTo"), 1).toInt();
    m_defaultSport = settings.value(QStringLiteral("DefaultSport")).toString();
}

void CMainWindowImpl::updateControls()
{
    // Device operations, saving and merging arrive with the workout queue; until then their
    // controls stay disabled rather than doing nothing.
    const QList<QWidget *> pending = {m_ui->btnDeviceDownload, m_ui->btnDeviceConfig,
                                      m_ui->btnDeviceClear, m_ui->btnSave, m_ui->btnClear};
    for (QWidget *widget : pending)
        widget->setEnabled(false);
    m_ui->actionUpdateDevice->setEnabled(false);
    m_ui->actionUpload_Queued_Files->setEnabled(false);
    m_ui->actionMerge->setEnabled(false);
    m_hintLabel->setVisible(true);
}

void CMainWindowImpl::closeEvent(QCloseEvent *event)
{
    if (m_initialised)
        storeSelections();
    event->accept();
}
