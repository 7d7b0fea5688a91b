/*
 * Finds the plug-in libraries in one folder, reads each file's declared interface id from its
 * metadata, and loads the chosen ones through QPluginLoader. Successful loads are kept by
 * canonical path along with their root objects, so asking for the same file again returns the
 * earlier object. Failures are collected with their reasons instead of stopping the scan, and
 * nothing is ever unloaded.
 */
#include "PluginLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPluginLoader>

Q_LOGGING_CATEGORY(lcPlugins, "logbridge.plugins", QtInfoMsg)

PluginLoader::PluginLoader(QObject *parent)
    : QObject(parent)
{
}

PluginLoader *PluginLoader::instance()
{
    // Plug-ins are never unloaded, so the loader lives until the process ends.
    static PluginLoader *loader = new PluginLoader;
    return loader;
}

void PluginLoader::loadAllPlugins(const QStringList &interfaceIds)
{
    const QDir folder(m_folder);
    // Sorting by name fixes the load order, and with it the order that plugins() returns.
    const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // isLibrary judges by the file name only, so a matching file can still turn out to be no
        // plug-in and land in the failures.
        if (!QLibrary::isLibrary(file.fileName()))
            continue;
        const QString path = file.absoluteFilePath();
        if (interfaceIds.isEmpty() || interfaceIds.contains(interfaceId(path)))
            loadPlugin(path);
    }
}

QString PluginLoader::interfaceId(const QString &path)
{
    return QPluginLoader(path).metaData().value(QStringLiteral("IID")).toString();
}

QObject *PluginLoader::loadPlugin(const QString &path)
{
    // Comparing canonical paths lets a symlink or relative path to a loaded file find its entry;
    // only successful loads are remembered, so a failing file is tried and recorded again each
    // time.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const Loaded &loaded : qAsConst(m_loaded)) {
        if (loaded.path == canonical)
            return loaded.root;
    }

    // Reading the metadata first tells a non-plug-in library apart without running its code.
    if (interfaceId(path).isEmpty()) {
        m_failures.append({path, tr("not a plug-in")});
        qCWarning(lcPlugins) << "Skipping" << path << ": not a plug-in";
        return nullptr;
    }
    QPluginLoader loader(path);
    QObject *root = loader.instance();
    if (!root) {
        m_failures.append({path, loader.errorString()});
        qCWarning(lcPlugins) << "Unable to load" << path << ":" << loader.errorString();
        return nullptr;
    }
    m_loaded.append({canonical.isEmpty() ? path : canonical, root});
    qCDebug(lcPlugins) << "Loaded plugin" << path;
    emit pluginLoaded(tr("Loaded %1").arg(QFileInfo(path).fileName()));
    return root;
}

QList<QObject *> PluginLoader::plugins() const
{
    QList<QObject *> roots;
    for (const Loaded &loaded : m_loaded)
        roots.append(loaded.root);
    return roots;
}

QList<QObject *> PluginLoader::allInstances() const
{
    return plugins() + QPluginLoader::staticInstances();
}
