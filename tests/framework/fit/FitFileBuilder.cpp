// Builds small FIT files byte by byte for the tests.
#include "FitFileBuilder.h"

#include <QtEndian>

namespace {
// The checksum the way the format describes it, a nibble at a time, kept apart from the
// framework's table-driven one so that the two check each other.
template <typename T> QByteArray ordered(T value, bool bigEndian)
{
    // Sized to the value's type; the qToBigEndian or qToLittleEndian call then writes every byte,
    // so no byte is left uninitialized.
    QByteArray bytes(int(sizeof value), Qt::Uninitialized);
    if (bigEndian)
        qToBigEndian(value, bytes.data());
    else
        qToLittleEndian(value, bytes.data());
    return bytes;
}

// Starts from 0 and feeds each byte low nibble first, then high nibble. Each step shifts the
// running value right by four and folds in the table entries for the bits shifted out and for the
// data nibble. An empty array gives 0.
quint16 nibbleCrc(const QByteArray &bytes)
{
    static const quint16 table[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00,
                                      0x2800, 0xE401, 0xA001, 0x6C00, 0x7800, 0xB401,
                                      0x5000, 0x9C01, 0x8801, 0x4400};
    quint16 crc = 0;
    for (const char c : bytes) {
        const quint8 byte = quint8(c);
        quint16 tmp = table[crc & 0xF];
        crc = (crc >> 4) & 0x0FFF;
        crc = crc ^ tmp ^ table[byte & 0xF];
        tmp = table[crc & 0xF];
        crc = (crc >> 4) & 0x0FFF;
        crc = crc ^ tmp ^ table[(byte >> 4) & 0xF];
    }
    return crc;
}
} // namespace

FitFileBuilder &FitFileBuilder::define(int localType, quint16 global, const QVector<Field> &fields,
                                       bool bigEndian, const QVector<Field> &developerFields)
{
    const bool developer = !developerFields.isEmpty();
    // Header byte: 0x40 marks a definition, 0x20 is added when developer fields follow, and the
    // local type is ORed into the low bits. For example, local type 1 with developer fields gives
    // 0x61.
    m_records += u8(quint8(0x40 | (developer ? 0x20 : 0) | localType));
    m_records += u8(0);
    // Architecture byte 1 means big-endian. It also sets the byte order of the global number
    // below, and callers must write the payloads of this local type in the same order.
    m_records += u8(bigEndian ? 1 : 0);
    m_records += u16(global, bigEndian);
    // Field count, then three bytes per field in list order. The developer list gets its own count
    // only when it is non-empty.
    m_records += u8(quint8(fields.size()));
    for (const Field &field : fields)
        m_records += u8(field.number) + u8(field.size) + u8(field.baseType);
    if (developer) {
        m_records += u8(quint8(developerFields.size()));
        for (const Field &field : developerFields)
            m_records += u8(field.number) + u8(field.size) + u8(field.baseType);
    }
    return *this;
}

FitFileBuilder &FitFileBuilder::data(int localType, const QByteArray &payload)
{
    m_records += u8(quint8(localType)) + payload;
    return *this;
}

FitFileBuilder &FitFileBuilder::compressed(int localType, int timeOffset, const QByteArray &payload)
{
    // Compressed header: 0x80, then the local type in bits 5 and 6, then the time offset in bits 0
    // to 4. Local type 1 with offset 5 gives 0xA5. Neither value is masked, so local types above 3
    // or offsets above 31 run into the other bits.
    m_records += u8(quint8(0x80 | (localType << 5) | timeOffset)) + payload;
    return *this;
}

FitFileBuilder &FitFileBuilder::raw(const QByteArray &bytes)
{
    m_records += bytes;
    return *this;
}

QByteArray FitFileBuilder::file(int headerSize, bool headerCrc) const
{
    // The size field counts only the records. For records(2), an 18-byte definition and two
    // 12-byte messages, it says 42.
    QByteArray bytes = u8(quint8(headerSize)) + u8(0x20) + u16(2132) +
                       u32(quint32(m_records.size())) + QByteArray(".FIT");
    // Only a 14-byte header has room for a checksum. It is computed over the 12 bytes written so
    // far, or written as 0 when headerCrc is false.
    if (headerSize == 14)
        bytes += u16(headerCrc ? crc(bytes) : 0);
    bytes += m_records;
    // The file checksum covers the header, any header checksum and all records, and is appended
    // little-endian.
    return bytes + u16(crc(bytes));
}

quint16 FitFileBuilder::crc(const QByteArray &bytes)
{
    return nibbleCrc(bytes);
}

QByteArray FitFileBuilder::u16(quint16 value, bool bigEndian)
{
    return ordered(value, bigEndian);
}

QByteArray FitFileBuilder::u32(quint32 value, bool bigEndian)
{
    return ordered(value, bigEndian);
}
