// The link to a PowerControl V head unit. Nothing here throws: every failure is a missing packet
// and a report through the progress callback.
#include "CrankfiveLink.h"

#include "CrankfiveLog.h"
#include "PacketTypes.h"

#include "ICommProvider.h"
#include "ProgressMonitor.h"
#include "ioutil.h"

#include <QIODevice>
#include <QThread>
#include <QtEndian>

#include <array>

#define LOG_LINE(message) qCDebug(lcCrankfive).noquote() << deviceLogLine(Source, __LINE__, message)

namespace crankfive {

namespace {

const char Source[] = "crankfive\\CrankfiveLink";

// Baud-rate codes: 9600 for the framed wake-up, then the speeds a plain unit may use.
constexpr int Baud9600 = 12;
constexpr std::array<int, 3> PlainWakeBauds = {14, 12, 11}; // 19200, 9600, 4800
const QByteArray WakeUpBytes("xxxx");
const QByteArray FramedWake("\x02P\x03", 3);

// Empty reads allowed while reading one ride block, and sends of a block request in all.
constexpr int BlockReadAttempts = 3;
constexpr int BlockRequestSends = 4;
// Room for the longest answer the link asks for.
constexpr int BlockBufferSize = 128;
// Empty blocks in a row after which a framed unit counts as gone.
constexpr int EmptyBlocksLimit = 2;

struct Command
{
    QByteArray framed; // without its STX, with its ETX
    int framedAnswer;
    QByteArray plain;
    int plainAnswer;
    int attempts;
};

const Command *commandFor(quint32 type)
{
    static const Command wake{QByteArray("P\x03"), 7, QByteArray("P"), 3, 1};
    static const Command slope{QByteArray("E0000\x03"), 7, QByteArray("E\0\0", 3), 3, 3};
    static const Command offset{QByteArray("F0000\x03"), 7, QByteArray("F\0\0", 3), 3, 3};
    static const Command wheel{QByteArray("G0000\x03"), 7, QByteArray("G\0\0", 3), 3, 3};
    static const Command initials{QByteArray("N00\x03"), 19, QByteArray("N\0", 2), 9, 3};
    static const Command eraseMemory{QByteArray("B\x03"), 3, QByteArray("B"), 1, 5};
    static const Command eraseIntervals{QByteArray("T\x03"), 3, QByteArray("T"), 1, 5};
    switch (type) {
    case WakePacket:
        return &wake;
    case SlopePacket:
        return &slope;
    case OffsetPacket:
        return &offset;
    case WheelPacket:
        return &wheel;
    case InitialsPacket:
        return &initials;
    case EraseMemoryPacket:
        return &eraseMemory;
    case EraseIntervalsPacket:
        return &eraseIntervals;
    default:
        return nullptr;
    }
}

// Whatever the unit sent before a command is no answer to it.
void discardWaiting(QIODevice *port)
{
    for (qint64 waiting = port->bytesAvailable(); waiting > 0; waiting = port->bytesAvailable()) {
        if (port->read(waiting).isEmpty())
            break;
    }
}

void closePort(QIODevice *port)
{
    if (port)
        port->close();
}

} // namespace

CrankfiveLink::CrankfiveLink(ICommProvider *provider, const QString &portId, int &generation,
                             const LinkTiming &timing)
    : m_provider(provider)
    , m_portId(portId)
    , m_generation(generation)
    , m_timing(timing)
{
}

SerialSettings CrankfiveLink::portSettings(int baudCode, int timeoutMs)
{
    SerialSettings settings;
    settings.baudRate = baudCode;
    settings.dataBits = 3; // 8 bits
    settings.parity = 0;
    settings.stopBits = 0;
    settings.flowControl = 0;
    settings.timeoutMs = timeoutMs;
    return settings;
}

std::unique_ptr<QIODevice> CrankfiveLink::openPort(int baudCode,
                                                   std::unique_ptr<QIODevice> previous)
{
    std::unique_ptr<QIODevice> port(
        m_provider->openPort(m_portId, portSettings(baudCode, m_timing.portTimeoutMs)));
    // A provider may hand back the object it gave before, now with the new settings.
    if (port && port.get() == previous.get())
        previous.release();
    if (port && !port->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        LOG_LINE(QStringLiteral("Unable to open port %1: %2").arg(m_portId, port->errorString()));
        return nullptr;
    }
    return port;
}

std::unique_ptr<CPacket> CrankfiveLink::sendCommand(QIODevice *port, quint32 type,
                                                    const char *bytes, int length, int answerLength,
                                                    int attempts, ReadStatus *status)
{
    discardWaiting(port);
    if (port->write(bytes, length) < length) {
        LOG_LINE(QStringLiteral("Failed to write command: %1").arg(port->errorString()));
        if (status)
            *status = ReadStatus::Failed;
        return nullptr;
    }
    const QByteArray answer = blocking_read(port, answerLength, attempts, status);
    if (answer.isEmpty())
        return nullptr;
    return std::make_unique<CPacket>(type, answer);
}

std::unique_ptr<CPacket> CrankfiveLink::sendFramedCommand(QIODevice *port, quint32 type,
                                                          const char *bytes, int length,
                                                          int answerLength, int attempts,
                                                          ReadStatus *status)
{
    QByteArray framed(1, Stx);
    framed.append(bytes, length);
    return sendCommand(port, type, framed.constData(), framed.size(), answerLength, attempts,
                       status);
}

QString CrankfiveLink::failureReason(ReadStatus status, qint64 arrived)
{
    if (status == ReadStatus::Failed)
        return tr("the link broke");
    if (arrived <= 0)
        return tr("the unit did not answer");
    return tr("the answer was damaged");
}

std::unique_ptr<CPacket> CrankfiveLink::sendTableCommand(QIODevice *port, quint32 type,
                                                         ReadStatus *status)
{
    const Command *command = commandFor(type);
    if (isFramed()) {
        return sendFramedCommand(port, type, command->framed.constData(), command->framed.size(),
                                 command->framedAnswer, command->attempts, status);
    }
    return sendCommand(port, type, command->plain.constData(), command->plain.size(),
                       command->plainAnswer, command->attempts, status);
}

int CrankfiveLink::wholeAnswerLength(quint32 type) const
{
    const Command *command = commandFor(type);
    return isFramed() ? command->framedAnswer : command->plainAnswer;
}

bool CrankfiveLink::sendEraseCommand(QIODevice *port, quint32 type, QString *reason)
{
    // Only a whole answer confirms an erase: one cut off on the line may come from a unit that
    // never took the command.
    ReadStatus status = ReadStatus::Complete;
    const std::unique_ptr<CPacket> answer = sendTableCommand(port, type, &status);
    const int whole = wholeAnswerLength(type);
    const qint64 arrived = answer ? answer->length() : 0;
    if (arrived < whole) {
        LOG_LINE(QStringLiteral("Erase answer cut short: %1 of %2 bytes").arg(arrived).arg(whole));
        *reason = failureReason(status, arrived);
        return false;
    }
    return true;
}

std::unique_ptr<QIODevice> CrankfiveLink::wakeDevice(Framework::PacketList &packets)
{
    std::unique_ptr<QIODevice> port = openPort(Baud9600, nullptr);
    if (port) {
        QThread::msleep(ulong(m_timing.settleMs));
        port->write(WakeUpBytes);
        QThread::msleep(ulong(m_timing.settleMs));
        const Command *wake = commandFor(WakePacket);
        std::unique_ptr<CPacket> answer =
            sendCommand(port.get(), WakePacket, FramedWake.constData(), FramedWake.size(),
                        wake->framedAnswer, wake->attempts);
        // An answer of neither length was damaged on the line: its firmware number would be
        // wrong, so the unit is woken again the plain way.
        if (answer && answer->length() != wake->framedAnswer &&
            answer->length() != wake->plainAnswer) {
            LOG_LINE(QStringLiteral("Wake answer of %1 bytes ignored").arg(answer->length()));
            answer.reset();
        }
        if (answer) {
            // Only a whole framed answer makes a framed unit; a plain unit at 9600 baud
            // answers the "P" inside the frame with its 3 bytes and takes plain commands.
            m_generation =
                answer->length() == wake->framedAnswer ? FramedGeneration : PlainGeneration;
            packets.add(*answer);
            return port;
        }
        port->close();
    }

    const Command *wake = commandFor(WakePacket);
    for (int baudCode : PlainWakeBauds) {
        port = openPort(baudCode, std::move(port));
        if (!port)
            continue;
        QThread::msleep(ulong(m_timing.settleMs));
        if (std::unique_ptr<CPacket> answer =
                sendCommand(port.get(), WakePacket, wake->plain.constData(), wake->plain.size(),
                            wake->plainAnswer, wake->attempts)) {
            m_generation = PlainGeneration;
            packets.add(*answer);
            return port;
        }
        port->close();
    }
    return nullptr;
}

BlockDownload CrankfiveLink::readDevice(Framework::PacketList &packets,
                                        const DeviceCallbackAdapter &progress)
{
    const std::unique_ptr<QIODevice> port = wakeDevice(packets);
    if (!port) {
        progress.progress(tr("Error: Failed to wake PCV.\nPress [mode] button on device and try "
                             "again."),
                          100);
        return BlockDownload();
    }

    struct Setting
    {
        quint32 type;
        const char *failure;
    };
    static const Setting settings[] = {
        {SlopePacket, QT_TR_NOOP("Error: Failed to read slope: %1.")},
        {OffsetPacket, QT_TR_NOOP("Error: Failed to read offset: %1.")},
        {WheelPacket, QT_TR_NOOP("Error: Failed to read wheel circumference: %1.")},
        {InitialsPacket, QT_TR_NOOP("Error: Failed to read rider's initials: %1.")},
    };
    for (const Setting &setting : settings) {
        ReadStatus status = ReadStatus::Complete;
        const std::unique_ptr<CPacket> answer = sendTableCommand(port.get(), setting.type, &status);
        // A setting cut short on the line would be read as another value: it counts as
        // unanswered, though the raw file keeps what arrived of it.
        if (answer)
            packets.add(*answer);
        const qint64 arrived = answer ? answer->length() : 0;
        if (arrived < wholeAnswerLength(setting.type)) {
            progress.progress(tr(setting.failure).arg(failureReason(status, arrived)), 100);
            closePort(port.get());
            return BlockDownload();
        }
    }

    const BlockDownload result = readBlocks(port.get(), packets, progress);
    closePort(port.get());
    return result;
}

BlockDownload CrankfiveLink::readBlocks(QIODevice *port, Framework::PacketList &packets,
                                        const DeviceCallbackAdapter &progress)
{
    const bool framed = isFramed();
    BlockDownload result;
    int expected = framed ? FramedFirstBlockSize : PlainFirstBlockSize;
    QByteArray command = framed ? QByteArray("\x02"
                                             "A\x03")
                                : QByteArray("A");
    // Where the block count sits in the first block: after STX and one byte, or after one byte.
    const int totalAt = framed ? 2 : 1;
    int emptyInRow = 0;
    char buffer[BlockBufferSize];
    progress.progress(tr("Downloading ride data..."), 0);

    do {
        if (progress.isCancelled()) {
            result.cancelled = true;
            return result;
        }
        int filled = 0;
        ReadStatus status = ReadStatus::Complete;
        for (int send = 0; send < BlockRequestSends && filled == 0; ++send) {
            if (send > 0)
                LOG_LINE(QStringLiteral("Timeout reading data. Retrying..."));
            discardWaiting(port);
            if (port->write(command) < command.size())
                LOG_LINE(QStringLiteral("Failed to write command: %1").arg(port->errorString()));
            const int wanted = qMin(expected, BlockBufferSize);
            while (filled < wanted) {
                // Only what is still missing, so the buffer is never overrun.
                const qint64 count = blocking_read(port, buffer, filled, wanted - filled,
                                                   BlockReadAttempts, &status);
                if (count <= 0)
                    break;
                filled += int(count);
                if (result.total == 0 && result.blocksRead == 0 && filled >= totalAt + 2) {
                    result.total = qFromBigEndian<quint16>(buffer + totalAt) * (framed ? 2 : 1);
                    LOG_LINE(QStringLiteral("Number of blocks to read: %1").arg(result.total));
                }
            }
        }
        result.expected = result.total;

        if (filled == 0) {
            if (result.blocksRead == 0) {
                // Not even the first request was answered: the memory was never read.
                progress.progress(
                    tr("Error: Failed to read ride data: %1.").arg(failureReason(status, filled)),
                    100);
                return result;
            }
            if (!framed || ++emptyInRow >= EmptyBlocksLimit) {
                // A plain unit that falls silent, or a framed one silent for two blocks in a
                // row, is gone before its total was in.
                result.ok = true;
                result.endedEarly = true;
                return result;
            }
        } else {
            emptyInRow = 0;
            if (filled < expected && result.total > 0) {
                // A framed unit counts its blocks in pairs and ends with a lone ETX after its
                // last block, one before the total when that pair is half full. Any other short
                // answer is a block that broke off on the line: it is left out.
                const bool unitsEnd = framed && filled == 1 && buffer[0] == Etx &&
                                      result.blocksRead >= result.total - 1;
                result.ok = true;
                result.endedEarly = !unitsEnd || result.emptyBlocks > 0;
                return result;
            }
        }

        if (result.total <= 0) {
            if (filled == 2 && buffer[1] == 0) {
                result.ok = true;
                return result;
            }
            progress.progress(
                tr("Error: Failed to read ride data: %1.").arg(failureReason(status, filled)), 100);
            return result;
        }

        packets.add(BlockPacket, QByteArray(buffer, filled));
        result.emptyBlocks += filled == 0 ? 1 : 0;
        command = QByteArray(1, Ack);
        expected = BlockSize;
        ++result.blocksRead;
        progress.progress(tr("Downloading ride data..."),
                          double(result.blocksRead) / result.total * 100.0);
    } while (result.blocksRead < result.total);
    // An empty answer stands in for a block that never came.
    result.ok = true;
    result.endedEarly = result.emptyBlocks > 0;
    return result;
}

bool CrankfiveLink::erase(const DeviceCallbackAdapter &progress)
{
    progress.progress(tr("Connecting to device..."), 10);
    Framework::PacketList answers;
    const std::unique_ptr<QIODevice> port = wakeDevice(answers);
    bool erased = false;
    QString reason;
    if (!port) {
        progress.progress(tr("Error: Failed to wake PCV.\nPress [mode] button on device and try "
                             "again."),
                          100);
    } else {
        progress.progress(tr("Erasing memory..."), 50);
        if (!sendEraseCommand(port.get(), EraseMemoryPacket, &reason)) {
            progress.progress(tr("Error: Failed to clear memory: %1.").arg(reason), 100);
        } else {
            progress.progress(tr("Erasing intervals..."), 90);
            if (!sendEraseCommand(port.get(), EraseIntervalsPacket, &reason)) {
                progress.progress(
                    tr("Error: Failed to clear interval information: %1.").arg(reason), 100);
            } else {
                erased = true;
            }
        }
        closePort(port.get());
    }
    progress.progress(QString(), 100);
    return erased;
}

} // namespace crankfive
