// One row of the workout queue: the workout, its check box, the account it was taken under and
// the ride's identity.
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
    // The ride's identity key as it joined the queue (before any edit); empty for a workout
    // without a document to take it from.
    QString key;
    // The account has saved or uploaded this ride before.
    bool alreadySaved = false;
};
