#include "RememberedSelections.h"

#include "ApplicationDatabase.h"

namespace {
const QString kMainSection = QStringLiteral("MAIN");
const QString kUserKey = QStringLiteral("user");
const QString kDeviceKey = QStringLiteral("device");
const QString kPortKey = QStringLiteral("port");

std::optional<int> storedIndex(const ApplicationDatabase::Settings &settings, const QString &key)
{
    bool ok = false;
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
    m_database.loadSettings(kMainSection, main);
    return {storedIndex(main, kUserKey), storedIndex(main, kDeviceKey)};
}

std::optional<QString> RememberedSelections::port(const QString &device) const
{
    ApplicationDatabase::Settings section;
    m_database.loadSettings(device, section);
    if (!section.contains(kPortKey))
        return std::nullopt;
    return section.value(kPortKey);
}

void RememberedSelections::store(int userIndex, int deviceIndex, const QString &device,
                                 const QString &port)
{
    m_database.saveSettings(kMainSection, {{kUserKey, QString::number(userIndex)},
                                           {kDeviceKey, QString::number(deviceIndex)}});
    if (!port.isEmpty() && !device.isEmpty())
        m_database.saveSettings(device, {{kPortKey, port}});
}
