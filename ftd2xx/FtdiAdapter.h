// The FTDI adapters that device plug-ins open by index: served by the D2XX library when it
// loads, otherwise by the kernel's serial driver through the adapter's serial port (see
// FtdiBackend.h for the rules and the settings "ftdi/backend" and "ftdi/port").
#pragma once

#include "FtdiBackend.h"
#include "SerialSettings.h"

#include <QIODevice>

#include <memory>

namespace FtdiAdapter {

inline const QString BackendKey = QStringLiteral("ftdi/backend");
inline const QString PortKey = QStringLiteral("ftdi/port");

// What decides the back end on this machine now: the D2XX library, the settings and the
// serial ports the system lists.
FtdiBackendInputs currentInputs();

// The serial ports the system lists, with their USB ids.
QList<SerialPortListing> systemSerialPorts();

// Whether either back end can serve adapter 0; call it before offering an adapter's port.
bool isAvailable();

// A device for the adapter, not yet open; null when neither back end can serve it.
std::unique_ptr<QIODevice> create(int index, const SerialSettings &settings);

} // namespace FtdiAdapter
