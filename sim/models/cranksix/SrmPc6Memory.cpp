// The training files of a simulated PowerControl VI/7 head unit.
#include "SrmPc6Memory.h"

#include <QtEndian>

namespace Sim {

namespace {

// A raw file must begin with one of these two three-byte magics.
const QByteArray RawMagicOld = QByteArray::fromHex("120117");
const QByteArray RawMagic = QByteArray::fromHex("120118");
constexpr int RawHeaderSize = 5;
constexpr int PacketPrefix = 4;
// The frame's payload starts after two sync bytes, the length word, the command and the
// sub-command.
constexpr int PayloadOffset = 6;
// Laps of the generated files: the lap flag is on for records 10 to 19.
constexpr int LapFirstRecord = 10;
// Records 10 to 19 of each file carry the lap flag.
constexpr int LapLastRecord = 19;

// Big-endian, byte by byte: QByteArray's checked access, which the compiler can follow.
void putWord(QByteArray &bytes, int offset, quint16 value)
{
    bytes[offset] = char(value >> 8);
    bytes[offset + 1] = char(value & 0xFF);
}

// Bytes 0–1, 35–36 and the rider field after the text stay zero. Every word is big-endian via
// putWord.
QByteArray header(const SrmPc6MemoryPlan &plan, const QDateTime &start, int records)
{
    QByteArray bytes(SrmPc6Memory::HeaderSize, '\0');
    const QDate date = start.date();
    const QTime time = start.time();
    bytes[2] = char(date.day());
    bytes[3] = char(date.month());
    putWord(bytes, 4, quint16(date.year()));
    bytes[6] = char(time.hour());
    bytes[7] = char(time.minute());
    bytes[8] = char(time.second());
    putWord(bytes, 9, plan.recordIntervalMs);
    bytes.replace(11, int(qstrlen(SrmPc6Memory::RiderText)), SrmPc6Memory::RiderText);
    putWord(bytes, 31, SrmPc6Memory::Slope);
    putWord(bytes, 33, SrmPc6Memory::Offset);
    putWord(bytes, 37, SrmPc6Memory::Serial);
    putWord(bytes, 39, SrmPc6Memory::WheelMillimetres);
    putWord(bytes, 41, quint16(records));
    return bytes;
}

bool validFrame(const QByteArray &frame)
{
    // The length word counts command, sub-command, payload and checksum, so it must equal the
    // frame size minus 4.
    if (frame.size() < PayloadOffset + 1 || quint8(frame[0]) != 0xA4 || quint8(frame[1]) != 0xB0)
        return false;
    if (qFromBigEndian<quint16>(frame.constData() + 2) + 4 != frame.size())
        return false;
    quint8 sum = 0;
    for (int i = 0; i < frame.size() - 1; ++i)
        sum ^= quint8(frame[i]);
    // The last byte must equal the XOR of every byte before it, sync bytes included.
    return sum == quint8(frame[frame.size() - 1]);
}

} // namespace

const char SrmPc6Memory::RiderText[] = "A.B. Simulated";

QDateTime SrmPc6Memory::fileStart(const SrmPc6MemoryPlan &plan, int file)
{
    // The file length is truncated to whole seconds. With 100 records at 1000 ms and a 1440-minute
    // pause, each file starts 86500 s after the one before.
    const qint64 lengthMs = qint64(plan.recordsPerFile) * plan.recordIntervalMs;
    const qint64 stepSeconds = lengthMs / 1000 + qint64(plan.pauseMinutes) * 60;
    return plan.firstStart.addSecs(stepSeconds * file);
}

QByteArray SrmPc6Memory::record(const SrmPc6MemoryPlan &plan, int index)
{
    QByteArray bytes(RecordSize, '\0');
    // Values cycle with the index: record 12 gets 162 here, 82 at byte 2 and the lap flag 1.
    putWord(bytes, 0, quint16(150 + index % 50));
    bytes[2] = char(80 + index % 10);
    putWord(bytes, 3, quint16(plan.speed >= 0 ? plan.speed : 250 + index % 100));
    bytes[5] = char(plan.heartRate >= 0 ? plan.heartRate : 120 + index % 30);
    putWord(bytes, 6, quint16(100 + index % 20));
    putWord(bytes, 8, quint16(215));
    bytes[10] = char(index >= LapFirstRecord && index <= LapLastRecord ? 1 : 0);
    return bytes;
}

SrmPc6Memory SrmPc6Memory::generate(const SrmPc6MemoryPlan &plan)
{
    SrmPc6Memory memory;
    for (int f = 0; f < plan.files; ++f) {
        SrmPc6File file;
        file.header = header(plan, fileStart(plan, f), plan.recordsPerFile);
        QByteArray block;
        for (int r = 0; r < plan.recordsPerFile; ++r) {
            // Each block starts with a two-byte zero word and is stored once it reaches 258 bytes.
            // For example, 100 records give 6 full blocks and a seventh with 4 records,
            // zero-padded.
            if (r % RecordsPerBlock == 0)
                block = QByteArray(2, '\0');
            block += record(plan, r);
            if (block.size() == BlockSize) {
                file.blocks.append(block);
                block.clear();
            }
        }
        if (!block.isEmpty())
            file.blocks.append(block.leftJustified(BlockSize, '\0'));
        memory.m_files.append(file);
    }
    return memory;
}

bool SrmPc6Memory::fromRawFile(const QByteArray &bytes, SrmPc6Memory *memory, QString *error)
{
    const QByteArray magic = bytes.left(3);
    if (bytes.size() < RawHeaderSize || (magic != RawMagic && magic != RawMagicOld)) {
        *error = QStringLiteral("not a raw file of a PowerControl VI/7 download");
        return false;
    }
    SrmPc6Memory result;
    qint64 position = RawHeaderSize;
    // Each packet has a 4-byte little-endian size that counts the 4 bytes after it plus the packet
    // data. Within the packet data, the frame follows a 4-byte prefix.
    while (position + 8 <= bytes.size()) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + position);
        // A packet that runs past the end stops the scan; the files found so far are kept.
        if (size < 4 || position + 4 + qint64(size) > bytes.size())
            break;
        const QByteArray packet = bytes.mid(int(position) + 8, int(size) - 4);
        position += 4 + size;
        const QByteArray frame = packet.mid(PacketPrefix);
        // Frames that fail the check, or whose command is not 4, are skipped.
        if (!validFrame(frame) || quint8(frame[4]) != 4)
            continue;
        const quint8 sub = quint8(frame[5]);
        // Sub-commands 2 and 3 start a new file from the header. Sub-commands 4 and 5 add a block
        // to the last file, and blocks before any header are dropped.
        if ((sub == 2 || sub == 3) && frame.size() >= PayloadOffset + HeaderSize + 1)
            result.m_files.append({frame.mid(PayloadOffset, HeaderSize), {}});
        else if ((sub == 4 || sub == 5) && frame.size() >= PayloadOffset + BlockSize &&
                 !result.m_files.isEmpty())
            result.m_files.last().blocks.append(frame.mid(PayloadOffset, BlockSize));
    }
    *memory = result;
    // Bytes with the right magic but no usable frame still succeed, with an empty memory.
    return true;
}

QByteArray SrmPc6Memory::frame(quint8 command, quint8 subCommand, const QByteArray &payload)
{
    QByteArray bytes(PayloadOffset, '\0');
    bytes[0] = char(0xA4);
    bytes[1] = char(0xB0);
    // The length word is payload + 3, so a 2-byte payload gives a 9-byte frame with length 5.
    putWord(bytes, 2, quint16(payload.size() + 3));
    bytes[4] = char(command);
    bytes[5] = char(subCommand);
    bytes += payload;
    quint8 sum = 0;
    for (char byte : bytes)
        sum ^= quint8(byte);
    bytes += char(sum);
    return bytes;
}

} // namespace Sim
