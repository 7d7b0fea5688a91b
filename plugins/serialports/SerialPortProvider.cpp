// The serial-port provider over the machine's serial ports.
#include "SerialPortProvider.h"

#include "ProgramIdentity.h"
#include "SerialPortDevice.h"

#include <QSerialPortInfo>
#include <QSettings>

namespace {
const QString ExtraPortsKey = QStringLiteral("serial/extraPorts");

// Pseudo-terminals and unusual devices are never reported by the system, so users and tests
// name them in the settings.
QStringList extraPorts()
{
    // Opens the settings store under explicitly named organisation and application, not the
    // default QSettings identity.
    const QSettings settings{QLatin1String(ProgramIdentity::OrganizationName),
                             QLatin1String(ProgramIdentity::ApplicationName)};
    QStringList ports;
    const QStringList entries = settings.value(ExtraPortsKey).toStringList();
    for (const QString &entry : entries) {
        // Entries are trimmed, blank ones are dropped and repeats are kept once, in settings
        // order.
        const QString path = entry.trimmed();
        if (!path.isEmpty() && !ports.contains(path))
            ports.append(path);
    }
    return ports;
}
} // namespace

SerialPortProvider::SerialPortProvider(QObject *parent)
    : QObject(parent)
{
}

bool SerialPortProvider::isUnavailable()
{
    // Builds the whole id list on each call, so a port that appears later makes the provider
    // available.
    return portIds().isEmpty();
}

QStringList SerialPortProvider::portIds()
{
    QStringList ids;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports)
        ids.append(port.systemLocation());
    // System ports come first; an extra path the system already reports is not listed twice.
    for (const QString &path : extraPorts()) {
        if (!ids.contains(path))
            ids.append(path);
    }
    return ids;
}

QString SerialPortProvider::portName(const QString &id)
{
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
        if (port.systemLocation() != id)
            continue;
        // A port without a description is named by its port name alone.
        return port.description().isEmpty()
                   ? port.portName()
                   : QStringLiteral("%1 (%2)").arg(port.portName(), port.description());
    }
    // An id that is neither a system port nor an extra port gets an empty name.
    return extraPorts().contains(id) ? id : QString();
}

QIODevice *SerialPortProvider::openPort(const QString &id, const SerialSettings &settings)
{
    // An id that is not offered is passed on as an empty string; a device is still returned.
    return new SerialPortDevice(portIds().contains(id) ? id : QString(), settings);
}
