// Rides that the export tests write and read back: real FIT recordings of several devices, read
// in place, and made-up rides of the kinds other devices record.
#pragma once

#include "CSdxWorkout.h"

#include <QStringList>

#include <memory>

namespace ExportTestRides {

// The names of every ride.
QStringList names();
// Adds the column "ride" to the current _data() table and a row for each ride.
void addRows();
// The ride of a name from names(); fails the calling test (and returns null) when it is missing.
std::unique_ptr<CSdxWorkout> load(const QString &name);

// A power-meter ride without positions and without time offsets (the device's 0.5 s rate gives
// the times), with samples that lack channels, two laps and a pause.
std::unique_ptr<CSdxWorkout> trainerRide();

// Parses the shortest decimal text of a float as the writers print it, whatever the locale;
// ok is false for text that is not one.
float parseFloat(const QString &text, bool *ok);

} // namespace ExportTestRides
