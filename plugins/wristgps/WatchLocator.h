// Finds the watch in both its forms: as HID device (the port table "USB 1", "USB 2", ...) and as
// drive (a volume holding the watch's settings), with the waits after a mode switch.
#pragma once

#include "HidBackend.h"

#include <QDir>
#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>

class QextHidDevice;

// How long the waits for the watch take; tests shorten them.
struct WatchPacing
{
    int attempts = 40;
    int intervalMs = 250;
    int driveSearchMs = 5000;
    int driveRetryMs = 500;
    int driveSettleMs = 500;
    int contactStepMs = 300;
};

class WatchLocator
{
public:
    static constexpr int VendorId = 0x0CC2;
    static constexpr int ProductId = 0xD703;

    // The HID access used from now on (the hidapi library unless a test sets another); not owned.
    static void setBackend(IHidBackend *backend);
    static IHidBackend *backend();
    static void setPacing(const WatchPacing &pacing);
    static const WatchPacing &pacing();

    // One "USB %1" name per watch attached, updating the port table.
    static QStringList listWatchPorts();
    // A closed device for that port name, or null.
    static std::unique_ptr<QextHidDevice> openWatchPort(const QString &name);
    // Waits until exactly one watch is attached as HID device.
    static std::unique_ptr<QextHidDevice> waitForWatchPort();
    // The roots of the watch drives mounted now; none at once when no watch is attached.
    static QStringList listWatchDrives();
    // Waits until exactly one watch drive is mounted; with expectedRoot set, until that drive
    // (the one the operation started with) is among them.
    static std::optional<QDir> waitForWatchDrive(const QString &expectedRoot = QString());
    // Whether a folder is laid out as the watch's drive.
    static bool isWatchDrive(const QString &root);
    // Words for a user whose watch is attached but whose drive is not mounted.
    static QString mountAdvice();

    static void sleep(int ms);
};
