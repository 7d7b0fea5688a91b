// The command sequences of a Joule unit.
#pragma once

#include "RideSummary.h"

namespace Joule {

class IJouleDevice
{
public:
    virtual ~IJouleDevice() = default;
    virtual void downloadRideSummaries(RideSummaries &list) = 0;
    virtual void downloadWorkouts(const RideSummaries &selected) = 0;
    virtual void clearRides(const RideSummaries &selected) = 0;
};

} // namespace Joule
