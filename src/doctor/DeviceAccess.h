// Whether a user may read and write a device node, judged from its owner, group, mode bits and
// access list (the "uaccess" tag of udev grants the seat user an entry there), without opening
// it.
#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

// Who asks: a user id and the groups the user's processes carry.
struct DeviceUser
{
    uid_t uid = 0;
    QList<gid_t> groups;

    // The user this process runs as, with the groups it carries now.
    static DeviceUser current();
};

struct DeviceAccess
{
    bool exists = false;
    bool mayReadWrite = false;
    // The node's group, by name when the system knows it.
    QString group;
    // Whether the group's mode bits grant reading and writing, so joining it would help.
    bool groupMayReadWrite = false;
};

DeviceAccess deviceAccess(const QString &path, const DeviceUser &user);
