// What the fuzz targets share: a quiet application, checks that abort so that libFuzzer keeps
// the input, and the properties every decoded ride must have.
#pragma once

#include "DeviceRegistry.h"
#include "WorkoutFileImporter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

class CLogbridgeWorkout;
class CSdxWorkout;

namespace fuzz {

// Samples one input may decode into: far fewer than the program allows, so that every run
// stays small, and enough for any input libFuzzer makes.
constexpr qint64 MaxSamples = 1'000'000;

// Creates the application once, with its settings in a scratch folder and logging off.
void initialise();

// Aborts with the message when ok is false; libFuzzer then keeps the input as a crash.
void require(bool ok, const QString &what);

QByteArray bytes(const std::uint8_t *data, std::size_t size);

// Writes the input into the scratch folder under name and gives its path.
QString writeInput(const QString &name, const QByteArray &input);

// The SDX workouts behind imported workouts; aborts when one has none.
QList<const CSdxWorkout *> sdxWorkouts(const QList<CLogbridgeWorkout *> &workouts);

// Time offsets start at zero or later and never run backwards.
void requireTimesRunForward(const QList<const CSdxWorkout *> &workouts);

// The workouts written as SDX read back into workouts that write the same bytes again.
void requireSdxRoundTrip(const QList<const CSdxWorkout *> &workouts);

// Both of the above: what every decoded ride must satisfy.
void requireSoundRides(const QList<const CSdxWorkout *> &workouts);

// Loads the plug-ins at the paths once and imports inputs through them as the program does.
class PluginImport
{
public:
    explicit PluginImport(const QStringList &pluginPaths);
    // Imports the input as a file named name; an accepted import must give sound rides.
    void run(const QString &name, const QByteArray &input);

private:
    DeviceRegistry m_registry;
};

} // namespace fuzz
