// The ride memory of a simulated PowerControl V.
#include "CrankfiveMemory.h"

#include <QtEndian>

namespace Sim {

namespace {

// The same temperature byte goes into every block.
constexpr int Temperature = 21;
constexpr quint8 Stx = 0x02;
// The raw file's header: magic, format 24, device type 6.
const QByteArray RawFileHeader = QByteArray::fromHex("1201180600");
constexpr quint32 BlockPacketType = 6;

// Packs two decimal digits into two nibbles: 21 becomes 0x21. Correct for 0 to 99, which covers
// every date and time field used here.
quint8 bcd(int value)
{
    return quint8(((value / 10) << 4) | (value % 10));
}

} // namespace

// Bytes 0 to 4 hold day, month, hour, minute and second in BCD, with the interval in their spare
// top bits. With intervalUnits 10, byte 0 gains 1<<6 and byte 1 gains 2<<5; byte 2's 0x40 marks
// tenths. Records start at byte 9, five bytes each, and bytes 5 to 7 stay zero.
QByteArray CrankfiveMemory::block(const QDateTime &start, int intervalUnits, bool intervalInTenths,
                                  int firstRecord, bool interval)
{
    const QDate date = start.date();
    const QTime time = start.time();
    QByteArray bytes(BlockSize, '\0');
    bytes[0] = char(bcd(date.day()) | ((intervalUnits >> 3) << 6));
    bytes[1] = char(bcd(date.month()) | ((intervalUnits & 0x07) << 5));
    bytes[2] = char(bcd(time.hour()) | (intervalInTenths ? 0x40 : 0));
    bytes[3] = char(bcd(time.minute()));
    bytes[4] = char(bcd(time.second()));
    bytes[8] = char(Temperature);
    for (int index = 0; index < RecordsPerBlock; ++index) {
        const int record = firstRecord + index;
        // Each value cycles with the record number: power 200 to 249, speed 300 to 306 tenths,
        // cadence 85 to 94, heart rate 130 to 149.
        const int power = 200 + record % 50;
        const int speed = 300 + record % 7; // tenths of km/h
        char *at = bytes.data() + 9 + index * 5;
        // The low nibble holds power bits 8 to 11, bits 4 and 5 hold speed bits 8 and 9, and the
        // top bit holds the interval flag. Example: power 245 and speed 306 give 0x10.
        at[0] = char(((power >> 8) & 0x0F) | (((speed >> 8) & 0x03) << 4) | (interval ? 0x80 : 0));
        at[1] = char(power & 0xFF);
        at[2] = char(speed & 0xFF);
        at[3] = char(85 + record % 10);  // cadence
        at[4] = char(130 + record % 20); // heart rate
    }
    return bytes;
}

// Each block starts one block's duration after the last: records per block times intervalUnits,
// times 100 ms for tenths or 1000 ms otherwise. Record numbers restart at 0 for every ride, and
// only each ride's second block is flagged as interval.
CrankfiveMemory CrankfiveMemory::generate(const CrankfiveMemoryPlan &plan)
{
    CrankfiveMemory memory;
    const qint64 blockMs =
        qint64(RecordsPerBlock) * plan.intervalUnits * (plan.intervalInTenths ? 100 : 1000);
    QDateTime start = plan.firstStart;
    for (int ride = 0; ride < plan.rides; ++ride) {
        for (int index = 0; index < plan.blocksPerRide; ++index) {
            memory.m_blocks.append(block(start, plan.intervalUnits, plan.intervalInTenths,
                                         index * RecordsPerBlock, index == 1));
            start = start.addMSecs(blockMs);
        }
        // The pause is added after the last block's advance, so the next ride starts one block
        // plus the pause after the previous ride's last block.
        start = start.addSecs(qint64(plan.pauseMinutes) * 60);
    }
    return memory;
}

// After the header come packets, each a little-endian length counting the type and payload, then a
// little-endian type, then the payload. Only block packets are kept, with a 4-byte prefix starting
// with STX or a 3-byte prefix removed. Packets of other sizes are skipped.
bool CrankfiveMemory::fromRawFile(const QByteArray &file, CrankfiveMemory *memory, QString *error)
{
    if (!file.startsWith(RawFileHeader)) {
        *error = QStringLiteral("not a PowerControl V raw file of format 24");
        return false;
    }
    CrankfiveMemory result;
    const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
    qint64 position = RawFileHeader.size();
    while (file.size() - position >= 8) {
        const quint32 length = qFromLittleEndian<quint32>(bytes + position);
        // A length below 4 or past the file's end stops parsing. The blocks read so far are still
        // returned with true.
        if (length < 4 || qint64(length) > file.size() - position - 4)
            break;
        const quint32 type = qFromLittleEndian<quint32>(bytes + position + 4);
        QByteArray packet = file.mid(int(position + 8), int(length - 4));
        // Moves past the length field itself plus the `length` bytes it counts.
        position += 4 + length;
        if (type != BlockPacketType)
            continue;
        if (packet.size() == BlockSize + 4 && quint8(packet.at(0)) == Stx)
            packet.remove(0, 4);
        else if (packet.size() == BlockSize + 3)
            packet.remove(0, 3);
        if (packet.size() == BlockSize)
            result.m_blocks.append(packet);
    }
    *memory = result;
    return true;
}

} // namespace Sim
