// Byte fixtures of PowerControl V answers and ride blocks for the decoder and plug-in tests.
#pragma once

#include "CPacket.h"
#include "PacketTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <vector>

namespace crankfive::test {

struct Record
{
    int power = 200;
    int speed = 300; // tenths of km/h
    int cadence = 90;
    int heartRate = 140;
    bool mark = false;
    bool toggle = false;
};

inline quint8 bcd(int value)
{
    return quint8(((value / 10) << 4) | (value % 10));
}

// A 64-byte block starting at `start`; records beyond those given repeat the last one.
inline QByteArray block(const QDateTime &start, int intervalUnits, const QList<Record> &records,
                        bool tenths = false, int temperature = 20)
{
    QByteArray bytes(BlockSize, '\0');
    bytes[0] = char(bcd(start.date().day()) | ((intervalUnits >> 3) << 6));
    bytes[1] = char(bcd(start.date().month()) | ((intervalUnits & 0x07) << 5));
    bytes[2] = char(bcd(start.time().hour()) | (tenths ? 0x40 : 0));
    bytes[3] = char(bcd(start.time().minute()));
    bytes[4] = char(bcd(start.time().second()));
    bytes[8] = char(temperature);
    for (int index = 0; index < 11; ++index) {
        const Record record = records.isEmpty() ? Record() : records.value(index, records.last());
        char *at = bytes.data() + 9 + index * 5;
        at[0] = char(((record.power >> 8) & 0x0F) | (((record.speed >> 8) & 0x03) << 4) |
                     (record.mark ? 0x40 : 0) | (record.toggle ? 0x80 : 0));
        at[1] = char(record.power & 0xFF);
        at[2] = char(record.speed & 0xFF);
        at[3] = char(record.cadence);
        at[4] = char(record.heartRate);
    }
    return bytes;
}

// A block of 11 equal records at a 1 s interval.
inline QByteArray block(const QDateTime &start, const Record &record = Record())
{
    return block(start, 1, {record});
}

// The first block of a plain download: a byte, the block total, then the block.
inline QByteArray firstBlock(const QByteArray &block, int total)
{
    QByteArray bytes(1, '\0');
    bytes.append(char(total >> 8)).append(char(total & 0xFF));
    return bytes + block;
}

inline QByteArray framedFirstBlock(const QByteArray &block, int total)
{
    return QByteArray(1, Stx) + firstBlock(block, (total + 1) / 2);
}

// A plain answer: letter and two value bytes.
inline QByteArray plainValue(char letter, int value)
{
    return QByteArray(1, letter) + char(value >> 8) + char(value & 0xFF);
}

// A framed answer: STX, letter, the digits, ETX.
inline QByteArray framed(char letter, const QByteArray &digits)
{
    return QByteArray(1, Stx) + letter + digits + Etx;
}

inline QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

inline std::vector<CPacket> blockPackets(const QList<QByteArray> &blocks)
{
    std::vector<CPacket> packets;
    for (const QByteArray &bytes : blocks)
        packets.emplace_back(BlockPacket, bytes);
    return packets;
}

} // namespace crankfive::test
