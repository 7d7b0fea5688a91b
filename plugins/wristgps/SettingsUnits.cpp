// Conversions between the settings record's stored units and the units the dialog shows.
#include "SettingsUnits.h"

#include <cmath>

namespace {
constexpr double KmPerMile = 1.609344;
constexpr double MmPerSecondPerMph = 447.04;
constexpr double KgPerPound = 0.45359237;
constexpr double CmPerInch = 2.54;
} // namespace

double SettingsUnits::showingFactor(Quantity quantity, bool metric)
{
    switch (quantity) {
    case Quantity::Distance:
        // Stored distance is in 1/100000 km, so 160934 shows as 1.60934 km, or about 1.0 mile
        // after dividing by KmPerMile.
        return metric ? 1e-5 : 1e-5 / KmPerMile;
    case Quantity::Pace:
        return metric ? 1e-3 : 1e-3 * KmPerMile;
    case Quantity::Speed:
        // Speed is stored in mm/s: 1000 mm/s times 0.0036 is 3.6 km/h, and 1000 / 447.04 is about
        // 2.24 mph.
        return metric ? 0.0036 : 1.0 / MmPerSecondPerMph;
    case Quantity::Weight:
        return metric ? 0.1 : 0.1 / KgPerPound;
    case Quantity::Height:
        return metric ? 1.0 : 1.0 / CmPerInch;
    }
    return 1.0;
}

double SettingsUnits::shown(Quantity quantity, bool metric, qint64 stored)
{
    return double(stored) * showingFactor(quantity, metric);
}

qint64 SettingsUnits::stored(Quantity quantity, bool metric, double shown)
{
    // Dividing by the same factor and rounding to the nearest integer turns a shown 1.60934 km
    // back into 160934.
    return std::llround(shown / showingFactor(quantity, metric));
}

void SettingsUnits::paceMinutesSeconds(bool metric, qint64 stored, int *minutes, int *seconds)
{
    // Rounding to whole seconds before the split turns 299600 ms/km into 300 s, so the result is 5
    // min 0 s and not 4 min 60 s.
    const qint64 total = std::llround(shown(Quantity::Pace, metric, stored));
    *minutes = int(total / 60);
    *seconds = int(total % 60);
}

qint64 SettingsUnits::paceStored(bool metric, int minutes, int seconds)
{
    return stored(Quantity::Pace, metric, minutes * 60.0 + seconds);
}
