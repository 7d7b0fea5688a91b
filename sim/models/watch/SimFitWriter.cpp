// Writes the small FIT activity files that the simulated watch keeps on its drive.
#include "SimFitWriter.h"

#include <QtEndian>

namespace Sim {

namespace {
constexpr qint64 FitEpoch = 631065600; // 1989-12-31 00:00:00 UTC in Unix seconds
constexpr quint8 Uint8 = 0x02;
constexpr quint8 Enum = 0x00;
constexpr quint8 Uint32 = 0x86;
constexpr quint16 RecordMessage = 20;
constexpr quint16 SessionMessage = 18;

// Folds each byte into the 16-bit check low nibble first, then high nibble. Each step shifts four
// bits out and mixes in two table entries. An empty input gives 0.
quint16 crc16(const QByteArray &bytes)
{
    static const quint16 table[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00,
                                      0x2800, 0xE401, 0xA001, 0x6C00, 0x7800, 0xB401,
                                      0x5000, 0x9C01, 0x8801, 0x4400};
    quint16 crc = 0;
    for (const char c : bytes) {
        const auto byte = quint8(c);
        quint16 tmp = table[crc & 0xF];
        crc = (crc >> 4) & 0x0FFF;
        crc = crc ^ tmp ^ table[byte & 0xF];
        tmp = table[crc & 0xF];
        crc = (crc >> 4) & 0x0FFF;
        crc = crc ^ tmp ^ table[(byte >> 4) & 0xF];
    }
    return crc;
}

void append32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void append16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

struct Field
{
    quint8 number;
    quint8 size;
    quint8 type;
};

// Writes a definition record: header byte 0x40 with the local number, a zero byte, the byte order,
// the global message number, and then the number, size and type of each field. Data records under
// that local number must write their fields in the same order and sizes.
void define(QByteArray &out, quint8 local, quint16 message, std::initializer_list<Field> fields)
{
    out.append(char(0x40 | local));
    out.append(char(0));
    out.append(char(0)); // little-endian fields
    append16(out, message);
    out.append(char(fields.size()));
    for (const Field &field : fields) {
        out.append(char(field.number));
        out.append(char(field.size));
        out.append(char(field.type));
    }
}
} // namespace

QByteArray SimFitWriter::run(const QDateTime &start, int seconds)
{
    const auto first = quint32(start.toSecsSinceEpoch() - FitEpoch);
    QByteArray data;
    define(data, 0, RecordMessage, {{253, 4, Uint32}, {3, 1, Uint8}, {5, 4, Uint32}});
    // Writes one record per second from 0 to seconds inclusive, so 60 seconds give 61 records.
    // Each record holds its time, a heart rate cycling from 120 to 149, and a distance.
    for (int second = 0; second <= seconds; ++second) {
        data.append(char(0));
        append32(data, first + quint32(second));
        data.append(char(120 + second % 30));
        append32(data, quint32(second) * 300); // 3 m/s, in centimetres
    }
    // The session's values, in field order, are the end time, the start time, seconds × 1000, and
    // the enum byte.
    define(data, 1, SessionMessage,
           {{253, 4, Uint32}, {2, 4, Uint32}, {7, 4, Uint32}, {5, 1, Enum}});
    data.append(char(1));
    append32(data, first + quint32(seconds));
    append32(data, first);
    append32(data, quint32(seconds) * 1000);
    data.append(char(1)); // running

    // The 14-byte header holds its own size, two version fields, the data length (excluding the
    // header and the final check), ".FIT", and a check over its first 12 bytes. The final check
    // covers the header and the data together.
    QByteArray file;
    file.append(char(14));
    file.append(char(0x10));
    append16(file, 2093);
    append32(file, quint32(data.size()));
    file.append(".FIT", 4);
    append16(file, crc16(file));
    file.append(data);
    append16(file, crc16(file));
    return file;
}

} // namespace Sim
