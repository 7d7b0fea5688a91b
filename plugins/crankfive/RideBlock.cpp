// One ride block: a header of BCD date and time fields, then 11 records.
#include "RideBlock.h"

namespace crankfive {

namespace {

// The low nibble gives units and the masked high nibble gives tens. The mask drops high bits that
// hold other fields. Example: 0xF1 with mask 0x03 gives 1 + 3 * 10 = 31.
int bcd(quint8 byte, int tensMask)
{
    return (byte & 0x0F) + ((byte >> 4) & tensMask) * 10;
}

RideRecord decodeRecord(const uchar *bytes)
{
    RideRecord record;
    // Power takes 12 bits, the low nibble of byte 0 and byte 1, so 0 to 4095. Speed takes 10 bits,
    // bits 4 and 5 of byte 0 and byte 2.
    record.power = ((bytes[0] & 0x0F) << 8) | bytes[1];
    record.speed = (((bytes[0] >> 4) & 0x03) << 8) | bytes[2];
    record.mark = (bytes[0] & 0x40) != 0;
    record.toggle = (bytes[0] & 0x80) != 0;
    record.cadence = bytes[3];
    record.heartRate = bytes[4];
    return record;
}

} // namespace

std::optional<RideBlock> RideBlock::decode(const QByteArray &bytes, const QDate &today)
{
    if (bytes.size() < HeaderSize + RecordCount * RecordSize)
        return std::nullopt;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const int day = bcd(data[0], 0x03);
    const int month = bcd(data[1], 0x01);
    const int hour = bcd(data[2], 0x03);
    const int minute = bcd(data[3], 0x0F);
    const int second = bcd(data[4], 0x0F);
    // Example: with today in March and a block month of 11, the block is dated last year.
    const int year = month > today.month() ? today.year() - 1 : today.year();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    RideBlock block;
    block.start = QDateTime(date, time, Qt::LocalTime);
    // Five bits come from the top two bits of byte 0 and the top three of byte 1, above their BCD
    // fields. Example: 0x40 and 0x20 give 8 + 1 = 9 units.
    block.intervalUnits = ((data[0] >> 6) << 3) | (data[1] >> 5);
    block.intervalInTenths = (data[2] & 0x40) != 0;
    block.temperature = data[8];
    for (int index = 0; index < RecordCount; ++index)
        block.records[size_t(index)] = decodeRecord(data + HeaderSize + index * RecordSize);
    return block;
}

} // namespace crankfive
