// The PowerControl VI/7 link over the first FTDI adapter.
#include "FTD2XXTransport.h"

#include "FtdiAdapter.h"

namespace cranksix {

namespace {
constexpr int AdapterIndex = 0;
constexpr qint32 Baud38400 = 15;
constexpr qint32 EightDataBits = 3;
constexpr qint32 ReadTimeoutMs = 2000;

// Passed to FtdiAdapter::create as they stand; the field values are the adapter's codes for 38400
// baud, eight data bits and 2 s reads.
SerialSettings linkSettings()
{
    SerialSettings settings;
    settings.baudRate = Baud38400;
    settings.dataBits = EightDataBits;
    settings.parity = 0;
    settings.stopBits = 0;
    settings.flowControl = 0;
    settings.timeoutMs = ReadTimeoutMs;
    return settings;
}
} // namespace

FTD2XXTransport::FTD2XXTransport() = default;

FTD2XXTransport::~FTD2XXTransport()
{
    if (m_device)
        m_device->close();
}

bool FTD2XXTransport::open(const QString &)
{
    // Any device from an earlier open is released before a new one is created.
    m_device.reset();
    m_device = FtdiAdapter::create(AdapterIndex, linkSettings());
    // Opened unbuffered, so each read and write goes straight to the adapter.
    return m_device && m_device->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

qint64 FTD2XXTransport::write(const char *bytes, qint64 count)
{
    // Gives -1 when no device is open, which SendCommand and ReceiveResponse treat as a broken
    // link.
    return m_device && m_device->isOpen() ? m_device->write(bytes, count) : -1;
}

qint64 FTD2XXTransport::read(char *buffer, qint64 count)
{
    return m_device && m_device->isOpen() ? m_device->read(buffer, count) : -1;
}

} // namespace cranksix
