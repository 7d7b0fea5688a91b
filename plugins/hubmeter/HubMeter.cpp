// The link to a HubMeter head unit: single-byte commands, a version line, and a ride download in
// 1536-byte blocks that the host accepts with "q" or asks for again with "M".
#include "HubMeter.h"

#include "HubMeterLog.h"
#include "StreamHeader.h"

#include "ProgressMonitor.h"
#include "ioutil.h"

#include <QIODevice>
#include <QThread>

// The texts of these lines, odd capitals included, are the link log's established wording:
// tools and people that read these logs match on them, so they stay exactly as they are.
#define LOG_LINE(message) qCDebug(lcHubMeter).noquote() << deviceLogLine(Source, __LINE__, message)

namespace hubmeter {

namespace {

const char Source[] = "hubmeter\\HubMeter";

// Commands, one byte each.
constexpr char VersionCommand = 'V';
constexpr char DownloadCommand = 'D';
constexpr char AcceptCommand = 'q';
constexpr char ResendCommand = 'M';
constexpr char EraseCommand = 'E';
constexpr char EraseConfirmCommand = 'G';
// The unit's answer once it erased its memory.
constexpr char ErasedReply = 'q';

// The unit needs this long after "V" and "D" before it answers.
constexpr unsigned long CommandSettleMs = 200;
// Failed reads in a row, each waiting the port's time-out, before a version line is given up.
constexpr int VersionReadAllowance = 5;
// A version line is a few characters; a unit that talks on without a line end is cut off here.
constexpr int VersionLineLimit = 256;
// Reads that bring nothing, each waiting the port's time-out, before a part of the stream is
// given up.
constexpr int StreamReadAttempts = 3;
// Failed blocks in a row that end the download.
constexpr int MaxConsecutiveFailures = 5;
// Bad checksums of one block that end the download.
constexpr int MaxChecksumFailures = 5;
// Reads of what the unit still sends before a resend; each waits at most the port's time-out,
// so a unit that never falls silent cannot hold the download here.
constexpr int DrainReads = 4;
// Reads, each waiting the port's time-out, for the unit's confirmation of an erase.
constexpr int EraseReplyReads = 10;
// Records in one block: each block advances the sample count by this much.
constexpr int RecordsPerBlock = HubMeter::BlockSize / 6;
// Bytes read before deciding whether a block or the end marker follows.
constexpr int PeekSize = 2;

// Logs why the link failed, with the line that found it, and gives the exception that says so.
IOException failure(int line, IOException::Kind kind, const QString &reason)
{
    qCDebug(lcHubMeter).noquote() << deviceLogLine(Source, line, reason);
    return IOException(kind, reason);
}

IOException portFailure(const QIODevice &port)
{
    return failure(__LINE__, IOException::Kind::IOError,
                   QStringLiteral("Unable to read from device: %1").arg(port.errorString()));
}

IOException outputFailure(const QIODevice &output)
{
    return failure(__LINE__, IOException::Kind::IOError,
                   QStringLiteral("Unable to write the download: %1").arg(output.errorString()));
}

quint8 blockChecksum(const QByteArray &block)
{
    quint8 sum = 0;
    for (char byte : block)
        sum = quint8(sum + quint8(byte));
    return sum;
}

} // namespace

SerialSettings HubMeter::linkSettings(int timeoutMs)
{
    SerialSettings settings;
    settings.baudRate = 12; // 9600 baud
    settings.dataBits = 3;  // 8 bits
    settings.parity = 0;
    settings.stopBits = 0;
    settings.flowControl = 0;
    settings.timeoutMs = timeoutMs;
    return settings;
}

HubMeter::HubMeter(QIODevice *port, bool isUsbCradle)
    : m_port(port)
{
    // The RS232 cradle sends the "V" back before the unit's "VER..." reply.
    if (!isUsbCradle)
        m_isRS232Device = readVersionLine().startsWith(QLatin1String("VVER"));
    LOG_LINE(QStringLiteral("Creating new HubMeter object: isRS232Device=%1")
                 .arg(m_isRS232Device ? 1 : 0));
}

bool HubMeter::sendCommand(char command)
{
    if (!m_port->putChar(command))
        return false;
    if (m_isRS232Device) {
        char echo = 0;
        m_port->getChar(&echo);
    }
    return true;
}

QString HubMeter::readVersionLine()
{
    if (!m_port->putChar(VersionCommand)) {
        throw failure(__LINE__, IOException::Kind::IOError,
                      QStringLiteral("Unable to write to device"));
    }
    QThread::msleep(CommandSettleMs);

    QByteArray line;
    int allowance = VersionReadAllowance;
    int received = 0;
    while (allowance > 0) {
        char byte = 0;
        if (!m_port->getChar(&byte)) {
            LOG_LINE(QStringLiteral("Timeout waiting for response. retry=%1").arg(allowance));
            --allowance;
            continue;
        }
        allowance = VersionReadAllowance;
        if (byte == '\n')
            break;
        if (++received > VersionLineLimit) {
            LOG_LINE(QStringLiteral("Version line too long"));
            break;
        }
        const auto value = quint8(byte);
        if (byte == '\r' || value == 0x00 || value >= 0x80)
            continue;
        line.append(byte);
    }
    return QString::fromLatin1(line);
}

void HubMeter::drainInput()
{
    // A read that brings less than it asked for waited out the port's time-out: the unit is
    // silent.
    QByteArray scratch(BlockSize + 1, '\0');
    qint64 dropped = 0;
    for (int read = 0; read < DrainReads; ++read) {
        const qint64 count = m_port->read(scratch.data(), scratch.size());
        if (count < 0)
            throw portFailure(*m_port);
        dropped += count;
        if (count < scratch.size())
            break;
    }
    if (dropped > 0)
        LOG_LINE(QStringLiteral("Dropped %1 bytes before the resend").arg(dropped));
}

void HubMeter::askForResend()
{
    drainInput();
    sendCommand(ResendCommand);
}

QString HubMeter::readVersion()
{
    QString line = readVersionLine();
    if (m_isRS232Device && !line.isEmpty())
        line.remove(0, 1);
    return line;
}

qint64 HubMeter::downloadRides(QIODevice *output, ProgressMonitor &monitor)
{
    m_endedEarly = false;
    LOG_LINE(QStringLiteral("Downloading HubMeter Version: %1").arg(readVersion()));
    monitor.progressWithValue(tr("Connecting to Device"), monitor.value());

    if (!sendCommand(DownloadCommand)) {
        throw failure(__LINE__, IOException::Kind::IOError,
                      QStringLiteral("Unable to write to device."));
    }
    QThread::msleep(CommandSettleMs);

    ReadStatus status = ReadStatus::Complete;
    const QByteArray headerBytes =
        blocking_read(m_port, StreamHeader::Size, StreamReadAttempts, &status);
    if (headerBytes.size() < StreamHeader::Size) {
        if (status == ReadStatus::Failed)
            throw portFailure(*m_port);
        throw failure(__LINE__, IOException::Kind::Timeout, QStringLiteral("Timeout"));
    }
    const std::optional<StreamHeader> header = StreamHeader::fromBytes(headerBytes);
    if (!header) {
        throw failure(__LINE__, IOException::Kind::BadData, QStringLiteral("Invalid Header"));
    }
    LOG_LINE(QStringLiteral("Downloading: format=0x%1 version=%2.%3")
                 .arg(header->formatCode, 0, 16)
                 .arg(header->majorVersion)
                 .arg(header->minorVersion));
    if (output->write(headerBytes) != headerBytes.size())
        throw outputFailure(*output);
    qint64 written = headerBytes.size();

    QByteArray block(BlockSize, '\0');
    int samples = 0;
    int failures = 0;
    int checksumFailures = 0;
    bool complete = false;
    while (failures < MaxConsecutiveFailures && checksumFailures < MaxChecksumFailures &&
           m_port->isReadable() && !monitor.isCancelled()) {
        LOG_LINE(QStringLiteral("%1 samples received").arg(samples));
        monitor.progressWithValue(tr("%1 samples received").arg(samples),
                                  monitor.value() + RecordsPerBlock);

        if (blocking_read(m_port, block.data(), 0, PeekSize, StreamReadAttempts, &status) <
            PeekSize) {
            if (status == ReadStatus::Failed)
                throw portFailure(*m_port);
            LOG_LINE(QStringLiteral("Peek Timeout"));
            ++failures;
            continue;
        }
        if (block[0] == '\r' && block[1] == '\n') {
            LOG_LINE(QStringLiteral("Download Complete"));
            monitor.progress(tr("Download Complete"), 0);
            complete = true;
            break;
        }

        const qint64 rest = blocking_read(m_port, block.data(), PeekSize, BlockSize - PeekSize,
                                          StreamReadAttempts, &status);
        if (status == ReadStatus::Failed)
            throw portFailure(*m_port);
        char checksum = 0;
        const qint64 checksumRead = rest < BlockSize - PeekSize ? 0 : m_port->read(&checksum, 1);
        if (checksumRead < 0)
            throw portFailure(*m_port);
        // A block without its checksum byte is as incomplete as a short one.
        if (checksumRead == 0) {
            ++failures;
            askForResend();
            LOG_LINE(QStringLiteral("Timeout: read %1 bytes").arg(PeekSize + rest));
            continue;
        }

        const quint8 calculated = blockChecksum(block);
        if (quint8(checksum) != calculated) {
            LOG_LINE(QStringLiteral("Checksum Failed: read=%1 calc=%2")
                         .arg(qint8(checksum))
                         .arg(qint8(calculated)));
            ++checksumFailures;
            askForResend();
            continue;
        }
        sendCommand(AcceptCommand);
        LOG_LINE(QStringLiteral("ACK"));
        if (output->write(block) != BlockSize)
            throw outputFailure(*output);
        written += BlockSize;
        samples += RecordsPerBlock;
        failures = 0;
        checksumFailures = 0;
    }
    m_endedEarly = !complete && !monitor.isCancelled();
    return written;
}

void HubMeter::eraseRides(ProgressMonitor &monitor)
{
    if (!sendCommand(EraseCommand) || !sendCommand(EraseConfirmCommand)) {
        throw failure(__LINE__, IOException::Kind::IOError,
                      QStringLiteral("Unable to write to device"));
    }
    monitor.setMinimum(0);
    monitor.setMaximum(EraseReplyReads);
    monitor.setValue(0);

    char reply = ResendCommand;
    for (int read = 0; read < EraseReplyReads && reply != ErasedReply; ++read) {
        monitor.progress(tr("Erasing Ride Data, please wait..."), 1);
        char byte = 0;
        const qint64 count = m_port->read(&byte, 1);
        if (count < 0)
            throw portFailure(*m_port);
        if (count == 1)
            reply = byte;
    }
    if (reply != ErasedReply) {
        throw failure(__LINE__, IOException::Kind::Timeout,
                      QStringLiteral("The unit did not confirm the erase"));
    }
}

} // namespace hubmeter
