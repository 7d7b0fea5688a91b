// Tells when a USB device was plugged in or out, from the udev monitor of the "usb" subsystem.
#include "USBDeviceChangeNotifier.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <libudev.h>

Q_LOGGING_CATEGORY(lcUsb, "logbridge.usb", QtInfoMsg)

namespace {
// Long enough for a serial adapter's driver to bind and its port to appear after the device.
constexpr int SettleMs = 300;
} // namespace

USBDeviceChangeNotifier::USBDeviceChangeNotifier(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &USBDeviceChangeNotifier::onUSBDeviceChange);

    m_udev = udev_new();
    if (m_udev)
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        qCDebug(lcUsb) << "No udev monitor; USB devices are not watched";
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        return;
    }
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &USBDeviceChangeNotifier::readEvents);
}

USBDeviceChangeNotifier::~USBDeviceChangeNotifier()
{
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void USBDeviceChangeNotifier::readEvents()
{
    // The monitor's socket is non-blocking: read every event that is waiting.
    while (udev_device *device = udev_monitor_receive_device(m_monitor)) {
        const char *action = udev_device_get_action(device);
        qCDebug(lcUsb) << "udev" << action << udev_device_get_syspath(device);
        handleAction(QByteArray(action));
        udev_device_unref(device);
    }
}

void USBDeviceChangeNotifier::handleAction(const QByteArray &action)
{
    if (action == "add" || action == "remove")
        m_settle.start();
}
