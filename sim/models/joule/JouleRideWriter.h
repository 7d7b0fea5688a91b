// Lays out a generated ride in the page format of a Joule GPS or Joule 1.0.
#pragma once

#include "JouleMemory.h"

namespace Sim {

JouleRide writeGpsRide(const JouleMemoryPlan &plan, const QDateTime &start);
JouleRide writeJoule10Ride(const JouleMemoryPlan &plan, const QDateTime &start);

} // namespace Sim
