// A set of workouts, as one SDX file holds them; the document owns its workouts.
#pragma once

#include <QList>

class CSdxWorkout;

class CSdxDocument
{
public:
    CSdxDocument() = default;
    CSdxDocument(const CSdxDocument &) = delete;
    CSdxDocument &operator=(const CSdxDocument &) = delete;
    ~CSdxDocument();

    // Takes ownership of the workout.
    void AddWorkout(CSdxWorkout *workout);
    int WorkoutCount() const { return m_workouts.size(); }
    CSdxWorkout *WorkoutAt(int index) const { return m_workouts.value(index); }
    const QList<CSdxWorkout *> &Workouts() const { return m_workouts; }
    // Forgets the workouts without deleting them; whoever took them owns them now.
    void clearWorkouts() { m_workouts.clear(); }
    void deleteWorkouts();

private:
    QList<CSdxWorkout *> m_workouts;
};
