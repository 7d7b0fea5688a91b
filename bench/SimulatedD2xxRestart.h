// Benchmarks that open FTDI adapters through the simulated D2XX library: the loader finds it only
// through LD_LIBRARY_PATH, which is read at start-up, so the benchmark starts itself again with
// the library's folder on that path.
#pragma once

#include "FTD2XXIODevice.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

// Returns when the library loads (or after the one restart); otherwise never returns.
inline void restartWithSimulatedD2xx(char **argv)
{
    if (FTD2XXIODevice::isAvailable() || qEnvironmentVariableIsSet("LOGBRIDGE_BENCH_RESTARTED"))
        return;
    QByteArray path = LOGBRIDGE_SIM_FTD2XX_DIR;
    const QByteArray old = qgetenv("LD_LIBRARY_PATH");
    if (!old.isEmpty())
        path += ':' + old;
    qputenv("LD_LIBRARY_PATH", path);
    qputenv("LOGBRIDGE_BENCH_RESTARTED", "1");
    execv("/proc/self/exe", argv);
}
