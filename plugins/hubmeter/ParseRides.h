// Turns a HubMeter download stream (header, then 6-byte records) into workouts.
#pragma once

#include "Parser.h"

#include <QString>

class ProgressMonitor;
class QIODevice;

namespace hubmeter {

// The record decoder for a stream's format code, or null when there is none.
std::unique_ptr<Parser> createParser(quint8 formatCode, Workouts &workouts, int gapSeconds);

// Decodes the stream that starts at input's position into workouts, one a ride (rides less
// than gapSeconds apart share one). Reads only input; advances the monitor by 6 per record and
// stops early when the monitor is cancelled. A missing or bad stream header or a format code
// without a decoder gives false with the reason in error and no workouts. A monitor may be
// null. A trailing partial record or a read error ends the stream with the rides decoded so
// far (and a warning in the log).
bool tryParseRides(QIODevice *input, int gapSeconds, ProgressMonitor *monitor, Workouts &workouts,
                   QString &error);

// The same for device code: throws IOException (bad data, with the reason) where tryParseRides
// gives false.
Workouts parseRides(QIODevice *input, int gapSeconds, ProgressMonitor *monitor);

} // namespace hubmeter
