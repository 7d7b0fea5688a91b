// A second reading of FIT files, straight from the published protocol.
#include "FitReferenceReader.h"

namespace {
// One field of a definition message: its field number, its size in bytes and its base-type byte.
struct Field
{
    int number;
    int size;
    int baseType;
};

// The layout currently bound to one local message type; defined stays false until a definition for
// that local type has been read.
struct Definition
{
    bool defined = false;
    bool bigEndian = false;
    quint16 global = 0;
    std::vector<Field> fields;
};

// Size of one value of a base type byte, 0 for a type the protocol does not name.
int typeSize(int baseType)
{
    switch (baseType) {
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x07:
    case 0x0A:
    case 0x0D:
        return 1;
    case 0x83:
    case 0x84:
    case 0x8B:
        return 2;
    case 0x85:
    case 0x86:
    case 0x88:
    case 0x8C:
        return 4;
    case 0x89:
    case 0x8E:
    case 0x8F:
    case 0x90:
        return 8;
    // An unknown type makes read record a definition fault. Its fields are then never decoded,
    // because their size has to equal 0 to pass the check in read, and a zero-byte raw value
    // counts as invalid.
    default:
        return 0;
    }
}

bool isSigned(int baseType)
{
    return baseType == 0x01 || baseType == 0x83 || baseType == 0x85 || baseType == 0x8E;
}

// A raw value that equals its type's "no value" marker, which read then leaves out of the message.
bool isInvalid(int baseType, quint64 raw)
{
    switch (baseType) {
    case 0x0A:
    case 0x8B:
    case 0x8C:
    case 0x90:
        return raw == 0;
    case 0x01:
        return raw == 0x7F;
    case 0x83:
        return raw == 0x7FFF;
    case 0x85:
        return raw == 0x7FFFFFFF;
    default:
        // Other types use all ones of their width; for example, 2 bytes give (1 << 16) - 1 =
        // 0xFFFF. An 8-byte type uses ~0 because shifting a 64-bit value by 64 is undefined.
        return raw == (typeSize(baseType) == 8 ? ~quint64(0)
                                               : (quint64(1) << (8 * typeSize(baseType))) - 1);
    }
}
} // namespace

// The pointers point into messages and stay valid only while that vector is not changed or
// destroyed.
std::vector<const FitRawMessage *> FitReferenceReading::all(quint16 global) const
{
    std::vector<const FitRawMessage *> result;
    for (const FitRawMessage &message : messages) {
        if (message.global == global)
            result.push_back(&message);
    }
    return result;
}

// It starts at zero and covers the bytes from "from" up to but not including "to"; for example,
// crc(file, 0, 12) covers header bytes 0 to 11.
quint16 FitReferenceReader::crc(const QByteArray &bytes, int from, int to)
{
    quint16 value = 0;
    for (int i = from; i < to; ++i) {
        value ^= quint8(bytes.at(i));
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? quint16((value >> 1) ^ 0xA001) : quint16(value >> 1);
    }
    return value;
}

// Structural faults stop the reading at once and return the messages decoded so far. A checksum
// mismatch is only recorded, and reading goes on.
FitReferenceReading FitReferenceReader::read(const QByteArray &file)
{
    FitReferenceReading reading;
    const auto byte = [&file](int at) {
        return quint8(file.at(at));
    };
    // This reads size bytes as little-endian: the bytes 0x34 0x12 with size 2 give 0x1234.
    const auto little = [&](int at, int size) {
        quint64 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | byte(at + i);
        return value;
    };
    // Only the 14-byte header is accepted: byte 0 must hold 14 and bytes 8 to 11 must be ".FIT".
    if (file.size() < 14 || byte(0) != 14 || file.mid(8, 4) != ".FIT") {
        reading.faults << QStringLiteral("no 14-byte FIT header");
        return reading;
    }
    reading.headerSize = 14;
    if (little(12, 2) != crc(file, 0, 12))
        reading.faults << QStringLiteral("header checksum wrong");
    // The data size in bytes 4 to 7 has to account for the whole file. For example, a 100-byte
    // file needs a data size of 84 (14 + 84 + 2), so trailing or chained data is a fault.
    const qint64 dataSize = qint64(little(4, 4));
    if (14 + dataSize + 2 != file.size()) {
        reading.faults << QStringLiteral("data size %1 does not fit the file").arg(dataSize);
        return reading;
    }
    const int end = int(14 + dataSize);
    // The file checksum covers the header and the data, and it is stored in the two bytes just
    // after the data.
    if (little(end, 2) != crc(file, 0, end))
        reading.faults << QStringLiteral("file checksum wrong");

    // The low four bits of a record header pick one of these 16 local types.
    Definition definitions[16];
    int at = 14;
    while (at < end) {
        const quint8 header = byte(at++);
        if (header & 0x80) {
            reading.faults << QStringLiteral("compressed timestamp header at %1").arg(at - 1);
            return reading;
        }
        const int local = header & 0x0F;
        // Bit 0x40 marks a definition message; bit 0x20 on top of it is not supported, so reading
        // stops.
        if (header & 0x40) {
            if (header & 0x20) {
                reading.faults << QStringLiteral("developer data at %1").arg(at - 1);
                return reading;
            }
            // The fixed part of a definition is 5 bytes: a 0 byte, an architecture byte that must
            // be 0 or 1, a 2-byte global number and a field count.
            if (at + 5 > end || byte(at) != 0 || byte(at + 1) > 1) {
                reading.faults << QStringLiteral("bad definition at %1").arg(at - 1);
                return reading;
            }
            Definition &definition = definitions[local];
            // Resetting the slot lets a later definition rebind a local type to another global
            // message without keeping the old fields.
            definition = Definition();
            definition.defined = true;
            definition.bigEndian = byte(at + 1) == 1;
            definition.global = quint16(little(at + 2, 2));
            const int count = byte(at + 4);
            at += 5;
            // Each field takes 3 bytes: number, size and base type.
            if (at + 3 * count > end) {
                reading.faults << QStringLiteral("definition cut short");
                return reading;
            }
            for (int i = 0; i < count; ++i, at += 3) {
                const Field field{byte(at), byte(at + 1), byte(at + 2)};
                if (typeSize(field.baseType) == 0 || field.size % typeSize(field.baseType) != 0)
                    reading.faults << QStringLiteral("message %1 field %2: size %3, type %4")
                                          .arg(definition.global)
                                          .arg(field.number)
                                          .arg(field.size)
                                          .arg(field.baseType);
                // A faulty field is still kept, so that the byte offsets of the fields after it
                // stay right.
                definition.fields.push_back(field);
            }
            continue;
        }
        const Definition &definition = definitions[local];
        if (!definition.defined) {
            reading.faults << QStringLiteral("local type %1 used before its definition").arg(local);
            return reading;
        }
        FitRawMessage message;
        message.global = definition.global;
        for (const Field &field : definition.fields) {
            if (at + field.size > end) {
                reading.faults << QStringLiteral("message cut short");
                return reading;
            }
            const int size = typeSize(field.baseType);
            // Only single values are decoded. Arrays, whose size is a multiple of the type size,
            // and base type 0x07 are skipped, but at still moves past them.
            if (field.size == size && size <= 8 && field.baseType != 0x07) {
                quint64 raw = 0;
                for (int i = 0; i < size; ++i)
                    raw = definition.bigEndian ? (raw << 8) | byte(at + i)
                                               : raw | (quint64(byte(at + i)) << (8 * i));
                if (!isInvalid(field.baseType, raw)) {
                    qint64 value = qint64(raw);
                    // For a signed 2-byte type, raw 0xFFFE has its top bit set and becomes 65534 -
                    // 65536 = -2.
                    if (isSigned(field.baseType) && size < 8 && (raw >> (8 * size - 1)) & 1)
                        value -= qint64(1) << (8 * size);
                    message.fields.insert(field.number, value);
                }
            }
            at += field.size;
        }
        // A message is appended even when none of its fields survived, so counts from all() match
        // the records in the file.
        reading.messages.push_back(message);
    }
    return reading;
}
