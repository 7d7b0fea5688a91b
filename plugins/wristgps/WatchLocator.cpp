// Finds the watch as HID device and as drive.
#include "WatchLocator.h"

#include "HidApiBackend.h"
#include "QextHidDevice.h"
#include "WatchLog.h"
#include "WatchVolumes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace {
// Null until setBackend is called, and then backend() falls back to the hidapi backend; not owned
// here.
IHidBackend *currentBackend = nullptr;
// Default-constructed, so WatchPacing's defaults apply until setPacing replaces them; the waits
// below read it again on every attempt.
WatchPacing currentPacing;

// Maps "USB n" names to the device info from listings; a function-local static, built on first
// use.
QMap<QString, HidPortInfo> &portTable()
{
    static QMap<QString, HidPortInfo> table;
    return table;
}
} // namespace

void WatchLocator::setBackend(IHidBackend *backend)
{
    currentBackend = backend;
}

IHidBackend *WatchLocator::backend()
{
    // Created on the first call and used only while no backend is set.
    static HidApiBackend hidApi;
    return currentBackend ? currentBackend : &hidApi;
}

void WatchLocator::setPacing(const WatchPacing &pacing)
{
    currentPacing = pacing;
}

const WatchPacing &WatchLocator::pacing()
{
    return currentPacing;
}

void WatchLocator::sleep(int ms)
{
    QThread::msleep(ulong(ms));
}

QStringList WatchLocator::listWatchPorts()
{
    QStringList names;
    const QList<HidPortInfo> found = backend()->enumerate(VendorId, ProductId);
    // info is a copy, so naming it leaves the enumerated list unchanged; "USB 1" is whichever
    // device the backend reports first.
    for (HidPortInfo info : found) {
        info.portName = QStringLiteral("USB %1").arg(names.size() + 1);
        portTable().insert(info.portName, info);
        names.append(info.portName);
    }
    return names;
}

std::unique_ptr<QextHidDevice> WatchLocator::openWatchPort(const QString &name)
{
    const auto entry = portTable().constFind(name);
    if (entry == portTable().constEnd())
        return nullptr;
    return std::make_unique<QextHidDevice>(backend(), *entry);
}

std::unique_ptr<QextHidDevice> WatchLocator::waitForWatchPort()
{
    // Sleeps before each listing, so with the defaults it gives up after 40 tries of 250 ms, about
    // 10 s; several watches count as failure, just as none do.
    for (int attempt = 0; attempt < pacing().attempts; ++attempt) {
        sleep(pacing().intervalMs);
        const QStringList ports = listWatchPorts();
        if (ports.size() == 1)
            return openWatchPort(ports.first());
    }
    return nullptr;
}

bool WatchLocator::isWatchDrive(const QString &root)
{
    const QDir dir(root);
    // A root qualifies only with a SETTINGS folder that holds M255-1.SET or M255.SET.
    return QFileInfo(dir.filePath(QStringLiteral("SETTINGS"))).isDir() &&
           (QFileInfo::exists(dir.filePath(QStringLiteral("SETTINGS/M255-1.SET"))) ||
            QFileInfo::exists(dir.filePath(QStringLiteral("SETTINGS/M255.SET"))));
}

QStringList WatchLocator::listWatchDrives()
{
    // With no watch on HID there is no drive to wait for, so the call returns at once instead of
    // polling for driveSearchMs.
    if (listWatchPorts().isEmpty())
        return {};
    QElapsedTimer searching;
    searching.start();
    for (;;) {
        QStringList drives;
        const QStringList roots = WatchVolumes::candidateRoots();
        for (const QString &root : roots) {
            if (isWatchDrive(root))
                drives.append(root);
        }
        // Returns once any root qualifies, or empty once driveSearchMs (5000 ms by default) has
        // passed; otherwise it retries every driveRetryMs.
        if (!drives.isEmpty() || searching.elapsed() >= pacing().driveSearchMs)
            return drives;
        qCDebug(lcWatch) << "Waiting for MSD to mount";
        sleep(pacing().driveRetryMs);
    }
}

std::optional<QDir> WatchLocator::waitForWatchDrive(const QString &expectedRoot)
{
    // cleanPath removes differences such as a trailing slash before the comparison with the listed
    // roots.
    const QString expected = expectedRoot.isEmpty() ? QString() : QDir::cleanPath(expectedRoot);
    for (int attempt = 0; attempt < pacing().attempts; ++attempt) {
        sleep(pacing().intervalMs);
        // Each attempt may itself wait up to driveSearchMs here, so the whole wait can last far
        // longer than attempts times intervalMs.
        const QStringList drives = listWatchDrives();
        QString found;
        if (!expected.isEmpty() && drives.contains(expected))
            found = expected;
        else if (expected.isEmpty() && drives.size() == 1)
            found = drives.first();
        if (!found.isEmpty()) {
            // Waits driveSettleMs more after finding the drive before returning it.
            sleep(pacing().driveSettleMs);
            return QDir(found);
        }
    }
    return std::nullopt;
}

QString WatchLocator::mountAdvice()
{
    const QStringList devices = WatchVolumes::unmountedWatchDevices();
    // When no unmounted watch device is reported, the advice shows the placeholder /dev/sdX1.
    const QString device = devices.isEmpty() ? QStringLiteral("/dev/sdX1") : devices.first();
    return QCoreApplication::translate(
               "WatchLocator",
               "The watch is attached, but its drive is not mounted. Open it in the desktop's "
               "file manager, or mount it with \"udisksctl mount -b %1\", then try again.")
        .arg(device);
}
