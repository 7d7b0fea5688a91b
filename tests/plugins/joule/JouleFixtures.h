// Byte fixtures of the Joule decoder tests: page packets, records of both models, headers.
#pragma once

#include "JoulePacket.h"

#include <QByteArray>
#include <QDateTime>
#include <QtEndian>

namespace joule::test {

template <typename T> void put(QByteArray &bytes, int offset, T value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

inline QByteArray word(quint16 value)
{
    QByteArray bytes(2, '\0');
    put(bytes, 0, value);
    return bytes;
}

// A page packet: the page number, then the data.
inline QByteArray page(quint16 number, const QByteArray &data = QByteArray())
{
    return Joule::JoulePacket::build(Joule::Command::Page, word(number) + data);
}

// A Joule GPS record with no value present but the distance; set fields with put().
inline QByteArray gpsRecord(quint8 flags = 0)
{
    QByteArray r(32, '\0');
    r[0] = char(flags);
    r[1] = r[3] = r[4] = char(0xFF);
    put<quint16>(r, 6, 0xFFFF);
    put<quint16>(r, 8, 0xFFFF);
    put<quint16>(r, 10, 0xFFFF);
    put<qint16>(r, 12, -32768);
    put<qint16>(r, 14, -32768);
    put<quint32>(r, 16, 0x80000000u);
    put<quint32>(r, 20, 0x80000000u);
    return r;
}

inline QByteArray gpsResume(quint32 time)
{
    QByteArray r(32, '\0');
    r[0] = 1;
    put<quint32>(r, 12, time);
    return r;
}

inline QByteArray bcdStamp(const QDateTime &time)
{
    const auto bcd = [](int value) {
        return char(((value / 10) << 4) | (value % 10));
    };
    const char bytes[] = {bcd(time.time().second()), bcd(time.time().minute()),
                          bcd(time.time().hour()),   bcd(time.date().day()),
                          bcd(time.date().month()),  bcd(time.date().year() - 2000)};
    return QByteArray(bytes, 6);
}

inline QByteArray plainStamp(const QDateTime &time)
{
    const char bytes[] = {char(time.time().second()), char(time.time().minute()),
                          char(time.time().hour()),   char(time.date().day()),
                          char(time.date().month()),  char(time.date().year() - 2000)};
    return QByteArray(bytes, 6);
}

// A Joule GPS header page (page 0) of `size` data bytes after the page number.
inline QByteArray gpsHeader(const QDateTime &start, quint32 duration, const QByteArray &name,
                            int size = 3400)
{
    QByteArray data(size, '\0');
    data.replace(2, 6, bcdStamp(start));
    if (size >= 128)
        put<quint32>(data, 124, duration);
    if (size >= 3356 + name.size())
        data.replace(3356, name.size(), name);
    return page(0, data);
}

// A Joule 1.0 record with no value present but the distance; set fields with put().
inline QByteArray joule10Record(quint8 flags = 0, quint32 distance = 0)
{
    QByteArray r(20, '\0');
    r[0] = char(flags);
    r[2] = r[3] = char(0xFF);
    put<quint16>(r, 4, 0xFFFF);
    put<quint16>(r, 6, 0xFFFF);
    put<quint16>(r, 8, 0xFFFF);
    put<qint16>(r, 10, -32768);
    put<qint16>(r, 12, -32768);
    put<quint32>(r, 16, distance);
    return r;
}

inline QByteArray joule10TimeRecord(const QDateTime &time)
{
    QByteArray r(20, '\0');
    r[0] = 1;
    r.replace(1, 6, plainStamp(time));
    return r;
}

inline QByteArray joule10Header(const QDateTime &start, quint32 duration, quint16 records)
{
    QByteArray data(4096, '\0');
    data.replace(2, 6, plainStamp(start));
    put<quint32>(data, 64, duration);
    put<quint16>(data, 80, records);
    return page(0, data);
}

// A Joule 1.0 records page: records packed twelve to a 256-byte block from data offset
// `first` (512 on page 2 and a last page without page 2, 0 on later pages).
inline QByteArray joule10Page(quint16 number, const QList<QByteArray> &records, int first)
{
    QByteArray data(4096, '\0');
    for (int i = 0; i < records.size(); ++i)
        data.replace(first + (i / 12) * 256 + (i % 12) * 20, 20, records[i]);
    return page(number, data);
}

} // namespace joule::test
