/*
 * Reads and writes a packet file. The file opens with a five-byte header: three fixed bytes, then
 * the two bytes of the file type. Each packet follows as a little-endian 32-bit size, a
 * little-endian 32-bit type and then the payload. The size counts the 4-byte type field plus the
 * payload, so a 10-byte packet is written with size 14 and takes 18 bytes. Reading checks the
 * header against the expected file type and then reads packets until the device ends.
 * DeserializePackets keeps them only when every packet is whole; DeserializeCompletePackets keeps
 * those read before a cut and reports the cut. PacketList keeps a running total of payload bytes.
 */
#include "CPacket.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {
const char Magic[] = {0x12, 0x01, 0x18};
constexpr int MagicSize = 3;
constexpr int HeaderSize = MagicSize + 2;
constexpr quint32 TypeFieldSize = 4;
// A packet larger than this is taken for corruption, not read.
constexpr quint32 MaxPacketSize = 64 * 1024 * 1024;

bool writeLittleEndian32(QIODevice *device, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return device->write(bytes, 4) == 4;
}

bool readLittleEndian32(QIODevice *device, quint32 &value)
{
    char bytes[4];
    if (device->read(bytes, 4) != 4)
        return false;
    value = qFromLittleEndian<quint32>(bytes);
    return true;
}
} // namespace

void CPacket::setPacket(quint32 type, int length, const char *bytes)
{
    m_type = type;
    // A null pointer or a length of zero or less gives an empty payload.
    m_bytes = (bytes && length > 0) ? QByteArray(bytes, length) : QByteArray();
}

bool CPacket::SerializePackets(QIODevice *device, const std::vector<CPacket> &packets,
                               RawFileType fileType)
{
    const char header[HeaderSize] = {Magic[0], Magic[1], Magic[2], char(fileType.first),
                                     char(fileType.second)};
    if (device->write(header, HeaderSize) != HeaderSize)
        return false;
    for (const CPacket &packet : packets) {
        if (!writeLittleEndian32(device, TypeFieldSize + quint32(packet.length())) ||
            !writeLittleEndian32(device, packet.type()) ||
            device->write(packet.bytes()) != packet.length())
            return false;
    }
    return true;
}

bool CPacket::DeserializePackets(QIODevice *device, std::vector<CPacket> &packets,
                                 RawFileType fileType)
{
    bool cutShort = false;
    // A cut file counts as a failure here, and the packets read before the cut are discarded.
    if (!DeserializeCompletePackets(device, packets, fileType, &cutShort) || cutShort) {
        packets.clear();
        return false;
    }
    return true;
}

bool CPacket::DeserializeCompletePackets(QIODevice *device, std::vector<CPacket> &packets,
                                         RawFileType fileType, bool *cutShort)
{
    // The output is cleared first, so a header mismatch leaves it empty.
    packets.clear();
    if (cutShort)
        *cutShort = false;
    char header[HeaderSize];
    if (device->read(header, HeaderSize) != HeaderSize || memcmp(header, Magic, MagicSize) != 0 ||
        quint8(header[3]) != fileType.first || quint8(header[4]) != fileType.second)
        return false;

    while (!device->atEnd()) {
        quint32 size = 0;
        quint32 type = 0;
        // A size below 4 cannot hold the type field, and a size above 64 MiB is taken as damage.
        // Either one ends the read as cut short.
        bool whole = readLittleEndian32(device, size) && size >= TypeFieldSize &&
                     size <= MaxPacketSize && readLittleEndian32(device, type);
        const quint32 length = size - TypeFieldSize;
        // On a seekable device, a payload longer than the bytes left is caught before anything is
        // allocated for it.
        if (whole && !device->isSequential() && device->bytesAvailable() < qint64(length))
            whole = false;
        QByteArray bytes;
        if (whole) {
            bytes = device->read(length);
            whole = quint32(bytes.size()) == length;
        }
        if (!whole) {
            if (cutShort)
                *cutShort = true;
            break;
        }
        packets.emplace_back(type, std::move(bytes));
    }
    return true;
}

namespace Framework {

void PacketList::add(const CPacket &packet)
{
    m_packets.push_back(packet);
    // m_total grows by each payload's length and leaves out the 8 bytes of size and type fields.
    m_total += packet.length();
}

} // namespace Framework
