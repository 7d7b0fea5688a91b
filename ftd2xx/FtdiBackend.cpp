// Which driver serves an FTDI adapter.
#include "FtdiBackend.h"

#include <QCoreApplication>

namespace {
// The translation context of the reasons.
struct Text
{
    // Gives the reasons their own translation context, "FtdiBackend".
    Q_DECLARE_TR_FUNCTIONS(FtdiBackend)
};

FtdiBackendChoice kernelSerialChoice(const FtdiBackendInputs &inputs, int index, const QString &why)
{
    // The port setting replaces adapter 0 only. With the setting, adapter 1 is still ports[1] of
    // the FTDI listing, so the setting's port and the first listed port can both be in use.
    if (index == 0 && !inputs.portSetting.trimmed().isEmpty())
        return {FtdiBackend::KernelSerial, inputs.portSetting.trimmed(),
                why + Text::tr(" The setting \"ftdi/port\" names its port.")};
    const QList<SerialPortListing> ports = ftdiPorts(inputs.ports);
    // A negative index or one past the end gives None. With two FTDI ports, index 2 → None.
    if (index < 0 || index >= ports.size())
        return {FtdiBackend::None, QString(),
                why + Text::tr(" No FTDI adapter is connected as a serial port.")};
    // The message counts from 1, so index 0 is reported as port 1.
    return {FtdiBackend::KernelSerial, ports[index].path,
            why + Text::tr(" It is the FTDI serial port %1 the system lists.").arg(index + 1)};
}
} // namespace

QList<SerialPortListing> ftdiPorts(const QList<SerialPortListing> &ports)
{
    QList<SerialPortListing> result;
    for (const SerialPortListing &port : ports) {
        // Only the vendor id is compared; the product id plays no part.
        if (port.vendorId == FtdiVendorId)
            result.append(port);
    }
    return result;
}

FtdiBackendChoice chooseFtdiBackend(const FtdiBackendInputs &inputs, int index)
{
    // Trimmed and lower-cased, so " D2XX " forces the library just as "d2xx" does.
    const QString forced = inputs.backendSetting.trimmed().toLower();
    if (forced == QLatin1String("serial"))
        return kernelSerialChoice(
            inputs, index, Text::tr("The setting \"ftdi/backend\" asks for the serial driver."));
    if (forced == QLatin1String("d2xx")) {
        if (inputs.d2xxLoadable)
            return {FtdiBackend::D2xx, QString(),
                    Text::tr("The setting \"ftdi/backend\" asks for the D2XX library.")};
        // A forced D2XX never falls back to the serial driver, even when FTDI ports are listed.
        return {FtdiBackend::None, QString(),
                Text::tr("The setting \"ftdi/backend\" asks for the D2XX library, which cannot be "
                         "loaded.")};
    }
    if (inputs.d2xxLoadable)
        return {FtdiBackend::D2xx, QString(), Text::tr("The D2XX library is installed.")};
    // Reached with any other setting value while the library cannot load.
    return kernelSerialChoice(
        inputs, index, Text::tr("The D2XX library is not installed; the serial driver serves."));
}
