// A QIODevice over an FTDI USB-serial adapter, driven through the D2XX library "ftd2xx".
#include "FTD2XXIODevice.h"

#include "ioutil.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <limits>
#include <type_traits>

// Info is the category's lowest enabled level by default, so the qCDebug lines of LOG_LINE stay
// hidden until the category is turned on.
Q_LOGGING_CATEGORY(lcFtd2xx, "logbridge.ftd2xx", QtInfoMsg)

// Every diagnostic of this file names its line, as device code does throughout.
#define LOG_LINE(message) qCDebug(lcFtd2xx).noquote() << deviceLogLine(Source, __LINE__, message)

namespace {
// The source name that deviceLogLine puts in front of each line number.
const char Source[] = "ftd2xx\\FTD2XXIODevice";
const char LibraryName[] = "ftd2xx";

// Short replies arrive after this much delay at most, not after the adapter's default 16 ms.
constexpr D2xx::Uchar LatencyMs = 10;
// The adapter needs a moment after opening before the first command reaches the unit.
constexpr unsigned long SettleAfterOpenMs = 200;

// Only settings code 3 gives eight data bits. Every other code, out-of-range ones included, gives
// seven.
D2xx::Uchar wordLengthFromCode(qint32 code)
{
    return code == 3 ? D2xx::Bits8 : D2xx::Bits7;
}

// Code 2 gives two stop bits; any other code gives one.
D2xx::Uchar stopBitsFromCode(qint32 code)
{
    return code == 2 ? D2xx::StopBits2 : D2xx::StopBits1;
}

D2xx::Uchar parityFromCode(qint32 code)
{
    // Codes 0 to 4 pass through unchanged as the driver's parity value. Anything else becomes 0,
    // so -1 → 0 and 5 → 0.
    return code >= 0 && code <= 4 ? D2xx::Uchar(code) : 0;
}

D2xx::Ushort flowFromCode(qint32 code)
{
    // Code 1 → RTS/CTS, code 2 → XON/XOFF, and any other code → no flow control.
    switch (code) {
    case 1:
        return D2xx::FlowRtsCts;
    case 2:
        return D2xx::FlowXonXoff;
    default:
        return D2xx::FlowNone;
    }
}
} // namespace

FTD2XXIODevice::FTD2XXIODevice(int deviceIndex, const SerialSettings &settings, QObject *parent)
    : QIODevice(parent)
    , m_deviceIndex(deviceIndex)
    , m_settings(settings)
    , m_library(std::make_unique<QLibrary>(QLatin1String(LibraryName)))
{
    // A failed load leaves every entry point null and m_complete false. The object is still built,
    // but open() refuses before calling into the driver.
    if (m_library->load())
        resolveEntryPoints();
    else
        LOG_LINE(QStringLiteral("Unable to load D2XX library: %1").arg(m_library->errorString()));
    // logLibraryVersion checks its own pointer, so it is safe to call even when the load failed.
    logLibraryVersion();
}

FTD2XXIODevice::~FTD2XXIODevice()
{
    // Closing comes before unloading because close() calls purge and close through the library.
    close();
    m_library->unload();
}

bool FTD2XXIODevice::isAvailable()
{
    // Only loading is tested. A library that loads but lacks an entry point still counts as
    // available, and open() then fails on m_complete.
    QLibrary library{QLatin1String(LibraryName)};
    return library.load();
}

void FTD2XXIODevice::resolveEntryPoints()
{
    bool complete = true;
    // A generic lambda that casts each symbol to its own field's pointer type. It carries on after
    // a miss, so every missing name is logged.
    auto resolve = [this, &complete](auto &entry, const char *name) {
        entry =
            reinterpret_cast<std::remove_reference_t<decltype(entry)>>(m_library->resolve(name));
        if (!entry) {
            complete = false;
            LOG_LINE(QStringLiteral("Unable to resolve %1").arg(QLatin1String(name)));
        }
    };
    resolve(m_api.getLibraryVersion, "FT_GetLibraryVersion");
    resolve(m_api.open, "FT_Open");
    resolve(m_api.resetDevice, "FT_ResetDevice");
    resolve(m_api.setBaudRate, "FT_SetBaudRate");
    resolve(m_api.setDataCharacteristics, "FT_SetDataCharacteristics");
    resolve(m_api.setFlowControl, "FT_SetFlowControl");
    resolve(m_api.setTimeouts, "FT_SetTimeouts");
    resolve(m_api.setLatencyTimer, "FT_SetLatencyTimer");
    resolve(m_api.purge, "FT_Purge");
    resolve(m_api.getDriverVersion, "FT_GetDriverVersion");
    resolve(m_api.read, "FT_Read");
    resolve(m_api.write, "FT_Write");
    resolve(m_api.close, "FT_Close");
    // True only if all thirteen names resolved.
    m_complete = complete;
}

void FTD2XXIODevice::logLibraryVersion()
{
    D2xx::Dword version = 0;
    if (m_api.getLibraryVersion && m_api.getLibraryVersion(&version) == D2xx::Ok)
        LOG_LINE(QStringLiteral("D2XX Library Version: %1").arg(version));
    else
        LOG_LINE(QStringLiteral("Unable to Determine D2XX LIbrary Version"));
}

bool FTD2XXIODevice::open(OpenMode mode)
{
    // A second open is refused without touching the driver or the current handle.
    if (isOpen()) {
        LOG_LINE(QStringLiteral("Device already open "));
        return false;
    }
    // The QIODevice side opens first, so the close() calls in the failure paths below reset its
    // state. Unbuffered is added to whatever mode the caller gives.
    if (!QIODevice::open(mode | QIODevice::Unbuffered)) {
        LOG_LINE(QStringLiteral("Unable to open QIODevice"));
        return false;
    }

    D2xx::Handle handle = nullptr;
    // m_complete is tested first, so a null m_api.open is never called. A status of Ok with a null
    // handle is still a failure.
    if (!m_complete || m_api.open(m_deviceIndex, &handle) != D2xx::Ok || !handle) {
        LOG_LINE(QStringLiteral("Unable to open device: device=%1").arg(m_deviceIndex));
        setErrorString(tr("Unable to open FTDI adapter %1").arg(m_deviceIndex));
        // m_handle is still null here, so close() only resets the QIODevice state.
        close();
        return false;
    }
    m_handle = handle;

    // The handle is stored before the reset, so the close() on any later failure also closes it in
    // the driver.
    if (m_api.resetDevice(m_handle) != D2xx::Ok) {
        LOG_LINE(QStringLiteral("Unable to reset device"));
        setErrorString(tr("Unable to reset FTDI adapter %1").arg(m_deviceIndex));
        close();
        return false;
    }
    // applySettings stops at its first failed step, and the handle is then closed.
    if (!applySettings()) {
        LOG_LINE(QStringLiteral("Unable to apply device settings: device=%1").arg(m_deviceIndex));
        setErrorString(tr("Unable to configure FTDI adapter %1").arg(m_deviceIndex));
        close();
        return false;
    }

    // These only tune the link; a failure here leaves it usable, so their statuses are ignored.
    m_api.setLatencyTimer(m_handle, LatencyMs);
    m_api.purge(m_handle, D2xx::PurgeReceive | D2xx::PurgeTransmit);
    D2xx::Dword driverVersion = 0;
    m_api.getDriverVersion(m_handle, &driverVersion);

    LOG_LINE(QStringLiteral("Opened device: device=%1, driver_version=%2")
                 .arg(m_deviceIndex)
                 .arg(driverVersion));
    // This blocks the calling thread for the 200 ms the adapter needs before the first command.
    QThread::msleep(SettleAfterOpenMs);
    return true;
}

bool FTD2XXIODevice::applySettings()
{
    // The steps run in this order (baud rate, data characteristics, flow control, time-outs). The
    // baud rate is mapped from the settings code by baudRateFromCode.
    if (m_api.setBaudRate(m_handle, D2xx::Dword(baudRateFromCode(m_settings.baudRate))) !=
        D2xx::Ok) {
        LOG_LINE(QStringLiteral("Failed to set baud rate"));
        return false;
    }
    if (m_api.setDataCharacteristics(m_handle, wordLengthFromCode(m_settings.dataBits),
                                     stopBitsFromCode(m_settings.stopBits),
                                     parityFromCode(m_settings.parity)) != D2xx::Ok) {
        LOG_LINE(QStringLiteral("Failed to set data characteristics"));
        return false;
    }
    if (m_api.setFlowControl(m_handle, flowFromCode(m_settings.flowControl), 0, 0) != D2xx::Ok) {
        LOG_LINE(QStringLiteral("Failed to set flow control"));
        return false;
    }
    // A negative time-out becomes 0 (for example, -5 → 0). The same value bounds both reads and
    // writes.
    const D2xx::Dword timeout = D2xx::Dword(std::max<qint32>(m_settings.timeoutMs, 0));
    if (m_api.setTimeouts(m_handle, timeout, timeout) != D2xx::Ok) {
        LOG_LINE(QStringLiteral("Failed to set timeouts"));
        return false;
    }
    return true;
}

void FTD2XXIODevice::close()
{
    // The QIODevice side closes first, so isOpen() is false even when the driver refuses to close.
    QIODevice::close();
    if (!m_handle)
        return;
    // Purging discards whatever is still queued in either direction before the handle goes.
    m_api.purge(m_handle, D2xx::PurgeReceive | D2xx::PurgeTransmit);
    if (m_api.close(m_handle) != D2xx::Ok) {
        // The handle is kept, so a later close (the destructor's) tries again.
        LOG_LINE(QStringLiteral("Failed to close device: device=%1").arg(m_deviceIndex));
        return;
    }
    LOG_LINE(QStringLiteral("Closed device: device=%1").arg(m_deviceIndex));
    m_handle = nullptr;
}

qint64 FTD2XXIODevice::readData(char *data, qint64 maxSize)
{
    // Returns -1 on a closed device, which QIODevice reports as a read error.
    if (!m_handle)
        return -1;
    // The size is clamped to what one driver call takes. A request above 4294967295 bytes reads at
    // most that much, instead of wrapping to a small count.
    const D2xx::Dword wanted =
        D2xx::Dword(std::min<qint64>(maxSize, std::numeric_limits<D2xx::Dword>::max()));
    D2xx::Dword returned = 0;
    if (m_api.read(m_handle, data, wanted, &returned) != D2xx::Ok) {
        setErrorString(tr("Unable to read from FTDI adapter %1").arg(m_deviceIndex));
        return -1;
    }
    // Clamped so a driver that reports more than it was asked for cannot exceed the caller's
    // buffer count. A time-out with nothing read returns 0.
    return std::min<qint64>(returned, wanted);
}

qint64 FTD2XXIODevice::writeData(const char *data, qint64 length)
{
    // Writing nothing succeeds even on a closed device, because this check comes before the handle
    // test.
    if (length == 0)
        return 0;
    if (!m_handle)
        return -1;
    qint64 total = 0;
    // A loop is needed because one driver call takes at most a Dword of length and may write less
    // than it was given.
    while (total < length) {
        const D2xx::Dword chunk =
            D2xx::Dword(std::min<qint64>(length - total, std::numeric_limits<D2xx::Dword>::max()));
        D2xx::Dword written = 0;
        const D2xx::Status status =
            m_api.write(m_handle, const_cast<char *>(data + total), chunk, &written);
        // A call that writes nothing (the write time-out passed) counts as a failure too;
        // retrying it would never end.
        if (status != D2xx::Ok || written == 0) {
            LOG_LINE(QStringLiteral("Write Error"));
            // Returns the bytes already sent, which is 0 when the first call fails, so the caller
            // sees a short write.
            return total;
        }
        // The min guards against a driver that reports more than the chunk.
        total += std::min<qint64>(written, chunk);
    }
    return total;
}
