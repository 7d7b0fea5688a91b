/*
 * Loads the parts the program is assembled from at start: a branding plug-in found by file name, a
 * translation for the requested or the system locale, and every plug-in of a folder while a splash
 * screen shows progress. All plug-in loading goes through the shared PluginLoader instance. A
 * translation that loads is logged under the startup category and installed for the whole
 * application.
 */
#include "Startup.h"

#include "IBranding.h"
#include "PluginLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QLoggingCategory>
#include <QSplashScreen>
#include <QTranslator>

// With info as the threshold, the debug lines written by logLine appear only when this category is
// enabled for debug output.
Q_LOGGING_CATEGORY(lcStartup, "logbridge.startup", QtInfoMsg)

namespace {
void logLine(int line, const QString &message)
{
    qCDebug(lcStartup).noquote() << QStringLiteral("%1, line %2: %3")
                                        .arg(QStringLiteral("src\\main"))
                                        .arg(line)
                                        .arg(message);
}
} // namespace

IBranding *Startup::loadBranding(const QString &name, const QString &folder, QString *error)
{
    const QString fileName = QStringLiteral("brand%1.so").arg(name);
    // The file name serves as the only filter pattern, so the list is empty when no such file is
    // in the folder; the first match is the one loaded.
    const QStringList matches = QDir(folder).entryList({fileName}, QDir::Files, QDir::Name);
    if (matches.isEmpty()) {
        *error = QStringLiteral("no branding plug-in %1 in %2")
                     .arg(fileName, QDir::toNativeSeparators(folder));
        return nullptr;
    }
    const QString path = QDir(folder).filePath(matches.first());
    // A file that loads but does not implement IBranding yields null here, and the error then
    // names its path.
    auto *branding = qobject_cast<IBranding *>(PluginLoader::instance()->loadPlugin(path));
    if (!branding)
        *error = QStringLiteral("%1 is not a branding plug-in").arg(QDir::toNativeSeparators(path));
    return branding;
}

bool Startup::loadTranslation(const QString &locale, const QString &folder)
{
    // One translator for the whole process.
    static QTranslator translator;
    const QString prefix = QStringLiteral("Logbridge_");
    bool loaded;
    QString name;
    if (!locale.isEmpty()) {
        loaded = translator.load(prefix + locale, folder);
        name = locale;
    } else {
        const QLocale system = QLocale::system();
        // For the system locale, Qt tries the locale's UI languages in turn with the "_"
        // separator, e.g. "Logbridge_de_DE" and then "Logbridge_de".
        loaded = translator.load(system, QStringLiteral("Logbridge"), QStringLiteral("_"), folder);
        name = system.name();
    }
    if (!loaded)
        return false;
    logLine(__LINE__, QStringLiteral("Loaded Translation: %1").arg(name));
    QCoreApplication::installTranslator(&translator);
    return true;
}

void Startup::loadPlugins(QSplashScreen *splash, const QString &folder)
{
    PluginLoader *loader = PluginLoader::instance();
    // The connection lasts only while the plug-ins load; once it is cut, later pluginLoaded
    // signals no longer reach the splash screen.
    const QMetaObject::Connection shown =
        QObject::connect(loader, &PluginLoader::pluginLoaded, splash,
                         [splash](const QString &message) { splash->showMessage(message); });
    loader->setPluginFolder(folder);
    loader->loadAllPlugins();
    QObject::disconnect(shown);
}
