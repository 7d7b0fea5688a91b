/*
 * Builds, escapes and checks the packets of the Joule protocol. A packet is a two-byte start
 * pattern, a two-byte command id, a two-byte data length, the data and a one-byte checksum, with
 * every multi-byte field little-endian. build fills these in for a request, and escape doubles
 * each 0x10 after the start pattern for the wire. isValid checks a received packet field by field
 * and logs the first mismatch at debug level. The field readers return 0 when a packet is too
 * short to hold their field.
 */
#include "JoulePacket.h"

#include "JouleLog.h"

#include "ioutil.h"

#include <QtEndian>

// Tags each debug line with this file's source name and the line it was logged from.
#define LOG_LINE(message) qCDebug(lcJoule).noquote() << deviceLogLine(Source, __LINE__, message)

namespace Joule::JoulePacket {

namespace {

const char Source[] = "joule\\JoulePacket";
// Bytes of the page number that starts a page's data.
constexpr int PageNumberSize = 2;

// Upper-case hexadecimal padded with zeros to `width` digits; for example hex(0x210, 4) gives
// "0210".
QString hex(uint value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Skips the two start-pattern bytes and the last byte, where the checksum sits. The same sum
// therefore serves build, whose last byte is still zero, and isValid. The quint8 casts wrap the
// sum modulo 256.
quint8 checksum(const char *packet, int size)
{
    quint8 sum = 0;
    for (int i = 2; i < size - 1; ++i)
        sum = quint8(sum + quint8(packet[i]));
    return sum;
}

// The length field counts only the data, so it is written after the data is appended. A zero byte
// is then appended so that checksum, which skips the last byte, covers the header and data before
// that byte is overwritten. For example, a RideSummaries request with no data is 10 02 20 20 00 00
// followed by 0x40.
QByteArray build(quint16 command, const QByteArray &data)
{
    QByteArray packet(HeaderSize, '\0');
    qToLittleEndian<quint16>(StartPattern, packet.data());
    qToLittleEndian<quint16>(command, packet.data() + 2);
    packet.append(data);
    qToLittleEndian<quint16>(quint16(packet.size() - HeaderSize), packet.data() + 4);
    packet.append(char(0));
    packet[packet.size() - 1] = char(checksum(packet.constData(), packet.size()));
    return packet;
}

// 0 when the packet has fewer than four bytes.
quint16 commandOf(const QByteArray &packet)
{
    return packet.size() < 4 ? 0 : qFromLittleEndian<quint16>(packet.constData() + 2);
}

int dataLengthOf(const QByteArray &packet)
{
    return packet.size() < HeaderSize ? 0 : qFromLittleEndian<quint16>(packet.constData() + 4);
}

// The first two data bytes, right after the six-byte header; 0 when the packet is shorter than
// eight bytes.
quint16 pageNumberOf(const QByteArray &packet)
{
    if (packet.size() < HeaderSize + PageNumberSize)
        return 0;
    return qFromLittleEndian<quint16>(packet.constData() + HeaderSize);
}

// Bytes 0 and 1 are the start pattern, whose first byte is itself 0x10, and they are never
// doubled. The reserve of one byte in eight plus two is only a size hint.
QByteArray escape(const QByteArray &packet)
{
    QByteArray wire;
    wire.reserve(packet.size() + packet.size() / 8 + 2);
    for (int i = 0; i < packet.size(); ++i) {
        wire.append(packet[i]);
        if (i >= 2 && packet[i] == Escape)
            wire.append(Escape);
    }
    return wire;
}

// Each check relies on the one before it: the length is read only once the header is known to be
// there. Once the size matches the length plus seven, the checksum is known to be the last byte.
bool isValid(const QByteArray &packet, quint16 expectedCommand)
{
    if (packet.size() < HeaderSize) {
        LOG_LINE(QStringLiteral("Invalid header size. Actual: %1  Expected: %2")
                     .arg(packet.size())
                     .arg(HeaderSize));
        return false;
    }
    const quint16 start = qFromLittleEndian<quint16>(packet.constData());
    if (start != StartPattern) {
        LOG_LINE(QStringLiteral("Invalid start pattern found. Actual: %1  Expected: %2")
                     .arg(hex(start, 4), hex(StartPattern, 4)));
        return false;
    }
    const quint16 command = commandOf(packet);
    if (command != expectedCommand) {
        LOG_LINE(QStringLiteral("Invalid command ID. Actual: %1  Expected: %2")
                     .arg(hex(command, 4), hex(expectedCommand, 4)));
        return false;
    }
    const int length = dataLengthOf(packet);
    // For example, a page packet carrying two data bytes must be exactly 9 bytes long.
    if (packet.size() != length + Overhead) {
        LOG_LINE(QStringLiteral("Invalid data length. Actual: %1  Expected: %2")
                     .arg(hex(uint(packet.size() - Overhead), 4), hex(uint(length), 4)));
        return false;
    }
    const quint8 received = quint8(packet[packet.size() - 1]);
    const quint8 computed = checksum(packet.constData(), packet.size());
    if (received != computed) {
        LOG_LINE(QStringLiteral("Invalid checksum. Actual: %1  Expected: %2")
                     .arg(hex(received, 2), hex(computed, 2)));
        return false;
    }
    // Requiring two data bytes lets pageNumberOf read real data instead of returning its fallback
    // 0.
    if (command == Command::Page && length < PageNumberSize) {
        LOG_LINE(
            QStringLiteral("Page packet without a page number. Length: %1").arg(hex(length, 4)));
        return false;
    }
    return true;
}

bool isValid(const QByteArray &packet)
{
    return isValid(packet, commandOf(packet));
}

} // namespace Joule::JoulePacket
