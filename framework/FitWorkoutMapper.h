// Turns the decoded messages of a FIT activity into workouts: one per session, with the records,
// laps and timer events that fall into it.
#pragma once

#include "FitActivity.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CSdxWorkout;

class FitWorkoutMapper
{
public:
    explicit FitWorkoutMapper(const FitActivity &activity);
    ~FitWorkoutMapper();

    // The workouts in the order of their sessions in the input.
    std::vector<std::unique_ptr<CSdxWorkout>> map();

    // The sport name of a session's sport and sub-sport numbers.
    static QString sportName(std::optional<double> sport, std::optional<double> subSport);
    // The sport and sub-sport numbers of a sport name; generic (0, 0) for names FIT has none for.
    static std::pair<int, int> sportNumbers(const QString &name);
    // The maker's name of a well-known manufacturer number, else "Manufacturer <number>".
    static QString manufacturerName(int manufacturer);
    // The number of a maker's name as manufacturerName() gives it, or nullopt for other names.
    static std::optional<int> manufacturerNumber(const QString &name);
    // A FIT time (seconds since 1989-12-31 00:00:00 UTC) as local time.
    static QDateTime localTime(double fitSeconds);

private:
    // What one workout is made of while the messages are shared out.
    struct Part
    {
        const FitMessage *session = nullptr;
        int file = 0;
        double sessionStart = 0;
        std::optional<double> elapsed;
        std::vector<const FitMessage *> records;
        std::vector<const FitMessage *> laps;
        std::vector<const FitMessage *> events;
    };

    void planSessions();
    void planWithoutSessions();
    // The part whose start is the latest at or before time; the earliest part for earlier times.
    int partAt(double time) const;
    void shareOut();
    std::unique_ptr<CSdxWorkout> build(const Part &part) const;

    const FitActivity &m_activity;
    std::vector<Part> m_parts;
    // Indices of m_parts by start time, and those start times.
    std::vector<int> m_byStart;
    std::vector<double> m_starts;
};
