/*
 * Keeps owned workout pointers, skips nulls on add, and deletes the workouts with the document.
 */
#include "CSdxDocument.h"

#include "CSdxWorkout.h"

CSdxDocument::~CSdxDocument()
{
    deleteWorkouts();
}

void CSdxDocument::AddWorkout(CSdxWorkout *workout)
{
    if (workout)
        m_workouts.append(workout);
}

void CSdxDocument::deleteWorkouts()
{
    qDeleteAll(m_workouts);
    m_workouts.clear();
}
