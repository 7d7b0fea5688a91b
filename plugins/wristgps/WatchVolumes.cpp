// Finds the watch's drive among the mounted volumes through udev.
#include "WatchVolumes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStorageInfo>

#include <libudev.h>
#include <memory>
#include <sys/stat.h>

namespace {
// The USB vendor id, as the four hex digits udev reports in idVendor, that marks a device as the
// watch's.
constexpr char WatchVendor[] = "0cc2";

// File systems reached over a network: never the watch, and slow to look at.
bool isNetworkFileSystem(const QByteArray &type)
{
    // Types are matched exactly against QStorageInfo::fileSystemType, so a network type not in
    // this set counts as local and goes on to the udev check.
    static const QSet<QByteArray> network = {
        "nfs",  "nfs4",  "cifs",       "smb3",  "smbfs",      "9p",        "afs",
        "ceph", "sshfs", "fuse.sshfs", "davfs", "fuse.davfs", "glusterfs", "fuse.glusterfs"};
    return network.contains(type);
}

// One deleter for all three udev handles, so each unique_ptr releases its object with the matching
// unref call on every return path.
struct UdevDeleter
{
    void operator()(udev *context) const { udev_unref(context); }
    void operator()(udev_device *device) const { udev_device_unref(device); }
    void operator()(udev_enumerate *enumeration) const { udev_enumerate_unref(enumeration); }
};

// A block device counts as the watch's only if it has a USB device among its parents and that
// device's idVendor equals WatchVendor; a missing parent or attribute gives false.
bool deviceOnWatch(udev_device *device)
{
    // The parent found here belongs to the child device and is released along with it, so it gets
    // no unique_ptr of its own.
    udev_device *usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
    const char *vendor = usb ? udev_device_get_sysattr_value(usb, "idVendor") : nullptr;
    return vendor && qstrcmp(vendor, WatchVendor) == 0;
}
} // namespace

bool WatchVolumes::isOnWatch(const QByteArray &blockDevice)
{
    struct stat status;
    // Only paths under /dev that stat as block devices go on, so volumes whose device is a name
    // such as "tmpfs" are rejected before any udev context is made.
    if (!blockDevice.startsWith("/dev/") || stat(blockDevice.constData(), &status) != 0 ||
        !S_ISBLK(status.st_mode))
        return false;
    std::unique_ptr<udev, UdevDeleter> context(udev_new());
    if (!context)
        return false;
    // The block device is looked up by its major and minor number from st_rdev, not by its path.
    std::unique_ptr<udev_device, UdevDeleter> device(
        udev_device_new_from_devnum(context.get(), 'b', status.st_rdev));
    return device && deviceOnWatch(device.get());
}

QStringList WatchVolumes::configuredRoots()
{
    // Environment roots come before the setting's; "a::b" yields two entries because empty parts
    // are skipped.
    QStringList roots =
        qEnvironmentVariable(RootsVariable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    roots += QSettings().value(QLatin1String(RootsSetting)).toStringList();
    QStringList clean;
    // cleanPath makes "/media/w/" and "/media/w" equal, so a root named in both sources is kept
    // once, at its first position.
    for (const QString &root : qAsConst(roots)) {
        const QString path = QDir::cleanPath(root);
        if (!clean.contains(path))
            clean.append(path);
    }
    return clean;
}

QStringList WatchVolumes::candidateRoots()
{
    QStringList roots;
    QSet<QByteArray> devices;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        // Network and unready volumes are dropped before isOnWatch, so stat and udev never touch
        // them.
        if (!volume.isValid() || !volume.isReady() || isNetworkFileSystem(volume.fileSystemType()))
            continue;
        // One device mounted twice counts once.
        if (devices.contains(volume.device()) || !isOnWatch(volume.device()))
            continue;
        devices.insert(volume.device());
        roots.append(volume.rootPath());
    }
    // Configured roots follow the detected ones, and each one must exist as a folder at the time
    // of the call; a root already found through udev is not added again.
    for (const QString &root : configuredRoots()) {
        if (QFileInfo(root).isDir() && !roots.contains(root))
            roots.append(root);
    }
    return roots;
}

QStringList WatchVolumes::unmountedWatchDevices()
{
    QStringList found;
    std::unique_ptr<udev, UdevDeleter> context(udev_new());
    if (!context)
        return found;
    std::unique_ptr<udev_enumerate, UdevDeleter> enumeration(udev_enumerate_new(context.get()));
    udev_enumerate_add_match_subsystem(enumeration.get(), "block");
    udev_enumerate_scan_devices(enumeration.get());
    // Every mounted device node is collected, so a partition mounted at any path is left out of
    // the result.
    QSet<QByteArray> mounted;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        mounted.insert(volume.device());
    udev_list_entry *entry;
    // All block devices are scanned, whole disks and partitions alike, so an unmounted disk and
    // its unmounted partitions on the watch are each listed.
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get()))
    {
        std::unique_ptr<udev_device, UdevDeleter> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        // A device whose syspath cannot be opened, or which has no /dev node, is skipped.
        const char *node = device ? udev_device_get_devnode(device.get()) : nullptr;
        if (node && deviceOnWatch(device.get()) && !mounted.contains(node))
            found.append(QString::fromLocal8Bit(node));
    }
    return found;
}
