// The one object through which the program reaches its plug-ins, branding, database and mode.
#pragma once

#include "ApplicationDatabase.h"
#include "DeviceRegistry.h"

#include <memory>

class IBranding;
class QSplashScreen;
class QWidget;

class VLAppContext
{
public:
    explicit VLAppContext(bool kiosk);
    ~VLAppContext();
    VLAppContext(const VLAppContext &) = delete;
    VLAppContext &operator=(const VLAppContext &) = delete;

    // The context of this process, or null before it was created.
    static VLAppContext *instance();

    int currentUserId() const { return m_currentUserId; }
    void setCurrentUserId(int id) { m_currentUserId = id; }
    int currentDeviceId() const { return m_currentDeviceId; }
    void setCurrentDeviceId(int id) { m_currentDeviceId = id; }

    ApplicationDatabase &database() { return m_database; }
    IBranding *branding() const { return m_branding; }
    void setBranding(IBranding *branding) { m_branding = branding; }
    bool isKiosk() const { return m_kiosk; }

    // Registers every device kind of the loaded plug-ins and stores each in the database.
    void registerPlugins();
    const DeviceRegistry &devices() const { return m_devices; }
    DevicePluginInterface *findDevice(const QString &displayName, int *id) const;
    const DeviceEntry *deviceAt(int index) const { return m_devices.deviceAt(index); }
    QStringList displayNamesForSuffix(const QString &suffix) const;

    // The context's own splash screen, shown while the main window is built.
    void createSplash();
    void showSplashMessage(const QString &text);
    void finishSplash(QWidget *window);

private:
    int m_currentUserId = 0;
    int m_currentDeviceId = 0;
    ApplicationDatabase m_database;
    DeviceRegistry m_devices;
    std::unique_ptr<QSplashScreen> m_splash;
    IBranding *m_branding = nullptr;
    bool m_kiosk;
};
