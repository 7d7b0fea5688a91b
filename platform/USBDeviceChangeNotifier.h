// Tells when a USB device was plugged in or out, from the udev monitor of the "usb" subsystem.
#pragma once

#include <QObject>
#include <QTimer>

struct udev;
struct udev_monitor;
class QSocketNotifier;

class USBDeviceChangeNotifier : public QObject
{
    Q_OBJECT

public:
    explicit USBDeviceChangeNotifier(QObject *parent = nullptr);
    ~USBDeviceChangeNotifier() override;

    // False when no udev monitor could be set up; the notifier then stays silent.
    bool isMonitoring() const { return m_monitor != nullptr; }

    // Handles the action of one udev event: "add" and "remove" change the set of devices. One
    // plug-in brings a burst of events (the device, then each of its interfaces), which end in
    // one signal once the burst has settled.
    void handleAction(const QByteArray &action);

signals:
    void onUSBDeviceChange();

private:
    void readEvents();

    struct udev *m_udev = nullptr;
    struct udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_settle;
};
