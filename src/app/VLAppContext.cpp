/*
 * Holds the process-wide state (current user and device, database, device registry, branding and a
 * splash screen) behind a global pointer that the constructor sets. registerPlugins fills the
 * registry from the loaded plug-ins and stores each device in the database. The splash methods do
 * nothing unless createSplash ran before them.
 */
#include "VLAppContext.h"

#include "IBranding.h"
#include "PluginLoader.h"

#include <QLoggingCategory>
#include <QSplashScreen>

Q_LOGGING_CATEGORY(lcAppContext, "logbridge.appcontext", QtInfoMsg)

namespace {
VLAppContext *g_context = nullptr;
} // namespace

VLAppContext::VLAppContext(bool kiosk)
    : m_kiosk(kiosk)
{
    g_context = this;
}

VLAppContext::~VLAppContext()
{
    // Only the context that set the pointer clears it, so destroying an older context does not
    // hide a newer one.
    if (g_context == this)
        g_context = nullptr;
}

VLAppContext *VLAppContext::instance()
{
    return g_context;
}

void VLAppContext::registerPlugins()
{
    m_devices.registerPlugins(
        PluginLoader::instance()->allInstances(), [this](const DeviceEntry &entry) {
            // A failed store is only logged; the device stays registered.
            if (!m_database.setDevice(entry.id, entry.manufacturer, entry.model))
                qCWarning(lcAppContext)
                    << "Cannot store device" << entry.id << entry.model << m_database.errorString();
        });
}

DevicePluginInterface *VLAppContext::findDevice(const QString &displayName, int *id) const
{
    return m_devices.findDevice(displayName, id);
}

QStringList VLAppContext::displayNamesForSuffix(const QString &suffix) const
{
    return m_devices.displayNamesForSuffix(suffix);
}

void VLAppContext::createSplash()
{
    // Starts with an empty pixmap, so the splash exists even when no branding is set.
    m_splash = std::make_unique<QSplashScreen>(QPixmap());
    if (m_branding)
        m_splash->setPixmap(m_branding->splashPicture);
    m_splash->show();
}

void VLAppContext::showSplashMessage(const QString &text)
{
    if (m_splash)
        m_splash->showMessage(QStringLiteral("  ") + text, Qt::AlignBottom | Qt::AlignLeft,
                              Qt::black);
}

void VLAppContext::finishSplash(QWidget *window)
{
    if (!m_splash)
        return;
    m_splash->finish(window);
    // Deleting the splash makes later showSplashMessage calls do nothing and lets createSplash
    // make a new one.
    m_splash.reset();
}
