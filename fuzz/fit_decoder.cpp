// The FIT decoder: every activity it decodes gives sound rides.
#include "FuzzSupport.h"

#include "CFitParser.h"
#include "CSdxWorkout.h"
#include "SampleBudget.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::initialise();
    // budget is built with MaxSamples and stays alive for the whole decode.
    const SampleBudget budget(fuzz::MaxSamples);
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    // A refused input is a normal outcome and ends the run without checks.
    if (!CFitParser::ParseFitActivity(fuzz::bytes(data, size), workouts))
        return 0;
    QList<const CSdxWorkout *> rides;
    // The vector keeps ownership; rides only borrows pointers that are valid until this function
    // returns.
    for (const auto &workout : workouts)
        rides.append(workout.get());
    fuzz::requireSoundRides(rides);
    return 0;
}
