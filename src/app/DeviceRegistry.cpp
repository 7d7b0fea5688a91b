/*
 * Collects the device kinds that plug-in objects offer into an ordered list of owned entries, plus
 * a multi-map from lower-cased suffix to display name. registerPlugins fills both in one pass.
 * deviceAt, findDevice and displayNamesForSuffix only read them, so lookups show whatever has been
 * registered so far. Calling registerPlugins again appends to both and replaces nothing.
 */
#include "DeviceRegistry.h"

#include "DevicePluginInterface.h"

#include <QObject>

#include <algorithm>

void DeviceRegistry::registerPlugins(const QList<QObject *> &roots,
                                     const std::function<void(const DeviceEntry &)> &onRegistered)
{
    // Roots that do not implement the device interface are skipped, so a list of all loaded
    // plug-ins can be passed as it is.
    for (QObject *root : roots) {
        auto *plugin = qobject_cast<DevicePluginInterface *>(root);
        if (!plugin)
            continue;
        const QList<int> ids = plugin->deviceIds();
        for (int id : ids) {
            auto entry = std::make_unique<DeviceEntry>();
            entry->id = id;
            entry->manufacturer = plugin->manufacturer(id);
            entry->model = plugin->model(id);
            entry->plugin = plugin;
            // The callback runs before the suffixes are recorded and before the entry joins the
            // list, so during the callback the registry does not yet show this device.
            if (onRegistered)
                onRegistered(*entry);
            const QStringList suffixes = plugin->fileExtensions(id);
            // Keys are lower-cased, so "FIT" and "fit" share one key; a display name is stored
            // once per suffix it claims, duplicates included.
            for (const QString &suffix : suffixes)
                m_suffixes.insert(suffix.toLower(), plugin->displayName(id));
            m_entries.push_back(std::move(entry));
        }
    }
}

const DeviceEntry *DeviceRegistry::deviceAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_entries[index].get();
}

DevicePluginInterface *DeviceRegistry::findDevice(const QString &displayName, int *id) const
{
    for (const auto &entry : m_entries) {
        // Scans in registration order and asks the plug-in for each display name on every call
        // instead of storing it.
        if (entry->plugin->displayName(entry->id) == displayName) {
            if (id)
                *id = entry->id;
            return entry->plugin;
        }
    }
    return nullptr;
}

QStringList DeviceRegistry::displayNamesForSuffix(const QString &suffix) const
{
    // A multi-map hands back the values of one key newest first.
    QStringList names = m_suffixes.values(suffix.toLower());
    // Restores registration order: if device A and then device B register "fit", values gives [B,
    // A] and the reversal gives [A, B].
    std::reverse(names.begin(), names.end());
    return names;
}
