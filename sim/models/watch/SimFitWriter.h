// Writes the small FIT activity files that the simulated watch keeps on its drive: one run with
// a record a second and its session.
#pragma once

#include <QByteArray>
#include <QDateTime>

namespace Sim {

class SimFitWriter
{
public:
    // A run that starts at start (UTC) and lasts seconds, with a heart rate and a distance in
    // each record.
    static QByteArray run(const QDateTime &start, int seconds);
};

} // namespace Sim
