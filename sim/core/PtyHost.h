// Runs a simulated device behind a pseudo-terminal, so that a program opens its slave side as an
// ordinary serial port: the host's line speed is read from the terminal's settings.
#pragma once

#include "SimConfig.h"

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace Sim {

class PtyHost
{
public:
    // A fresh device of the configured model on a new pseudo-terminal; null with the reason
    // when either cannot be made.
    static std::unique_ptr<PtyHost> start(const SimConfig &config, QString *error);
    ~PtyHost();
    PtyHost(const PtyHost &) = delete;
    PtyHost &operator=(const PtyHost &) = delete;

    // The path a serial port opens, such as /dev/pts/3.
    QString slavePath() const { return m_slavePath; }

private:
    PtyHost() = default;
    void run(std::unique_ptr<class SimLink> link);

    int m_master = -1;
    QString m_slavePath;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace Sim
