// The raw file of a PowerControl VI/7 download.
#include "SrmRawFile.h"

#include <QFile>
#include <QtEndian>

namespace cranksix {

namespace {
// The header is three magic bytes followed by a 16-bit little-endian version.
constexpr int HeaderSize = 5;
constexpr quint8 Magic0 = 0x12;
constexpr quint8 Magic1 = 0x01;
// Files of both framework generations are read.
constexpr quint8 Magic2Old = 0x17;
constexpr quint8 Magic2 = 0x18;
constexpr quint32 TypeFieldSize = 4;

bool readWord(QIODevice &input, quint32 *value)
{
    char bytes[4];
    if (input.read(bytes, 4) != 4)
        return false;
    *value = qFromLittleEndian<quint32>(bytes);
    return true;
}
} // namespace

bool SrmRawFile::write(const QString &path, const std::vector<CPacket> &packets,
                       bool isPowerControl7)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The version goes in as 18 or 21.
    const RawFileType type{isPowerControl7 ? PowerControl7Version : PowerControl6Version, 0};
    // Flushed before closing, and the file's error is checked after closing, so a failure on the
    // last write still returns false.
    const bool written = CPacket::SerializePackets(&file, packets, type) && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool SrmRawFile::read(QIODevice &input, std::vector<CPacket> &packets, bool *isPowerControl7)
{
    // Cleared first, so a rejected file leaves no packets behind.
    packets.clear();
    const QByteArray header = input.read(HeaderSize);
    if (header.size() != HeaderSize || quint8(header[0]) != Magic0 || quint8(header[1]) != Magic1 ||
        (quint8(header[2]) != Magic2Old && quint8(header[2]) != Magic2))
        return false;
    const quint16 version = qFromLittleEndian<quint16>(header.constData() + 3);
    if (version != PowerControl6Version && version != PowerControl7Version)
        return false;
    *isPowerControl7 = version == PowerControl7Version;

    quint32 size = 0;
    quint32 type = 0;
    // Each record is a size word, a type word and size − 4 bytes of data: a size of 268 means 264
    // bytes. A size below 4 ends the loop.
    while (readWord(input, &size) && readWord(input, &type) && size >= TypeFieldSize) {
        const qint64 length = qint64(size) - TypeFieldSize;
        // Never more than the file still holds, however large the size word claims to be.
        if (length > input.bytesAvailable())
            break;
        const QByteArray bytes = input.read(length);
        if (bytes.size() != length)
            break;
        packets.emplace_back(type, bytes);
    }
    // True even when the loop stopped at a record that was cut short; the packets before it are
    // kept.
    return true;
}

} // namespace cranksix
