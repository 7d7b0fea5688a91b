// Hands saved workout files to the AXO application: starts it and sends it their paths.
#pragma once

#include <QStringList>

#include <functional>

// How long the hand-off waits for the AXO application to appear and to become ready.
struct AxoDeliveryTiming
{
    int startWaitMs = 3000;
    int findTries = 20;
    int findIntervalMs = 500;
    int readyTries = 100;
    int readyIntervalMs = 3000;
    // What every wait and probe of one hand-off may take together: five minutes.
    int totalWaitMs = 5 * 60 * 1000;
    // How long one probe of the application's socket may take.
    int probeTimeoutMs = 2000;
};

class AxoDelivery
{
public:
    using Timing = AxoDeliveryTiming;

    explicit AxoDelivery(const Timing &timing = Timing())
        : m_timing(timing)
    {
    }

    using CancelCheck = std::function<bool()>;

    // edition 2 = AXO 3, edition 3 = AXO 4. Copies each file whose suffix is not "axo" into the
    // copy folder, starts the application with "-Logbridge", waits for its window and its
    // readiness, and sends it the copies' paths joined with "|". Blocks for as long as the
    // waits take (at most the timing's total), so it belongs in a worker thread; cancelled,
    // when given, is asked between probes and ends the hand-off. False when nothing was sent.
    bool handOffToAxo(const QStringList &paths, int edition,
                      const CancelCheck &cancelled = {}) const;

    // The folder of the copies: "logbridge-axo" in the user's runtime folder, made readable by
    // the user alone; empty when it cannot be made.
    static QString copyFolder();
    // The copies made for the application: native paths in the copy folder.
    static QStringList copyToHandOffFolder(const QStringList &paths);

private:
    Timing m_timing;
};
