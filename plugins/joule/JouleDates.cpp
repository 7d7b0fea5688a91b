/*
 * Builds a date-time from six stored byte values, either as BCD or as plain numbers. One range
 * check serves both forms and rejects any field out of range with an invalid time.
 */
#include "JouleDates.h"

#include "PacketFields.h"

namespace Joule {

namespace {

constexpr int FirstYear = 2000;

QDateTime dateTime(int second, int minute, int hour, int day, int month, int year, bool dayZero)
{
    if (second < 0 || second > 59 || minute < 0 || minute > 59 || hour < 0 || hour > 23 ||
        month < 1 || month > 12 || year < 0 || year > 99 || day < 0 || day > 31)
        return QDateTime();
    const QTime time(hour, minute, second);
    if (day == 0) {
        if (!dayZero)
            return QDateTime();
        // Day 0 counts back one day from the first of the month. Month 3 of year 24 gives 29
        // February 2024.
        return QDateTime(QDate(FirstYear + year, month, 1).addDays(-1), time);
    }
    const QDate date(FirstYear + year, month, day);
    // QDate itself rejects days past the end of the month, such as day 31 of a 30-day month.
    return date.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

QDateTime bcdDateTime(const char *bytes)
{
    int values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = fromBcd(quint8(bytes[i]));
    return dateTime(values[0], values[1], values[2], values[3], values[4], values[5], true);
}

QDateTime plainDateTime(const char *bytes)
{
    return dateTime(quint8(bytes[0]), quint8(bytes[1]), quint8(bytes[2]), quint8(bytes[3]),
                    quint8(bytes[4]), quint8(bytes[5]), false);
}

} // namespace Joule
