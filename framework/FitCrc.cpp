// The 16-bit FIT checksum, eight bytes a step through eight lookup tables.
#include "FitCrc.h"

#include <array>

namespace {
constexpr quint16 Polynomial = 0xA001;
constexpr int Slices = 8;

using Tables = std::array<std::array<quint16, 256>, Slices>;

// Table k gives the checksum of a byte followed by k zero bytes.
constexpr Tables makeTables()
{
    Tables tables{};
    for (int byte = 0; byte < 256; ++byte) {
        quint16 crc = quint16(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ Polynomial) : quint16(crc >> 1);
        tables[0][byte] = crc;
    }
    for (int slice = 1; slice < Slices; ++slice) {
        for (int byte = 0; byte < 256; ++byte) {
            const quint16 previous = tables[slice - 1][byte];
            // Table k-1 holds the checksum after a byte and k-1 zero bytes; feeding one more zero
            // byte shifts the low byte out through table 0, which gives table k.
            tables[slice][byte] = quint16((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    }
    return tables;
}

constexpr Tables CrcTables = makeTables();
} // namespace

quint16 FitCrc::update(quint16 crc, const uchar *bytes, qsizetype size)
{
    const auto &t = CrcTables;
    while (size >= Slices) {
        // Only the first two bytes meet the 16-bit running checksum, so only they are mixed with
        // it; bytes[0] has seven bytes after it and uses table 7, bytes[7] uses table 0.
        const uint first = (crc ^ bytes[0]) & 0xFF;
        const uint second = ((crc >> 8) ^ bytes[1]) & 0xFF;
        crc = quint16(t[7][first] ^ t[6][second] ^ t[5][bytes[2]] ^ t[4][bytes[3]] ^
                      t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]]);
        bytes += Slices;
        size -= Slices;
    }
    // The last size % 8 bytes go one at a time, so 20 bytes take two eight-byte steps and then
    // four single steps.
    while (size-- > 0)
        crc = quint16((crc >> 8) ^ t[0][(crc ^ *bytes++) & 0xFF]);
    return crc;
}
