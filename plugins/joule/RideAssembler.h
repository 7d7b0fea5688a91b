// The ride a Joule handler is decoding: its workout, the sample counter (one second a sample),
// the open lap, and the pauses that move the counter on.
#pragma once

#include "IJouleResponseHandler.h"

#include <QCoreApplication>

namespace Joule {

class RideAssembler
{
    Q_DECLARE_TR_FUNCTIONS(Joule::RideAssembler)

public:
    // Starts a new workout, dropping one left unfinished.
    CSdxWorkout &start();
    bool isActive() const { return bool(m_workout); }
    // For a page after the header: true while a ride is being decoded, otherwise false after a
    // log line (a page without its ride's header).
    bool expectRide() const;
    CSdxWorkout &workout() { return *m_workout; }

    qint64 counter() const { return m_counter; }
    // A sample record was read, kept or not: the counter moves one second on.
    void advance() { ++m_counter; }
    // The unit paused and resumed with its time counter at `resumedAt`: a stop event before the
    // pause (when anything was recorded), the pause added to the lap's skipped time, a start
    // event after it. A clock set back during the pause leaves the counter where it is.
    void resume(std::optional<qint64> resumedAt);
    // Closes the open lap as a segment; nothing while no sample was counted.
    void closeLap();
    // Ends the ride: a stop event after the last sample, the open lap closed when the ride has
    // laps, the device named. Hands the workout over.
    std::unique_ptr<CSdxWorkout> finish(const QString &model);

private:
    std::unique_ptr<CSdxWorkout> m_workout;
    qint64 m_counter = 0;
    qint64 m_lapStart = 0;
    qint64 m_skipped = 0;
};

} // namespace Joule
