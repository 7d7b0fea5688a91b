// What a Joule model's decoder answers for the link and the packet replay: whether the unit can
// be read, which rides it holds, and the workouts its ride pages make.
#pragma once

#include "RideSummary.h"

#include "CSdxWorkout.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace Joule {

// Finished workouts; each new one goes to the front.
using Workouts = std::vector<std::unique_ptr<CSdxWorkout>>;

class IJouleResponseHandler
{
public:
    virtual ~IJouleResponseHandler() = default;
    // The identification reply (a valid packet) names a unit this handler can read.
    virtual bool acceptsDevice(const QByteArray &packet) = 0;
    // Fills the list from a summary reply; each new entry goes to the front.
    virtual void parseRideSummaries(RideSummaries &list, const QByteArray &packet) = 0;
    // Handles one valid page packet.
    virtual void parsePage(Workouts &workouts, const QByteArray &packet) = 0;
};

} // namespace Joule
