// Builds one workout out of several.
#pragma once

#include <QList>

class CSdxWorkout;

class ISdxWorkoutMerge
{
public:
    virtual ~ISdxWorkoutMerge() = default;
    // A new workout (the caller owns it) starting at the earliest start, holding every
    // workout's samples, segments and events shifted to that start, in time order; null when
    // there is nothing to merge.
    virtual CSdxWorkout *merge(const QList<const CSdxWorkout *> &workouts) = 0;
};

// The caller deletes the returned object.
ISdxWorkoutMerge *CreateSdxWorkoutMerge();
