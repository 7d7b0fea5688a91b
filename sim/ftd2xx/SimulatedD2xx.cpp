// The D2XX entry points over a simulated device, built as libftd2xx.so so that the real
// FTD2XXIODevice and the plug-ins run unchanged against it. Each FT_Open reads the device
// model, scenario and faults from the environment (see SimConfig.h) and starts a fresh device.
#include "D2xxApi.h"
#include "LineSettings.h"
#include "ModelRegistry.h"
#include "SimClock.h"
#include "SimConfig.h"
#include "SimD2xxControl.h"
#include "SimLink.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

// Marks each entry point below for export with C linkage and default visibility, so a loader that
// resolves them by their unmangled names finds them in the shared library.
#define FTSIM_EXPORT extern "C" __attribute__((visibility("default")))

using namespace D2xx;

namespace {

// The real driver waits without end when no read time-out was set; the simulation stays bounded.
constexpr Dword UnsetTimeoutMs = 30000;

// Holds everything one open handle owns. The line settings are built up across the FT_Set calls,
// and `hostBytes` is what FT_Write measures its write faults against. The mutex makes calls on one
// handle run one at a time.
struct Adapter
{
    Sim::SimConfig config;
    Sim::SystemClock clock;
    // Declared after `clock`, so the link, which keeps a reference to the clock, is destroyed
    // first.
    std::unique_ptr<Sim::SimLink> link;
    Sim::LineSettings line;
    // Both time-outs start at UnsetTimeoutMs, and FT_SetTimeouts maps a zero back to it, so a read
    // or a write stall never waits without bound.
    Dword readTimeoutMs = UnsetTimeoutMs;
    Dword writeTimeoutMs = UnsetTimeoutMs;
    // Counts only the bytes FT_Write accepted, not the lengths it was asked to write;
    // FT_ResetDevice leaves it alone.
    qint64 hostBytes = 0;
    QMutex mutex;
};

// Process-wide state behind the entry points: the call log and the table of open adapters, each
// under its own mutex, so logging never waits on a table lookup.
class Driver
{
public:
    static Driver &instance()
    {
        static Driver driver;
        return driver;
    }

    // Appends the line to the in-memory log. The trace variable is read again for every line, so
    // setting or clearing it takes effect at the next call.
    void log(const QString &line)
    {
        QMutexLocker locker(&m_logMutex);
        m_log += line.toStdString();
        m_log += '\n';
        const QString tracePath = qEnvironmentVariable(Sim::TraceVariable);
        if (!tracePath.isEmpty()) {
            QFile trace(tracePath);
            if (trace.open(QIODevice::Append))
                trace.write(line.toUtf8() + '\n');
        }
    }

    // Returns a pointer into a copy taken under the lock, so the caller can read it while other
    // calls keep appending. The pointer stays valid until the next callLog replaces the copy;
    // clearLog leaves the copy alone.
    const char *callLog()
    {
        QMutexLocker locker(&m_logMutex);
        m_logCopy = m_log;
        return m_logCopy.c_str();
    }

    void clearLog()
    {
        QMutexLocker locker(&m_logMutex);
        m_log.clear();
    }

    // Reads the configuration anew at every open, so a test can change the environment between
    // opens. A bad configuration, an FT_Open fault or any index but 0 gives DeviceNotFound. A
    // second open while one adapter is in the table gives DeviceNotOpened.
    Status open(int index, Handle *handle)
    {
        Sim::SimConfig config;
        QString error;
        if (!Sim::SimConfig::fromEnvironment(&config, &error)) {
            warn(error);
            return DeviceNotFound;
        }
        // These checks run before the table lock, so a faulted open reports DeviceNotFound even
        // while the adapter is in use.
        if (config.faults.fails(QStringLiteral("FT_Open")) || index != 0)
            return DeviceNotFound;
        QMutexLocker locker(&m_tableMutex);
        if (!m_adapters.empty())
            return DeviceNotOpened; // the one adapter is in use
        auto adapter = std::make_shared<Adapter>();
        std::unique_ptr<Sim::DeviceModel> model =
            Sim::ModelRegistry::instance().create(config, &error);
        if (!model) {
            warn(error);
            return DeviceNotFound;
        }
        adapter->config = config;
        // The clock is scaled before the link takes its reference to it.
        adapter->clock.setScale(config.timeScale);
        adapter->link =
            std::make_unique<Sim::SimLink>(std::move(model), config.faults, adapter->clock);
        adapter->link->logStepsTo(config.stepLogPath);
        *handle = adapter.get();
        m_adapters[*handle] = adapter;
        return Ok;
    }

    // Hands back a shared copy, so an adapter removed by FT_Close while another call still holds
    // it lives until that call ends.
    std::shared_ptr<Adapter> find(Handle handle)
    {
        QMutexLocker locker(&m_tableMutex);
        const auto it = m_adapters.find(handle);
        return it == m_adapters.end() ? nullptr : it->second;
    }

    void remove(Handle handle)
    {
        QMutexLocker locker(&m_tableMutex);
        m_adapters.erase(handle);
    }

private:
    static void warn(const QString &message)
    {
        std::fprintf(stderr, "simulated ftd2xx: %s\n", qPrintable(message));
    }

    QMutex m_logMutex;
    std::string m_log;
    std::string m_logCopy;
    QMutex m_tableMutex;
    std::map<Handle, std::shared_ptr<Adapter>> m_adapters;
};

// Renders the bytes as lowercase hex pairs separated by spaces, as in the log line "FT_Write [56]
// -> 0".
QString hexBytes(const void *data, Dword length)
{
    return QString::fromLatin1(QByteArray(static_cast<const char *>(data), int(length)).toHex(' '));
}

// Runs one call on an open adapter: logs it with its status, and fails it when the faults
// name it or the link is unplugged.
template <typename Body>
Status onAdapter(Handle handle, const char *name, const QString &arguments, Body body)
{
    // An unknown handle leaves this status, skips the body and is still logged.
    Status status = InvalidHandle;
    QString outcome;
    if (const std::shared_ptr<Adapter> adapter = Driver::instance().find(handle)) {
        // Held for the whole body, blocking reads and write stalls included, so a second call on
        // the same handle waits for it.
        QMutexLocker locker(&adapter->mutex);
        // A fault naming the call replaces the body entirely; the outcome stays empty, so the log
        // line has no parenthesis.
        if (adapter->config.faults.fails(QLatin1String(name)))
            status = IoError;
        else
            status = body(*adapter, &outcome);
    }
    QString line = QLatin1String(name);
    if (!arguments.isEmpty())
        line += QLatin1Char(' ') + arguments;
    line += QStringLiteral(" -> %1").arg(status);
    if (!outcome.isEmpty())
        line += QStringLiteral(" (%1)").arg(outcome);
    // The adapter lock has been released by now, so logging never holds it.
    Driver::instance().log(line);
    return status;
}

} // namespace

// Takes no handle, so it parses the fault plan straight from the environment instead of from an
// open adapter; the parse result is not checked.
FTSIM_EXPORT Status FT_GetLibraryVersion(Dword *version)
{
    Sim::FaultPlan faults;
    QString error;
    Sim::FaultPlan::parse(qEnvironmentVariable(Sim::FaultsVariable), &faults, &error);
    const Status status =
        !version || faults.fails(QStringLiteral("FT_GetLibraryVersion")) ? IoError : Ok;
    if (status == Ok)
        *version = SimD2xx::LibraryVersion;
    Driver::instance().log(QStringLiteral("FT_GetLibraryVersion -> %1").arg(status));
    return status;
}

FTSIM_EXPORT Status FT_Open(int deviceIndex, Handle *handle)
{
    // A null handle pointer gives InvalidParameter without reading the configuration.
    const Status status = handle ? Driver::instance().open(deviceIndex, handle) : InvalidParameter;
    Driver::instance().log(QStringLiteral("FT_Open %1 -> %2").arg(deviceIndex).arg(status));
    return status;
}

FTSIM_EXPORT Status FT_ResetDevice(Handle handle)
{
    return onAdapter(handle, "FT_ResetDevice", QString(), [](Adapter &adapter, QString *) {
        // The line settings, the time-outs and `hostBytes` are kept across a reset.
        adapter.link->reset();
        return Ok;
    });
}

FTSIM_EXPORT Status FT_SetBaudRate(Handle handle, Dword baudRate)
{
    return onAdapter(handle, "FT_SetBaudRate", QString::number(baudRate),
                     [baudRate](Adapter &adapter, QString *) {
                         // Bounds are inclusive: 9600 and 3000000 pass, while 3000001 gives
                         // InvalidBaudRate and leaves the line unchanged.
                         if (baudRate < 50 || baudRate > 3000000)
                             return InvalidBaudRate;
                         // Stored in the adapter's line and passed whole to the link, so a later
                         // FT_SetDataCharacteristics keeps this baud rate.
                         adapter.line.baudRate = qint32(baudRate);
                         adapter.link->setLine(adapter.line);
                         return Ok;
                     });
}

FTSIM_EXPORT Status FT_SetDataCharacteristics(Handle handle, Uchar wordLength, Uchar stopBits,
                                              Uchar parity)
{
    const QString arguments = QStringLiteral("%1 %2 %3").arg(wordLength).arg(stopBits).arg(parity);
    return onAdapter(handle, "FT_SetDataCharacteristics", arguments,
                     [=](Adapter &adapter, QString *) {
                         // Parity values 0 to 4 pass; anything above is rejected.
                         if ((wordLength != Bits7 && wordLength != Bits8) ||
                             (stopBits != StopBits1 && stopBits != StopBits2) || parity > 4)
                             return InvalidParameter;
                         adapter.line.dataBits = wordLength;
                         // Stop bits are kept in half bits: two stop bits become 4, one becomes 2.
                         adapter.line.stopHalfBits = stopBits == StopBits2 ? 4 : 2;
                         // Parity shrinks to on or off; every non-zero mode counts as one parity
                         // bit.
                         adapter.line.parity = parity != 0;
                         adapter.link->setLine(adapter.line);
                         return Ok;
                     });
}

FTSIM_EXPORT Status FT_SetFlowControl(Handle handle, Ushort mode, Uchar xon, Uchar xoff)
{
    const QString arguments =
        QStringLiteral("0x%1 %2 %3").arg(mode, 4, 16, QLatin1Char('0')).arg(xon).arg(xoff);
    return onAdapter(handle, "FT_SetFlowControl", arguments, [mode](Adapter &, QString *) {
        // Flow control is only validated; nothing is stored or passed to the link.
        const bool known =
            mode == FlowNone || mode == FlowRtsCts || mode == FlowDtrDsr || mode == FlowXonXoff;
        return known ? Ok : InvalidParameter;
    });
}

FTSIM_EXPORT Status FT_SetTimeouts(Handle handle, Dword readTimeoutMs, Dword writeTimeoutMs)
{
    const QString arguments = QStringLiteral("%1 %2").arg(readTimeoutMs).arg(writeTimeoutMs);
    return onAdapter(handle, "FT_SetTimeouts", arguments,
                     [readTimeoutMs, writeTimeoutMs](Adapter &adapter, QString *) {
                         adapter.readTimeoutMs = readTimeoutMs ? readTimeoutMs : UnsetTimeoutMs;
                         adapter.writeTimeoutMs = writeTimeoutMs ? writeTimeoutMs : UnsetTimeoutMs;
                         return Ok;
                     });
}

FTSIM_EXPORT Status FT_SetLatencyTimer(Handle handle, Uchar latencyMs)
{
    return onAdapter(
        handle, "FT_SetLatencyTimer", QString::number(latencyMs),
        [latencyMs](Adapter &, QString *) { return latencyMs >= 2 ? Ok : InvalidParameter; });
}

FTSIM_EXPORT Status FT_Purge(Handle handle, Dword mask)
{
    return onAdapter(handle, "FT_Purge", QString::number(mask),
                     [mask](Adapter &adapter, QString *) {
                         // The mask must be non-zero and, as a number, no larger than both flags
                         // combined. Only the receive flag acts; a transmit purge is accepted and
                         // does nothing.
                         if (mask == 0 || mask > (PurgeReceive | PurgeTransmit))
                             return InvalidParameter;
                         if (mask & PurgeReceive)
                             adapter.link->purgeReceived();
                         return Ok;
                     });
}

FTSIM_EXPORT Status FT_GetDriverVersion(Handle handle, Dword *version)
{
    return onAdapter(handle, "FT_GetDriverVersion", QString(), [version](Adapter &, QString *) {
        if (!version)
            return InvalidParameter;
        *version = SimD2xx::DriverVersion;
        return Ok;
    });
}

FTSIM_EXPORT Status FT_Read(Handle handle, void *buffer, Dword wanted, Dword *returned)
{
    // Zeroed first, so it reads 0 on every failure path, an unknown handle or a fault included.
    if (returned)
        *returned = 0;
    return onAdapter(
        handle, "FT_Read", QString::number(wanted), [=](Adapter &adapter, QString *outcome) {
            if (!buffer || !returned)
                return InvalidParameter;
            const qint64 count =
                adapter.link->read(static_cast<char *>(buffer), wanted, int(adapter.readTimeoutMs));
            // The link returns -1 once unplugged, which becomes IoError. A time-out is still Ok,
            // with "0 read".
            if (count < 0)
                return IoError;
            *returned = Dword(count);
            *outcome = QStringLiteral("%1 read").arg(count);
            return Ok;
        });
}

FTSIM_EXPORT Status FT_Write(Handle handle, void *buffer, Dword length, Dword *written)
{
    if (written)
        *written = 0;
    const QString arguments =
        QStringLiteral("[%1]").arg(buffer ? hexBytes(buffer, length) : QString());
    return onAdapter(handle, "FT_Write", arguments, [=](Adapter &adapter, QString *outcome) {
        if (!buffer || !written)
            return InvalidParameter;
        const Sim::FaultPlan &faults = adapter.config.faults;
        // Each limit can only lower `accept`. Example: writeChunk 4, writeFailAfter 10, hostBytes
        // 8 and length 6 give 4, then 2. So 2 bytes are written, hostBytes becomes 10, and the
        // next write fails.
        qint64 accept = length;
        if (faults.writeChunk > 0)
            accept = qMin<qint64>(accept, faults.writeChunk);
        if (faults.writeFailAfter >= 0) {
            // Once the limit is reached, every later write fails.
            if (adapter.hostBytes >= faults.writeFailAfter)
                return IoError;
            accept = qMin(accept, faults.writeFailAfter - adapter.hostBytes);
        }
        if (faults.writeStallAfter >= 0) {
            // Caps the write at the bytes left before the stall point. At zero it sleeps the whole
            // write time-out on the adapter's clock, holding the adapter lock, and then reports Ok
            // with 0 written.
            accept = qMin(accept, qMax<qint64>(faults.writeStallAfter - adapter.hostBytes, 0));
            if (accept == 0)
                adapter.clock.sleepUntilUs(adapter.clock.nowUs() +
                                           qint64(adapter.writeTimeoutMs) * 1000);
        }
        // An unplugged link gives IoError and leaves hostBytes unchanged.
        if (adapter.link->write(static_cast<const char *>(buffer), accept) < 0)
            return IoError;
        adapter.hostBytes += accept;
        *written = Dword(accept);
        *outcome = QStringLiteral("%1 written").arg(accept);
        return Ok;
    });
}

FTSIM_EXPORT Status FT_Close(Handle handle)
{
    // A faulted FT_Close returns IoError and keeps the adapter in the table; an unknown handle
    // gives InvalidHandle.
    const Status status =
        onAdapter(handle, "FT_Close", QString(), [](Adapter &, QString *) { return Ok; });
    if (status == Ok)
        Driver::instance().remove(handle);
    return status;
}

FTSIM_EXPORT const char *FTSim_CallLog()
{
    // The pointer stays valid until the next call here.
    return Driver::instance().callLog();
}

FTSIM_EXPORT void FTSim_ClearCallLog()
{
    Driver::instance().clearLog();
}
