// The user, device and port boxes' choices, kept in the application database's settings so that
// the next start offers them again.
#pragma once

#include <QString>

#include <optional>

class ApplicationDatabase;

class RememberedSelections
{
public:
    explicit RememberedSelections(ApplicationDatabase &database);

    struct Indexes
    {
        std::optional<int> user;
        std::optional<int> device;
    };
    // The user and device box indexes stored last; a missing or unreadable one is empty.
    Indexes indexes() const;
    // The port last used with the device (a device box text), when one is stored.
    std::optional<QString> port(const QString &device) const;
    // Stores the box indexes, and the port under the device when both texts are not empty.
    void store(int userIndex, int deviceIndex, const QString &device, const QString &port);

private:
    ApplicationDatabase &m_database;
};
