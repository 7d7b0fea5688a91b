// Which driver serves an FTDI adapter: the D2XX library, or the kernel's serial driver through
// the adapter's serial port. A pure choice over what the machine offers, so it is the same for
// the program, the device check and the tests.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The USB vendor id of FTDI adapters.
inline constexpr quint16 FtdiVendorId = 0x0403;

// One serial port as the system lists it; ports without a USB id carry vendorId 0.
struct SerialPortListing
{
    QString path; // such as /dev/ttyUSB0
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString serialNumber;
};

enum class FtdiBackend {
    None,         // nothing can serve the adapter
    D2xx,         // the D2XX library
    KernelSerial, // the kernel's serial driver, as a serial port
};

struct FtdiBackendChoice
{
    FtdiBackend backend = FtdiBackend::None;
    // The serial port of the kernel-serial back end; empty otherwise.
    QString port;
    // Why this back end (or none), in the user's words.
    QString reason;
};

// What decides the choice.
struct FtdiBackendInputs
{
    // Whether the D2XX library loads.
    bool d2xxLoadable = false;
    // The setting "ftdi/backend": "d2xx" or "serial" force one; anything else chooses on its own.
    QString backendSetting;
    // The setting "ftdi/port": the serial port of adapter 0 when the kernel serves it.
    QString portSetting;
    // The system's serial ports in the order it lists them.
    QList<SerialPortListing> ports;
};

// The back end of adapter `index`. The D2XX library comes first when it loads, unless the
// setting forces the kernel's driver; adapter n is then the n-th FTDI port of the listing, and
// the port setting replaces adapter 0.
FtdiBackendChoice chooseFtdiBackend(const FtdiBackendInputs &inputs, int index);

// The FTDI ports of a listing, in its order.
QList<SerialPortListing> ftdiPorts(const QList<SerialPortListing> &ports);
