// The FTDI adapters that device plug-ins open by index, on whichever back end serves them.
#include "FtdiAdapter.h"

#include "FTD2XXIODevice.h"
#include "FtdiSerialDevice.h"
#include "ProgramIdentity.h"

#include <QLoggingCategory>
#include <QSerialPortInfo>
#include <QSettings>

Q_LOGGING_CATEGORY(lcFtdiAdapter, "logbridge.ftdiadapter", QtInfoMsg)

namespace FtdiAdapter {

// Ports with no USB id get 0 for both ids, so they never match FtdiVendorId.
QList<SerialPortListing> systemSerialPorts()
{
    QList<SerialPortListing> result;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        SerialPortListing port;
        port.path = info.systemLocation();
        port.vendorId = info.hasVendorIdentifier() ? info.vendorIdentifier() : 0;
        port.productId = info.hasProductIdentifier() ? info.productIdentifier() : 0;
        port.serialNumber = info.serialNumber();
        result.append(port);
    }
    return result;
}

FtdiBackendInputs currentInputs()
{
    // Settings are read again on every call, so a changed back end or port applies to the next
    // create() without a restart.
    const QSettings settings{QLatin1String(ProgramIdentity::OrganizationName),
                             QLatin1String(ProgramIdentity::ApplicationName)};
    FtdiBackendInputs inputs;
    inputs.d2xxLoadable = FTD2XXIODevice::isAvailable();
    inputs.backendSetting = settings.value(BackendKey).toString();
    inputs.portSetting = settings.value(PortKey).toString();
    // The D2XX library serves without the listing unless the serial driver is asked for.
    if (!inputs.d2xxLoadable ||
        inputs.backendSetting.trimmed().toLower() == QLatin1String("serial"))
        inputs.ports = systemSerialPorts();
    return inputs;
}

bool isAvailable()
{
    // Only adapter 0 is checked, so the port setting alone makes an adapter available.
    return chooseFtdiBackend(currentInputs(), 0).backend != FtdiBackend::None;
}

std::unique_ptr<QIODevice> create(int index, const SerialSettings &settings)
{
    // The inputs are gathered again here, and the reason for the choice is logged along with the
    // chosen port.
    const FtdiBackendChoice choice = chooseFtdiBackend(currentInputs(), index);
    qCDebug(lcFtdiAdapter) << "Adapter" << index << "port" << choice.port << ":" << choice.reason;
    switch (choice.backend) {
    case FtdiBackend::D2xx:
        // The D2XX device opens by index, while the kernel device takes the chosen port path.
        return std::make_unique<FTD2XXIODevice>(index, settings);
    case FtdiBackend::KernelSerial:
        return std::make_unique<FtdiSerialDevice>(choice.port, settings);
    case FtdiBackend::None:
        break;
    }
    // Null when no back end serves this index, for example an index past the listed FTDI ports.
    return nullptr;
}

} // namespace FtdiAdapter
