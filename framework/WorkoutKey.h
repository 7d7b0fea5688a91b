// The identity of a recorded ride: which device recorded it, when it began, and what it holds.
#pragma once

#include <QString>

class CSdxWorkout;

namespace WorkoutKey {

// "<device>|<UTC start>|<sample digest>": the device's id, make and model (percent-encoded, so
// that no separator inside them can make two keys alike), the start as an ISO UTC time with
// milliseconds, and a SHA-256 digest of every sample's channels and values in order. The key
// depends on the instant the ride began, never on the machine's time zone, and survives an SDX
// file written and read back, since that keeps every value exactly. Comment, sport, athlete and
// the like are left out: the queue edits them.
QString of(const CSdxWorkout &workout);

} // namespace WorkoutKey
