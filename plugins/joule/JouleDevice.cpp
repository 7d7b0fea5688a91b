// The Joule link: requests and replies framed as JoulePacket says, escaped on the wire.
#include "JouleDevice.h"

#include "IDeviceProgress.h"
#include "IJouleResponseHandler.h"
#include "JouleLog.h"
#include "JoulePacket.h"

#include "CPacket.h"
#include "ioutil.h"

#include <QIODevice>
#include <QStringList>
#include <QtEndian>

#define LOG_LINE(message) qCDebug(lcJoule).noquote() << deviceLogLine(Source, __LINE__, message)

namespace Joule {

namespace {

const char Source[] = "joule\\JouleDevice";
// Reads that bring nothing, each waiting the port's time-out, before a reply is given up.
constexpr int ReadAttempts = 3;
// The second value of the request that starts a ride's pages.
constexpr quint32 StartRideMode = 1;

// The value is zero-padded and upper-cased, so 255 at width 4 gives "00FF".
QString hex(uint value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

// The reason is logged with the caller's line number, and the exception is returned for the caller
// to throw.
IOException failure(int line, IOException::Kind kind, const QString &reason)
{
    qCDebug(lcJoule).noquote() << deviceLogLine(Source, line, reason);
    return IOException(kind, reason);
}

// Little-endian byte order, so 0x0102 becomes the bytes 02 01.
QByteArray word(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray dword(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

SerialSettings JouleDevice::linkSettings(int timeoutMs)
{
    SerialSettings settings;
    settings.baudRate = 17; // 57600 baud
    settings.dataBits = 3;  // 8 bits
    settings.parity = 0;
    settings.stopBits = 0;
    settings.flowControl = 0;
    settings.timeoutMs = timeoutMs;
    return settings;
}

JouleDevice::JouleDevice(Framework::IPacketStore *store, QIODevice *port,
                         Framework::IDeviceProgress *progress, IJouleResponseHandler *handler,
                         bool logSentBytes)
    : m_store(store)
    , m_port(port)
    , m_progress(progress)
    , m_handler(handler)
    , m_logSentBytes(logSentBytes)
{
}

// The store gets the unescaped request with SentPacketFlag OR-ed into its command, which keeps it
// apart from the replies. It is stored before the write, so the request is recorded even when the
// write fails.
void JouleDevice::sendPacket(const QByteArray &request)
{
    const QByteArray wire = JoulePacket::escape(request);
    if (m_logSentBytes) {
        QStringList bytes;
        for (char byte : wire)
            bytes.append(QStringLiteral("0x%1").arg(quint8(byte), 0, 16));
        LOG_LINE(QStringLiteral("Sending: ") + bytes.join(QLatin1Char(' ')));
    }
    m_store->add(CPacket(JoulePacket::commandOf(request) | SentPacketFlag, request));
    if (m_port->write(wire) != wire.size()) {
        throw failure(__LINE__, IOException::Kind::IOError,
                      QStringLiteral("Unable to write to device: %1").arg(m_port->errorString()));
    }
}

// Each read asks only for what is still missing. Until the header is complete, that is the rest of
// the header; after that, it is the rest of the data length plus the overhead. A pending escape
// asks for one more byte, because that byte is a duplicate and is dropped.
QByteArray JouleDevice::readResponse(quint16 command)
{
    QByteArray packet;
    bool escapePending = false;
    for (;;) {
        const qint64 held = packet.size();
        qint64 count = held < JoulePacket::HeaderSize
                           ? JoulePacket::HeaderSize - held
                           : JoulePacket::dataLengthOf(packet) + JoulePacket::Overhead - held;
        if (escapePending)
            ++count;
        LOG_LINE(QStringLiteral("Reading %1(%2) bytes").arg(count).arg(hex(uint(count), 4)));

        ReadStatus status = ReadStatus::Complete;
        const QByteArray bytes = blocking_read(m_port, count, ReadAttempts, &status);
        // A short read is an IOError when the read reported a failure, and a Timeout otherwise.
        if (bytes.size() < count) {
            throw failure(
                __LINE__,
                status == ReadStatus::Failed ? IOException::Kind::IOError
                                             : IOException::Kind::Timeout,
                QStringLiteral(
                    "Data size mismatch reading response data. Actual: %1  ExpectedLength: %2")
                    .arg(hex(uint(bytes.size()), 4), hex(uint(count), 4)));
        }
        // An Escape byte after the first one in the packet must be followed by a second Escape,
        // and only the first of the pair is kept. The packet's first byte is appended as it is.
        for (char byte : bytes) {
            if (escapePending) {
                if (byte != JoulePacket::Escape) {
                    throw failure(__LINE__, IOException::Kind::BadData,
                                  QStringLiteral("Expected 0x10 byte not found. Found: %1 "
                                                 "Offset: %2")
                                      .arg(hex(quint8(byte), 2), hex(uint(packet.size()), 4)));
                }
                escapePending = false;
                continue;
            }
            const bool wasEmpty = packet.isEmpty();
            packet.append(byte);
            escapePending = byte == JoulePacket::Escape && !wasEmpty;
        }
        // The loop ends only when no escape is waiting and the whole packet is held.
        if (!escapePending && packet.size() >= JoulePacket::HeaderSize &&
            packet.size() >= JoulePacket::dataLengthOf(packet) + JoulePacket::Overhead)
            break;
    }
    // Only a reply that passes the check for this command reaches the store and the caller.
    if (!JoulePacket::isValid(packet, command)) {
        throw failure(
            __LINE__, IOException::Kind::BadData,
            QStringLiteral("Invalid command response received. Command: %1").arg(hex(command, 4)));
    }
    m_store->add(CPacket(command, packet));
    return packet;
}

// The unit must identify itself, and be accepted by the handler, before the summaries are asked
// for. Progress steps through 0, 50, 90 and 100.
void JouleDevice::downloadRideSummaries(RideSummaries &list)
{
    m_progress->setRange(0, 100);
    m_progress->report(tr("Downloading ride summaries..."), 0);
    sendPacket(JoulePacket::build(Command::Identify));
    const QByteArray identification = readResponse(Command::Identify);
    if (!m_handler->acceptsDevice(identification))
        throw IOException(IOException::Kind::BadData, QStringLiteral("Unsupported unit"));

    sendPacket(JoulePacket::build(Command::RideSummaries));
    m_progress->report(QString(), 50);
    const QByteArray summaries = readResponse(Command::RideSummaries);
    m_progress->report(QString(), 90);
    m_handler->parseRideSummaries(list, summaries);
    m_progress->report(tr("Done downloading ride summaries."), 100);
}

// Cancelling is checked before each ride, and downloadRide checks it again between pages.
void JouleDevice::downloadWorkouts(const RideSummaries &selected)
{
    for (int number = 1; number <= selected.size(); ++number) {
        m_progress->report(tr("Downloading workout %1 of %2.").arg(number).arg(selected.size()), 0);
        if (m_progress->isCancelled())
            return;
        downloadRide(selected[number - 1]);
    }
}

// The range is the expected page count, so the progress reported is the number of pages received.
// Each page received is answered with a Page request carrying its number before the next read. The
// loop ends at LastPage or on cancel. The pages themselves reach only the packet store through
// readResponse.
void JouleDevice::downloadRide(const RideSummary &summary)
{
    m_progress->setRange(0, summary.pageCount);
    m_progress->report(QString(), 0);
    sendPacket(JoulePacket::build(Command::StartRide, word(summary.index) + dword(StartRideMode)));
    int found = 0;
    while (!m_progress->isCancelled()) {
        m_progress->report(QString(), found);
        const QByteArray page = readResponse(Command::Page);
        const quint16 number = JoulePacket::pageNumberOf(page);
        sendPacket(JoulePacket::build(Command::Page, word(number)));
        ++found;
        if (number == LastPage) {
            LOG_LINE(QStringLiteral("ExpectedPages: %1  FoundPages: %2")
                         .arg(summary.pageCount)
                         .arg(found));
            return;
        }
    }
}

void JouleDevice::clearRides(const RideSummaries &selected)
{
    m_progress->setRange(0, selected.size());
    m_progress->report(QString(), 0);
    for (int number = 1; number <= selected.size(); ++number) {
        m_progress->report(tr("Clearing ride %1 of %2.").arg(number).arg(selected.size()), 0);
        if (m_progress->isCancelled())
            return;
        const quint16 index = selected[number - 1].index;
        // The ride index is sent twice; index 3, for example, gives the bytes 03 00 03 00.
        sendPacket(JoulePacket::build(Command::ClearRide, word(index) + word(index)));
        readResponse(Command::ClearRide);
        m_progress->report(QString(), number);
    }
}

} // namespace Joule
