// The training files of a simulated PowerControl VI/7 head unit, generated from a plan or
// replayed from a raw file, and the frames the unit sends them in.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace Sim {

// What a generated memory holds.
struct SrmPc6MemoryPlan
{
    int files = 2;
    int recordsPerFile = 100;
    // Minutes from the end of one file to the start of the next.
    int pauseMinutes = 24 * 60;
    quint16 recordIntervalMs = 1000;
    QDateTime firstStart = QDateTime(QDate(2014, 6, 7), QTime(8, 15), Qt::LocalTime);
    // Fixed values of every record, or -1 for the generated pattern.
    int speed = -1;     // 0.1 km/h
    int heartRate = -1; // the byte at record offset 5
};

struct SrmPc6File
{
    // The 43 header bytes, 16-bit fields big-endian.
    QByteArray header;
    // Data blocks of 258 bytes: a word, then 16 records of 16 bytes.
    QList<QByteArray> blocks;
};

class SrmPc6Memory
{
public:
    static constexpr int HeaderSize = 43;
    static constexpr int RecordSize = 16;
    static constexpr int RecordsPerBlock = 16;
    static constexpr int BlockSize = 2 + RecordsPerBlock * RecordSize;
    // The generated header's fixed values.
    static constexpr quint16 Serial = 4711;
    static constexpr quint16 Slope = 192;
    static constexpr quint16 Offset = 512;
    static constexpr quint16 WheelMillimetres = 2096;
    static const char RiderText[];

    static SrmPc6Memory generate(const SrmPc6MemoryPlan &plan);
    // The training files of a raw file (header and data frames whose checksum passes); false
    // with the reason when the bytes are no raw file.
    static bool fromRawFile(const QByteArray &bytes, SrmPc6Memory *memory, QString *error);

    // The start of a generated file.
    static QDateTime fileStart(const SrmPc6MemoryPlan &plan, int file);
    // The record of a generated file, 16 bytes.
    static QByteArray record(const SrmPc6MemoryPlan &plan, int index);

    // A frame as the unit sends it: sync bytes, length, command, sub-command, payload and the
    // XOR checksum.
    static QByteArray frame(quint8 command, quint8 subCommand, const QByteArray &payload);

    int fileCount() const { return int(m_files.size()); }
    const SrmPc6File &file(int index) const { return m_files[index]; }
    void erase() { m_files.clear(); }

private:
    QList<SrmPc6File> m_files;
};

} // namespace Sim
