// The dates and times of Joule rides, as the units store them.
#pragma once

#include <QDateTime>

namespace Joule {

// Second, minute, hour, day, month and year since 2000, each a BCD byte. A day of 0 is the day
// before the first of the month. Invalid when the bytes are no calendar date and time.
QDateTime bcdDateTime(const char *bytes);
// The same six values as plain numbers; a day of 0 is no date.
QDateTime plainDateTime(const char *bytes);

} // namespace Joule
