/*
 * Reads and writes the remembered box choices through the application database. The user and
 * device indexes live as number strings in the MAIN section, and each device's port lives in a
 * section named after the device text.
 */
#include "RememberedSelections.h"

#include "ApplicationDatabase.h"

namespace {
const QString MainSection = QStringLiteral("MAIN");
const QString UserKey = QStringLiteral("user");
const QString DeviceKey = QStringLiteral("device");
const QString PortKey = QStringLiteral("port");

std::optional<int> storedIndex(const ApplicationDatabase::Settings &settings, const QString &key)
{
    bool ok = false;
    // A missing or non-numeric value fails toInt, so the caller gets nullopt rather than a
    // fallback index of 0.
    const int index = settings.value(key).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return index;
}
} // namespace

RememberedSelections::RememberedSelections(ApplicationDatabase &database)
    : m_database(database)
{
}

RememberedSelections::Indexes RememberedSelections::indexes() const
{
    ApplicationDatabase::Settings main;
    m_database.loadSettings(MainSection, main);
    return {storedIndex(main, UserKey), storedIndex(main, DeviceKey)};
}

std::optional<QString> RememberedSelections::port(const QString &device) const
{
    ApplicationDatabase::Settings section;
    m_database.loadSettings(device, section);
    if (!section.contains(PortKey))
        return std::nullopt;
    return section.value(PortKey);
}

void RememberedSelections::store(int userIndex, int deviceIndex, const QString &device,
                                 const QString &port)
{
    m_database.saveSettings(MainSection, {{UserKey, QString::number(userIndex)},
                                          {DeviceKey, QString::number(deviceIndex)}});
    // Without a port or device text nothing is written under the device, so a port stored earlier
    // stays.
    if (!port.isEmpty() && !device.isEmpty())
        m_database.saveSettings(device, {{PortKey, port}});
}
