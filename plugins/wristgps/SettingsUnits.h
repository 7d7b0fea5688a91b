// Stored units of the settings record and the units the dialog shows them in. A stored value is
// shown times its showing factor; a shown value is stored times the exact inverse, rounded to the
// nearest stored unit, so that a value shown and stored again comes back unchanged.
#pragma once

#include <QtGlobal>

enum class Quantity {
    Distance, // stored in 1/100000 km; shown in km or miles
    Pace,     // stored in ms per km; shown in seconds per km or per mile
    Speed,    // stored in mm/s; shown in km/h or mph
    Weight,   // stored in 0.1 kg; shown in kg or lb
    Height,   // stored in cm; shown in cm or in
};

class SettingsUnits
{
public:
    // metric: the unit combo that the quantity follows is at its metric item.
    static double shown(Quantity quantity, bool metric, qint64 stored);
    static qint64 stored(Quantity quantity, bool metric, double shown);

    // A pace shown as whole minutes and seconds (rounded to the nearest second).
    static void paceMinutesSeconds(bool metric, qint64 stored, int *minutes, int *seconds);
    static qint64 paceStored(bool metric, int minutes, int seconds);

private:
    static double showingFactor(Quantity quantity, bool metric);
};
