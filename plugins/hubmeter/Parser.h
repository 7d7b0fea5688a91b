// The ride-building state that every HubMeter record decoder shares: workouts, samples, intervals.
#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

class CSdxWorkout;

namespace hubmeter {

constexpr int RecordSize = 6;
using Record = std::array<quint8, RecordSize>;
using Workouts = std::vector<std::unique_ptr<CSdxWorkout>>;

// A value that its record marks as invalid; addSample leaves it out of the sample.
constexpr double Absent = -1;

// Wheel circumference in metres until the stream's first settings record gives one (700x23C).
constexpr double DefaultWheelCircumference = 2.096;

// Radians in one turn, with the precision the head unit's own arithmetic has.
constexpr double TwoPi = 6.2831855;

// One wheel-period count is 512 microseconds.
constexpr double WheelPeriodUnit = 0.000512;

// Builds workouts from decoded records. A decoder turns each record into calls of
// setRecordingInterval, startWorkout and addSample; finishWorkout closes the last workout.
// The workouts go to the list handed in, which the caller owns.
class Parser
{
public:
    Parser(Workouts &workouts, int gapSeconds);
    virtual ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    virtual void parseRecord(const Record &record) = 0;

    void setRecordingInterval(double seconds);
    double recordingInterval() const { return m_recordingInterval; }
    // Starts a workout at time, or continues the current one when it ended less than the gap
    // before time (and not after it).
    void startWorkout(const QDateTime &time);
    // Appends a sample; any value below 0 (Absent) is left out.
    void addSample(double torque, double power, double speed, double distance, double cadence,
                   double heartRate);
    // Adds the intervals, duration and distance to the current workout and lets it go.
    void finishWorkout();

protected:
    // The time record, laid out the same in every format.
    void parseTimeRecord(const Record &record);
    // A changed interval number makes the next sample start an interval.
    void setIntervalNumber(int number);
    // Wheel speed in m/s from the wheel period (raw counts and seconds) and the distance of
    // one record, as the 6X and 81 formats derive it.
    double wheelSpeed(int periodRaw, double period, double circumference, double distance) const;

private:
    Workouts &m_workouts;
    const int m_gapSeconds;
    CSdxWorkout *m_current = nullptr;
    // Indexes into the current workout's samples.
    std::vector<int> m_intervalStarts;
    double m_recordingInterval = 1.26;
    double m_elapsedSeconds = 0;
    double m_distance = 0;
    bool m_newInterval = false;
    int m_lastIntervalNumber = -1;
};

// The local time a time record holds, or an invalid time when its fields are out of range.
QDateTime recordTime(const Record &record);

} // namespace hubmeter
