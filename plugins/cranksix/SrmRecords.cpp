// The records a PowerControl VI/7 sends.
#include "SrmRecords.h"

#include <QtEndian>

#include <cstring>

namespace cranksix {

namespace {

quint16 bigEndianWord(const char *bytes, int offset)
{
    return qFromBigEndian<quint16>(bytes + offset);
}

qint16 signedWord(const char *bytes, int offset)
{
    return qFromBigEndian<qint16>(bytes + offset);
}

quint8 byteAt(const char *bytes, int offset)
{
    return quint8(bytes[offset]);
}

constexpr int RiderTextOffset = 11;
constexpr int RiderTextSize = 20;

} // namespace

TrainingFileHeader TrainingFileHeader::read(const char *bytes)
{
    TrainingFileHeader header;
    // Bytes 0 and 1 and bytes 35 and 36 are not read.
    header.day = byteAt(bytes, 2);
    header.month = byteAt(bytes, 3);
    header.year = bigEndianWord(bytes, 4);
    header.hour = byteAt(bytes, 6);
    header.minute = byteAt(bytes, 7);
    header.second = byteAt(bytes, 8);
    header.recordIntervalMs = bigEndianWord(bytes, 9);
    const char *text = bytes + RiderTextOffset;
    // The rider text ends at its first NUL byte, or after all 20 bytes when there is none.
    const void *end = std::memchr(text, 0, RiderTextSize);
    const int textSize = end ? int(static_cast<const char *>(end) - text) : RiderTextSize;
    // Read as Latin-1, so every byte maps to one character.
    header.riderText = QString::fromLatin1(text, textSize);
    header.slope = bigEndianWord(bytes, 31);
    header.offset = bigEndianWord(bytes, 33);
    header.serialNumber = bigEndianWord(bytes, 37);
    header.wheelCircumference = bigEndianWord(bytes, 39);
    header.recordCount = bigEndianWord(bytes, 41);
    return header;
}

DataRecord DataRecord::read(const char *bytes)
{
    DataRecord record;
    record.power = bigEndianWord(bytes, 0);
    record.byte2 = byteAt(bytes, 2);
    record.speed = bigEndianWord(bytes, 3);
    record.byte5 = byteAt(bytes, 5);
    // Read as signed words, so values below zero survive: bytes FF 38 give -200, which is -20.0 °C
    // for a temperature.
    record.elevation = signedWord(bytes, 6);
    record.temperature = signedWord(bytes, 8);
    record.lapFlag = byteAt(bytes, 10);
    return record;
}

DataBlock DataBlock::read(const char *bytes)
{
    DataBlock block;
    block.word = bigEndianWord(bytes, 0);
    for (int i = 0; i < RecordCount; ++i)
        block.records[size_t(i)] = DataRecord::read(bytes + 2 + i * DataRecord::Size);
    return block;
}

} // namespace cranksix
