// Builds the frames of PowerControl VI/7 training files for the tests.
#include "SrmFixtures.h"

#include "cranksix/SrmPc6Memory.h"

#include <QtEndian>

namespace cranksix::test {

namespace {
// Records in one data frame: trainingFile cuts the record list into slices of this many, so 40
// records give frames of 16, 16 and 8.
constexpr int RecordsPerBlock = 16;
// Every frame opens with these two bytes; cutAtSyncBytes splits the joined frames wherever they
// recur, payload bytes included.
const QByteArray Sync = QByteArray::fromHex("a4b0");

// Big-endian, byte by byte: QByteArray's checked access, which the compiler can follow.
void putWord(QByteArray &bytes, int offset, quint16 value)
{
    // Example: 2105 (0x0839) becomes 08 at offset and 39 at offset + 1.
    bytes[offset] = char(value >> 8);
    bytes[offset + 1] = char(value & 0xFF);
}

// Prefixes the frame with its length as four little-endian bytes, so a 9-byte frame gets 09 00 00
// 00 ahead of it.
CPacket packet(const QByteArray &frame)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(quint32(frame.size()), bytes.data());
    return CPacket(0, bytes + frame);
}
} // namespace

QDateTime baseStart()
{
    return QDateTime(QDate(2014, 3, 9), QTime(9, 30, 0), Qt::LocalTime);
}

QByteArray headerFrame(qint64 offsetSeconds, quint16 intervalMs, quint16 recordCount,
                       quint8 subCommand)
{
    // Written as a wall-clock time, as the unit keeps it.
    const QDateTime start =
        QDateTime(baseStart().date(), baseStart().time(), Qt::UTC).addSecs(offsetSeconds);
    // The fields take baseStart()'s date and time reread as UTC, so addSecs moves them by exactly
    // offsetSeconds with no local-time jump. Offsets 0-1 and 35-36 stay zero, and every word is
    // written high byte first.
    QByteArray header(Sim::SrmPc6Memory::HeaderSize, '\0');
    header[2] = char(start.date().day());
    header[3] = char(start.date().month());
    putWord(header, 4, quint16(start.date().year()));
    header[6] = char(start.time().hour());
    header[7] = char(start.time().minute());
    header[8] = char(start.time().second());
    putWord(header, 9, intervalMs);
    // replace keeps the size: the three bytes at 11 become ABC and the rest of the rider text up
    // to offset 31 stays zero, which ends the text there.
    header.replace(11, 3, "ABC");
    putWord(header, 31, 190);
    putWord(header, 33, 480);
    putWord(header, 37, 1234);
    putWord(header, 39, 2105);
    putWord(header, 41, recordCount);
    // Command 4 with the default sub-command 2, the header reply; four zero bytes follow the
    // header fields inside the payload.
    return Sim::SrmPc6Memory::frame(4, subCommand, header + QByteArray(4, '\0'));
}

QByteArray dataFrame(const QList<Record> &records, quint8 subCommand)
{
    // Records begin at offset 2 of the payload, after two zero bytes, each taking 16 bytes of
    // which 11 are filled.
    QByteArray block(2, '\0');
    for (const Record &record : records) {
        QByteArray bytes(16, '\0');
        putWord(bytes, 0, record.power);
        bytes[2] = char(record.cadence);
        putWord(bytes, 3, record.speed);
        bytes[5] = char(record.heart);
        // The signed fields keep their two's-complement bits, so an elevation of -12 is written ff
        // f4.
        putWord(bytes, 6, quint16(record.elevation));
        putWord(bytes, 8, quint16(record.temperature));
        bytes[10] = char(record.lap);
        block += bytes;
    }
    // Pads the payload with zeros to BlockSize - 1 bytes; leftJustified never shortens, so it only
    // pads.
    block = block.leftJustified(Sim::SrmPc6Memory::BlockSize - 1, '\0');
    return Sim::SrmPc6Memory::frame(4, subCommand, block);
}

QList<QByteArray> trainingFile(qint64 offsetSeconds, quint16 intervalMs,
                               const QList<Record> &fileRecords)
{
    // The header's count is the number of records given, cut to 16 bits; an empty list gives only
    // the header frame.
    QList<QByteArray> frames{headerFrame(offsetSeconds, intervalMs, quint16(fileRecords.size()))};
    for (int first = 0; first < fileRecords.size(); first += RecordsPerBlock)
        frames.append(dataFrame(fileRecords.mid(first, RecordsPerBlock)));
    return frames;
}

QList<Record> records(int count, const Record &record)
{
    QList<Record> result;
    for (int i = 0; i < count; ++i)
        result.append(record);
    return result;
}

QByteArray spoiled(QByteArray frame)
{
    // Inverts every bit of the last byte, e.g. c6 becomes 39; the frame must not be empty.
    frame[frame.size() - 1] = char(~frame[frame.size() - 1]);
    return frame;
}

std::vector<CPacket> packets(const QList<QByteArray> &frames)
{
    std::vector<CPacket> result;
    for (const QByteArray &frame : frames)
        result.push_back(packet(frame));
    return result;
}

std::vector<CPacket> cutAtSyncBytes(const QList<QByteArray> &frames)
{
    const QByteArray bytes = frames.join();
    std::vector<CPacket> result;
    int start = 0;
    // The search starts at index 1 so the first frame's own sync bytes don't cut off an empty
    // piece; each later A4 B0, frame start or payload, starts a new packet, and the loop ends when
    // indexOf returns -1.
    for (int at = bytes.indexOf(Sync, 1); at > 0; at = bytes.indexOf(Sync, at + 1)) {
        result.push_back(packet(bytes.mid(start, at - start)));
        start = at;
    }
    // What follows the last sync bytes becomes the final packet; empty input gives one packet
    // holding an empty frame.
    result.push_back(packet(bytes.mid(start)));
    return result;
}

} // namespace cranksix::test
