// Puts simulated watches behind the watch link's HID interface, in the test's own process, with
// its drive in a temporary folder that the drive search takes as a configured root.
#pragma once

#include "HidBackend.h"
#include "SimulatedWatch.h"
#include "WatchLocator.h"
#include "WatchVolumes.h"

#include <QQueue>
#include <QTemporaryDir>

// The constructor creates the watch's drive folder and then the watch. It adds the drive to the
// roots variable and installs itself as WatchLocator's backend with fast pacing; the destructor
// removes the backend and the variable. Only one backend can be installed at a time, so only one
// should exist.
class SimulatedWatchBackend : public IHidBackend
{
public:
    // The watch's drive is drive() (mounted as after plugging in); extraRoots are further
    // configured roots, e.g. a stick that looks like the watch's drive.
    explicit SimulatedWatchBackend(const Sim::WatchOptions &options = {},
                                   const QStringList &extraRoots = {})
        : m_options(options)
    {
        // The drive lives inside the temporary folder, which is removed with the backend.
        m_drive = m_dir.filePath(QStringLiteral("watch"));
        Sim::SimulatedWatch::plugIn(m_drive);
        m_watch = std::make_unique<Sim::SimulatedWatch>(m_drive, options);
        // The roots are joined with ':', so for one extra root the variable holds the drive path,
        // a colon and that root.
        qputenv(
            WatchVolumes::RootsVariable,
            QStringList(QStringList{m_drive} + extraRoots).join(QLatin1Char(':')).toLocal8Bit());
        // From here on, the locator's watch searches see this backend's simulated watches.
        WatchLocator::setBackend(this);
        // Short attempts, waits and retries keep each locator search within a few milliseconds.
        WatchPacing fast;
        fast.attempts = 3;
        fast.intervalMs = 1;
        fast.driveSearchMs = 0;
        fast.driveRetryMs = 1;
        fast.driveSettleMs = 0;
        fast.contactStepMs = 0;
        WatchLocator::setPacing(fast);
    }
    ~SimulatedWatchBackend() override
    {
        WatchLocator::setBackend(nullptr);
        qunsetenv(WatchVolumes::RootsVariable);
    }

    // Gives an empty list unless the watch is present and both ids match. Otherwise it gives one
    // entry per configured watch, named from one upward: two watches give sim-watch-1 and
    // sim-watch-2.
    QList<HidPortInfo> enumerate(int vendor, int product) override
    {
        QList<HidPortInfo> found;
        if (!m_watch->present() || vendor != 0x0CC2 || product != 0xD703)
            return found;
        for (int index = 0; index < m_options.watches; ++index) {
            HidPortInfo info;
            info.physName = QStringLiteral("sim-watch-%1").arg(index + 1);
            info.vendorID = vendor;
            info.productID = product;
            found.append(info);
        }
        return found;
    }

    // The path is ignored: each connection talks to the same simulated watch, and none opens while
    // the watch is absent.
    std::unique_ptr<IHidConnection> open(const QString &) override
    {
        if (!m_watch->present())
            return nullptr;
        return std::make_unique<Connection>(*m_watch);
    }

    Sim::SimulatedWatch &watch() { return *m_watch; }
    QString drive() const { return m_drive; }
    // The watch's store path within the drive; savesToTheWatch reads the written settings file
    // there.
    QString store() const { return Sim::SimulatedWatch::storePath(m_drive); }
    QString folder() const { return m_dir.path(); }

private:
    // Turns each written report into a queued answer from the watch, so reads return answers in
    // the order their reports were written.
    class Connection : public IHidConnection
    {
    public:
        explicit Connection(Sim::SimulatedWatch &watch)
            : m_watch(watch)
        {
        }
        // Always reports the whole report as written; a report the watch does not answer queues
        // nothing.
        int write(const QByteArray &report) override
        {
            const QByteArray answer = m_watch.answer(report);
            if (!answer.isEmpty())
                m_answers.enqueue(answer);
            return report.size();
        }
        // Hands out the oldest answer cut to size, and drops the rest of it. With nothing queued
        // it returns empty at once; the time-out argument is not used.
        QByteArray read(int size, int) override
        {
            return m_answers.isEmpty() ? QByteArray() : m_answers.dequeue().left(size);
        }

    private:
        // Refers to the backend's watch, so no connection may outlive its backend.
        Sim::SimulatedWatch &m_watch;
        QQueue<QByteArray> m_answers;
    };

    Sim::WatchOptions m_options;
    // Declared before m_watch, so the watch is destroyed before its folder is removed.
    QTemporaryDir m_dir;
    QString m_drive;
    std::unique_ptr<Sim::SimulatedWatch> m_watch;
};
