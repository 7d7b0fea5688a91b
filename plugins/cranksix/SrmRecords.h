// The records a PowerControl VI/7 sends: the training-file header and the data block of 16
// data records, read from frame bytes (16-bit fields big-endian).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace cranksix {

struct TrainingFileHeader
{
    // Bytes 6 to 48 of a header frame.
    static constexpr int Size = 43;
    static constexpr int FrameSize = 6 + Size + 1;

    quint8 day = 0;
    quint8 month = 0;
    quint16 year = 0;
    quint8 hour = 0;
    quint8 minute = 0;
    quint8 second = 0;
    quint16 recordIntervalMs = 0;
    QString riderText;
    quint16 slope = 0;
    quint16 offset = 0;
    quint16 serialNumber = 0;
    quint16 wheelCircumference = 0;
    quint16 recordCount = 0;

    // Reads the Size bytes at `bytes`.
    static TrainingFileHeader read(const char *bytes);
};

struct DataRecord
{
    static constexpr int Size = 16;
    // Speeds above this mark a record without a sample.
    static constexpr quint16 MaximumSpeed = 2046;

    quint16 power = 0;      // watts
    quint8 byte2 = 0;       // channel 2
    quint16 speed = 0;      // 0.1 km/h
    quint8 byte5 = 0;       // channel 1
    qint16 elevation = 0;   // metres
    qint16 temperature = 0; // 0.1 degrees Celsius
    quint8 lapFlag = 0;

    static DataRecord read(const char *bytes);
};

struct DataBlock
{
    static constexpr int RecordCount = 16;
    // Bytes 6 to 263 of a data frame: a word, then the records.
    static constexpr int Size = 2 + RecordCount * DataRecord::Size;
    static constexpr int FrameSize = 6 + Size;

    quint16 word = 0;
    std::array<DataRecord, RecordCount> records;

    // Reads the Size bytes at `bytes`.
    static DataBlock read(const char *bytes);
};

} // namespace cranksix
