// Workouts with known contents shared by the SDX tests and the fixture they read.
#pragma once

#include "CSdxWorkout.h"

#include <memory>

namespace SdxTestData {

// Every field of the model set, with texts that need escaping and characters beyond ASCII.
std::unique_ptr<CSdxWorkout> fullWorkout();
// Samples with more than eight channels, awkward float values and both kinds of extension.
std::unique_ptr<CSdxWorkout> wideWorkout();
// Nothing optional set: unknown time, no device, no distance, weight or texts.
std::unique_ptr<CSdxWorkout> bareWorkout();

} // namespace SdxTestData
