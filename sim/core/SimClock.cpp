// The time a simulated link runs on.
#include "SimClock.h"

#include <chrono>
#include <thread>

namespace Sim {

SystemClock::SystemClock()
{
    m_timer.start();
}

qint64 SystemClock::nowUs() const
{
    // With scale 10, 5 ms of wall time reads as 50000 µs.
    return m_timer.nsecsElapsed() / 1000 * m_scale;
}

void SystemClock::sleepUntilUs(qint64 timeUs)
{
    const qint64 remaining = timeUs - nowUs();
    if (remaining > 0)
        std::this_thread::sleep_for(std::chrono::microseconds((remaining + m_scale - 1) / m_scale));
}

void ManualClock::sleepUntilUs(qint64 timeUs)
{
    // qMax keeps a sleep toward a time already past from moving the clock back.
    m_nowUs = qMax(m_nowUs, timeUs);
}

} // namespace Sim
