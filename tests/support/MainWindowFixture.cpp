#include "MainWindowFixture.h"

#include "IBranding.h"
#include "PluginLoader.h"
#include "ProgramIdentity.h"
#include "Startup.h"
#include "VLAppContext.h"

#include <QDir>
#include <QSettings>

namespace testsupport {

MainWindowFixture::MainWindowFixture() = default;

MainWindowFixture::~MainWindowFixture()
{
    endTest();
}

bool MainWindowFixture::loadPlugins(const QStringList &plugins, QString *error)
{
    ProgramIdentity::apply();
    const QDir devices(
        QDir(qEnvironmentVariable("LOGBRIDGE_BIN_DIR")).filePath(QStringLiteral("devices")));
    m_branding = Startup::loadBranding(QString(), devices.path(), error);
    if (!m_branding)
        return false;
    // Only the plug-ins a test names, whatever else the devices folder holds.
    PluginLoader *loader = PluginLoader::instance();
    for (const QString &name : plugins) {
        const QString path = QDir::isAbsolutePath(name) ? name : devices.filePath(name);
        QObject *root = loader->loadPlugin(path);
        if (!root) {
            *error = QStringLiteral("cannot load the plug-in %1").arg(path);
            return false;
        }
        m_plugins.append(root);
    }
    return true;
}

bool MainWindowFixture::startTest()
{
    m_home = std::make_unique<TestHome>();
    if (!m_home->isValid())
        return false;
    restartContext(false);
    // The silent check at each showing of the window stays on this machine: nothing listens
    // on the discard port, so it ends at once without a box.
    QSettings().setValue(QStringLiteral("update/url"), QStringLiteral("http://127.0.0.1:9/"));
    m_driver = std::make_unique<ModalDriver>();
    return true;
}

void MainWindowFixture::restartContext(bool kiosk)
{
    m_context.reset();
    m_context = std::make_unique<VLAppContext>(kiosk);
    m_context->setBranding(m_branding);
}

void MainWindowFixture::endTest()
{
    m_driver.reset();
    m_context.reset();
    m_home.reset();
}

bool MainWindowFixture::prepareDataFolder(const QList<Account> &accounts)
{
    return testsupport::prepareDataFolder(m_context->database(), dataFolder(), accounts);
}

} // namespace testsupport
