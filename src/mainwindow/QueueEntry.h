// One row of the workout queue: the workout, its check box and the account it was taken under.
#pragma once

#include "CLogbridgeWorkout.h"

#include <QString>

#include <memory>

struct QueueEntry
{
    QueueEntry(CLogbridgeWorkout *workout, const QString &user)
        : workout(workout)
        , user(user)
    {
    }

    bool selected = true;
    std::unique_ptr<CLogbridgeWorkout> workout;
    QString user;
};
