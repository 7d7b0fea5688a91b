// What the tests of the real main window share: the real branding plug-in and the device
// plug-ins they name, loaded once by the real loader; and for each test an empty home folder, an
// application context with that branding and a driver that answers the modal dialogs.
#pragma once

#include "ModalDriver.h"
#include "TestHome.h"

#include <QList>
#include <QStringList>

#include <memory>

class IBranding;
class VLAppContext;

namespace testsupport {

class MainWindowFixture
{
public:
    MainWindowFixture();
    ~MainWindowFixture();

    // Once per test case: sets the application's names, loads the branding plug-in and the
    // plug-ins named, each a file name in the build's devices folder or an absolute path. False
    // with the reason in error when one could not be loaded.
    bool loadPlugins(const QStringList &plugins, QString *error);
    // The root object of the plug-in loaded at this index of the list.
    QObject *plugin(int index) const { return m_plugins.value(index); }
    IBranding *branding() const { return m_branding; }

    // Before each test: a new home, context and driver. False when the home could not be made.
    bool startTest();
    // A new application context in the same home, as a later start of the program (in kiosk
    // mode when kiosk is true) would make.
    void restartContext(bool kiosk);
    // After each test: drops them again, the driver first.
    void endTest();

    TestHome &home() { return *m_home; }
    const TestHome &home() const { return *m_home; }
    VLAppContext &context() { return *m_context; }
    ModalDriver &driver() { return *m_driver; }
    QString dataFolder() const { return m_home->dataFolder(); }
    QString dataPath(const QString &relative) const { return m_home->dataPath(relative); }
    // The data folder as an earlier start leaves it, with these accounts.
    bool prepareDataFolder(const QList<Account> &accounts);

private:
    IBranding *m_branding = nullptr;
    QList<QObject *> m_plugins;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<VLAppContext> m_context;
    std::unique_ptr<ModalDriver> m_driver;
};

} // namespace testsupport
