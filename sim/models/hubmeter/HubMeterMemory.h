// The ride memory of a simulated HubMeter head unit: the 6-byte stream header and the records,
// padded to whole 1536-byte blocks, either generated from a plan or replayed from a raw file.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Sim {

// What a generated memory holds: rides of data records in one format, each ride with a
// settings record, a time record and a second interval half-way through.
struct HubMeterMemoryPlan
{
    quint8 formatCode = 0x81;
    int rides = 2;
    int recordsPerRide = 600;
    // Minutes from the end of one ride to the start of the next.
    int pauseMinutes = 24 * 60;
    QDateTime firstStart = QDateTime(QDate(2013, 5, 4), QTime(7, 30), Qt::LocalTime);
};

class HubMeterMemory
{
public:
    static constexpr int HeaderSize = 6;
    static constexpr int RecordSize = 6;
    static constexpr int BlockSize = 1536;

    static HubMeterMemory generate(const HubMeterMemoryPlan &plan);
    // A download stream ("WVU" header, then records), or a raw file holding one after its 5-byte
    // header; false with the reason when the bytes are neither.
    static bool fromCapture(const QByteArray &bytes, HubMeterMemory *memory, QString *error);

    // The start time of each ride of a generated memory.
    static QDateTime rideStart(const HubMeterMemoryPlan &plan, int ride);
    // The recording interval, in seconds, that generated records of the format carry.
    static double recordingInterval(quint8 formatCode);

    QByteArray header() const { return m_header; }
    int blockCount() const { return int(m_records.size() / BlockSize); }
    QByteArray block(int index) const { return m_records.mid(index * BlockSize, BlockSize); }
    // What a complete download writes: the header and every block.
    QByteArray stream() const { return m_header + m_records; }
    // The sum of a block's bytes modulo 256, sent after it.
    static char checksum(const QByteArray &block);
    void erase() { m_records.clear(); }

private:
    QByteArray m_header;
    QByteArray m_records;
};

} // namespace Sim
