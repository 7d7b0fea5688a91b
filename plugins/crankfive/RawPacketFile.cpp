// The raw file of a PowerControl V download, read from memory with every length checked against
// the bytes that are there.
#include "RawPacketFile.h"

#include "CrankfiveLog.h"
#include "PacketTypes.h"

#include <QIODevice>
#include <QtEndian>

namespace crankfive {

namespace {

constexpr quint8 Magic0 = 0x12;
constexpr quint8 Magic1 = 0x01;
constexpr int HeaderSize = 5;
constexpr int LengthSize = 4;
constexpr int TypeSize = 4;

} // namespace

quint32 RawPacketFile::untypedPacketType(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return 0;
    switch (bytes.at(0)) {
    case 0x00:
    case 0x01:
        return BlockPacket;
    case 'D':
        return SlopePacket;
    case 'E':
        return OffsetPacket;
    case 'F':
        return WheelPacket;
    case 'M':
        return InitialsPacket;
    case 'O':
        return WakePacket;
    default:
        return 0;
    }
}

bool RawPacketFile::read(QIODevice *input, std::vector<CPacket> &packets)
{
    // The list is cleared first, so every false return leaves it empty, and a true one holds only
    // packets from this file.
    packets.clear();
    const QByteArray file = input->readAll();
    if (file.size() < HeaderSize)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
    // The format byte decides whether each packet carries its own type (24) or has its type
    // guessed from its first byte (23).
    const quint8 format = bytes[2];
    if (bytes[0] != Magic0 || bytes[1] != Magic1 ||
        (format != TypedFormat && format != UntypedFormat) ||
        qFromLittleEndian<quint16>(bytes + 3) != DeviceType)
        return false;

    // Each packet is a little-endian 32-bit length, then, in format 24, a 32-bit type counted
    // inside that length, then the data.
    qint64 position = HeaderSize;
    const qint64 end = file.size();
    // Fewer than four bytes left after the last packet are ignored without a debug line.
    while (end - position >= LengthSize) {
        const quint32 length = qFromLittleEndian<quint32>(bytes + position);
        position += LengthSize;
        // Example: with 10 bytes left after the length field, a length of 12 stops the loop. In
        // format 24 a length under 4 cannot hold the type and stops it too. True is still returned
        // with the earlier packets.
        if (qint64(length) > end - position ||
            (format == TypedFormat && length < quint32(TypeSize))) {
            qCDebug(lcCrankfive) << "Raw file ends inside a packet of" << length << "bytes";
            break;
        }
        quint32 type = 0;
        qint64 dataLength = length;
        if (format == TypedFormat) {
            type = qFromLittleEndian<quint32>(bytes + position);
            position += TypeSize;
            dataLength -= TypeSize;
        }
        QByteArray data = file.mid(int(position), int(dataLength));
        position += dataLength;
        if (format == UntypedFormat)
            type = untypedPacketType(data);
        packets.emplace_back(type, std::move(data));
    }
    return true;
}

// Device type 6 goes to the serializer split into its low and high bytes, 6 and 0.
bool RawPacketFile::write(QIODevice *output, const std::vector<CPacket> &packets)
{
    return CPacket::SerializePackets(
        output, packets, RawFileType{quint8(DeviceType & 0xFF), quint8(DeviceType >> 8)});
}

} // namespace crankfive
