// The device kinds the loaded plug-ins offer, in registration order, with the suffixes they import.
#pragma once

#include "DeviceEntry.h"

#include <QList>
#include <QMultiMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;

class DeviceRegistry
{
public:
    // Registers every device kind of each root object that is a device plug-in, in order;
    // onRegistered sees each new entry.
    void registerPlugins(const QList<QObject *> &roots,
                         const std::function<void(const DeviceEntry &)> &onRegistered = {});

    int count() const { return int(m_entries.size()); }
    // The entry at index, or null when the index is out of range.
    const DeviceEntry *deviceAt(int index) const;
    // The plug-in of the first entry whose display name is exactly displayName, or null.
    DevicePluginInterface *findDevice(const QString &displayName, int *id) const;
    // Display names of the devices that import files with this suffix, in registration order.
    QStringList displayNamesForSuffix(const QString &suffix) const;

private:
    std::vector<std::unique_ptr<DeviceEntry>> m_entries;
    QMultiMap<QString, QString> m_suffixes;
};
