// Which mounted volumes are the watch's drive: a volume whose block device sits on the watch's
// USB device, or one of the folders configured as drive roots (the simulated watch's drive).
#pragma once

#include <QStringList>

class WatchVolumes
{
public:
    static constexpr char RootsVariable[] = "LOGBRIDGE_WATCH_DRIVE_ROOTS";
    static constexpr char RootsSetting[] = "device/wristgps/DriveRoots";

    // The roots that may be the watch's drive: mounted local volumes on the watch's USB device,
    // each device once, then the configured roots that exist.
    static QStringList candidateRoots();
    // The folders named by the environment variable (":"-separated) and the setting.
    static QStringList configuredRoots();
    // Block devices on the watch's USB device that are not mounted, e.g. "/dev/sdb1".
    static QStringList unmountedWatchDevices();
    // Whether the block device (e.g. "/dev/sdb1") sits on a USB device of the watch's maker.
    static bool isOnWatch(const QByteArray &blockDevice);
};
