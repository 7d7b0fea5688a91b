// An FTDI adapter through the kernel's serial driver.
#include "FtdiSerialDevice.h"

#include <QLoggingCategory>
#include <QThread>

#include <linux/serial.h>
#include <sys/ioctl.h>

Q_LOGGING_CATEGORY(lcFtdiSerial, "logbridge.ftdiserial", QtInfoMsg)

namespace {
// The adapter needs a moment after opening before the first command reaches the unit, as it
// does through the D2XX library.
constexpr unsigned long SettleAfterOpenMs = 200;

// The serial driver's low-latency mode: ftdi_sio then sets the adapter's latency timer to 1 ms
// instead of its default 16 ms, so short replies arrive at once. Ports that know no such mode
// (pseudo-terminals, other drivers) refuse it, which leaves the link as it is.
bool requestLowLatency(int fd)
{
    serial_struct serial{};
    if (fd < 0 || ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return false;
    serial.flags |= ASYNC_LOW_LATENCY;
    return ioctl(fd, TIOCSSERIAL, &serial) == 0;
}
} // namespace

FtdiSerialDevice::FtdiSerialDevice(const QString &port, const SerialSettings &settings,
                                   QObject *parent)
    : SerialPortDevice(port, settings, parent)
    , m_path(port)
{
}

bool FtdiSerialDevice::open(OpenMode mode)
{
    if (!SerialPortDevice::open(mode)) {
        qCDebug(lcFtdiSerial) << "Unable to open the adapter's port" << m_path << ":"
                              << errorString();
        setErrorString(
            tr("Unable to open the FTDI adapter's serial port %1: %2").arg(m_path, errorString()));
        return false;
    }
    const bool lowLatency = requestLowLatency(nativeHandle());
    qCDebug(lcFtdiSerial) << "Opened the adapter's port" << m_path << "low latency:" << lowLatency;
    QThread::msleep(SettleAfterOpenMs);
    return true;
}
