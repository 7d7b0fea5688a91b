// Hands saved workout files to the AXO application: starts it and sends it their paths.
#pragma once

#include <QStringList>

// How long the hand-off waits for the AXO application to appear and to become ready.
struct AxoDeliveryTiming
{
    int startWaitMs = 3000;
    int findTries = 20;
    int findIntervalMs = 500;
    int readyTries = 100;
    int readyIntervalMs = 3000;
};

class AxoDelivery
{
public:
    using Timing = AxoDeliveryTiming;

    explicit AxoDelivery(const Timing &timing = Timing())
        : m_timing(timing)
    {
    }

    // edition 2 = AXO 3, edition 3 = AXO 4. Copies each file whose suffix is not "axo" into the
    // temporary folder, starts the application with "-Logbridge", waits for its window and its
    // readiness, and sends it the copies' paths joined with "|". Blocks for as long as the
    // waits take, so it belongs in a worker thread. False when nothing was sent.
    bool handOffToAxo(const QStringList &paths, int edition) const;

    // The copies made for the application: native paths in the temporary folder.
    static QStringList copyToTemporaryFolder(const QStringList &paths);

private:
    Timing m_timing;
};
