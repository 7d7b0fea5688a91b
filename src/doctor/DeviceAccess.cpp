// Whether a user may read and write a device node.
#include "DeviceAccess.h"

#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

namespace {
constexpr mode_t ReadWrite = 06;

// The POSIX access list as the kernel stores it in the "system.posix_acl_access" attribute: a
// 4-byte version, then entries of tag (2 bytes), permissions (2 bytes) and id (4 bytes).
constexpr quint32 AclVersion = 2;
constexpr quint16 AclUser = 0x02;
constexpr quint16 AclGroup = 0x08;
constexpr quint16 AclMask = 0x10;

// Whether an access-list entry for this user, or for one of its groups, grants reading and
// writing (within the list's mask).
bool aclGrants(const QByteArray &path, const DeviceUser &user)
{
    char buffer[1024];
    const ssize_t size =
        getxattr(path.constData(), "system.posix_acl_access", buffer, sizeof buffer);
    if (size < 4)
        return false;
    quint32 version = 0;
    std::memcpy(&version, buffer, 4);
    if (version != AclVersion)
        return false;
    quint16 mask = ReadWrite;
    bool named = false;
    for (ssize_t at = 4; at + 8 <= size; at += 8) {
        quint16 tag = 0;
        quint16 permissions = 0;
        quint32 id = 0;
        std::memcpy(&tag, buffer + at, 2);
        std::memcpy(&permissions, buffer + at + 2, 2);
        std::memcpy(&id, buffer + at + 4, 4);
        if (tag == AclMask)
            mask = permissions;
        else if ((tag == AclUser && id == user.uid) ||
                 (tag == AclGroup && user.groups.contains(gid_t(id))))
            named = named || (permissions & ReadWrite) == ReadWrite;
    }
    return named && (mask & ReadWrite) == ReadWrite;
}

QString groupName(gid_t gid)
{
    const group *entry = getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}
} // namespace

DeviceUser DeviceUser::current()
{
    DeviceUser user;
    user.uid = getuid();
    user.groups.append(getgid());
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        QVector<gid_t> groups(count);
        const int filled = getgroups(count, groups.data());
        for (int i = 0; i < filled; ++i) {
            if (!user.groups.contains(groups[i]))
                user.groups.append(groups[i]);
        }
    }
    return user;
}

DeviceAccess deviceAccess(const QString &path, const DeviceUser &user)
{
    DeviceAccess access;
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {
    };
    if (stat(native.constData(), &info) != 0)
        return access;
    access.exists = true;
    access.group = groupName(info.st_gid);
    access.groupMayReadWrite = ((info.st_mode >> 3) & ReadWrite) == ReadWrite;
    if (user.uid == 0)
        access.mayReadWrite = true;
    else if (info.st_uid == user.uid)
        access.mayReadWrite = ((info.st_mode >> 6) & ReadWrite) == ReadWrite;
    else if (aclGrants(native, user))
        access.mayReadWrite = true;
    else if (user.groups.contains(info.st_gid))
        access.mayReadWrite = access.groupMayReadWrite;
    else
        access.mayReadWrite = (info.st_mode & ReadWrite) == ReadWrite;
    return access;
}
