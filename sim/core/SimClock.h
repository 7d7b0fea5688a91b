// The time a simulated link runs on: the wall clock for real use, a manual one for tests.
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace Sim {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowUs() const = 0;
    // Returns once the clock reached `timeUs`.
    virtual void sleepUntilUs(qint64 timeUs) = 0;

    qint64 nowMs() const { return nowUs() / 1000; }
};

// Microseconds since construction; sleeping really waits. A scale above 1 makes the clock run
// that many times faster than the wall clock, so that tests wait out a device's time-outs and
// pauses in a fraction of the time.
class SystemClock : public Clock
{
public:
    SystemClock();
    qint64 nowUs() const override;
    void sleepUntilUs(qint64 timeUs) override;
    // Call before the clock is used: the time it showed so far is not carried over.
    void setScale(int scale) { m_scale = qMax(scale, 1); }

private:
    QElapsedTimer m_timer;
    int m_scale = 1;
};

// Time moves only when told to, or when someone sleeps: a sleep jumps to its end at once, so
// tests of time-outs and pacing take no real time.
class ManualClock : public Clock
{
public:
    qint64 nowUs() const override { return m_nowUs; }
    void sleepUntilUs(qint64 timeUs) override;
    void advanceMs(qint64 ms) { m_nowUs += ms * 1000; }

private:
    qint64 m_nowUs = 0;
};

} // namespace Sim
