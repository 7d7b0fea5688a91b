// Hands saved workout files to the AXO application: starts it and sends it their paths.
#include "AxoDelivery.h"

#include "AxoHandOff.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QThread>

Q_LOGGING_CATEGORY(lcAxoDelivery, "logbridge.axo.delivery", QtInfoMsg)

namespace {

// The longest single sleep in pause, so a cancel is noticed within about this many milliseconds.
constexpr int CancelCheckMs = 100;

// The waits of one hand-off: all within one deadline, each ended early by a cancel.
class HandOffClock
{
public:
    HandOffClock(int totalMs, const AxoDelivery::CancelCheck &cancelled)
        : m_deadline(totalMs)
        , m_cancelled(cancelled)
    {
    }

    bool isCancelled() const { return m_cancelled && m_cancelled(); }
    bool isOver() const { return isCancelled() || m_deadline.hasExpired(); }
    // Never negative: an expired deadline gives 0.
    int remainingMs() const { return int(qMax<qint64>(0, m_deadline.remainingTime())); }

    // Sleeps ms, or less when the deadline comes first; false when the time is up or the
    // hand-off was cancelled.
    bool pause(int ms) const
    {
        // Example: pause(3000) with 1200 ms left sleeps about 1200 ms and then returns false,
        // since the deadline has passed.
        QDeadlineTimer until(qMin(ms, remainingMs()));
        while (!until.hasExpired()) {
            if (isCancelled())
                return false;
            // Each slice lasts 1 to CancelCheckMs milliseconds, with a cancel check between
            // slices.
            QThread::msleep(quint64(qBound<qint64>(1, until.remainingTime(), CancelCheckMs)));
        }
        return !isOver();
    }

private:
    QDeadlineTimer m_deadline;
    // Held by reference, so the check passed in must outlive the clock; in handOffToAxo it is the
    // caller's argument.
    const AxoDelivery::CancelCheck &m_cancelled;
};

} // namespace

QString AxoDelivery::copyFolder()
{
    const QString runtime = AxoHandOff::runtimeFolder();
    if (runtime.isEmpty())
        return QString();
    const QString folder = QDir(runtime).filePath(QStringLiteral("logbridge-axo"));
    // Owner-only read, write and search permissions keep other users out of the copies.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return folder;
}

QStringList AxoDelivery::copyToHandOffFolder(const QStringList &paths)
{
    QStringList copies;
    const QString folder = copyFolder();
    if (folder.isEmpty()) {
        qCWarning(lcAxoDelivery) << "No private runtime folder for the copies handed to AXO";
        return copies;
    }
    const QDir temporary(folder);
    for (const QString &path : paths) {
        const QFileInfo source(path);
        // Files with the "axo" suffix, in any case, are neither copied nor sent.
        if (source.suffix().compare(QLatin1String("axo"), Qt::CaseInsensitive) == 0)
            continue;
        const QString target = temporary.absoluteFilePath(source.fileName());
        // QFile::copy does not overwrite, so an older file of the same name is removed first.
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (!QFile::copy(path, target)) {
            qCWarning(lcAxoDelivery) << "Cannot copy" << path << "to" << target;
            continue;
        }
        copies.append(QDir::toNativeSeparators(target));
    }
    return copies;
}

bool AxoDelivery::handOffToAxo(const QStringList &paths, int edition,
                               const CancelCheck &cancelled) const
{
    const AxoHandOff application(edition);
    const QString executable = application.executablePath();
    if (executable.isEmpty() || paths.isEmpty())
        return false;
    const QStringList copies = copyToHandOffFolder(paths);
    // Only "axo" files, or copies that all failed, leave nothing to send.
    if (copies.isEmpty())
        return false;
    const QString joined = copies.join(QLatin1Char('|'));

    const HandOffClock clock(m_timing.totalWaitMs, cancelled);
    if (clock.isCancelled())
        return false;
    // Each probe waits no longer than the hand-off has left.
    const auto link = [&] {
        // Example: with 700 ms left and a 2000 ms probe timeout the probe gets 700 ms; with
        // nothing left it still gets 1 ms.
        return AxoHandOff(edition, qBound(1, clock.remainingMs(), m_timing.probeTimeoutMs));
    };

    // Probing before the start lets a window already present skip the start wait and the search
    // loop.
    bool found = link().findWindow();
    // The start is attempted either way, and its failure is only logged; the search for a window
    // still follows.
    if (!QProcess::startDetached(executable, {QStringLiteral("-Logbridge")}))
        qCDebug(lcAxoDelivery) << "Cannot start" << executable;
    if (!found) {
        bool waiting = clock.pause(m_timing.startWaitMs);
        for (int attempt = 0; waiting && attempt < m_timing.findTries && !found; ++attempt) {
            found = link().findWindow();
            if (!found)
                waiting = clock.pause(m_timing.findIntervalMs);
        }
        if (!found) {
            qCDebug(lcAxoDelivery) << "No AXO window" << application.serverName() << "appeared";
            return false;
        }
    }

    // An exhausted clock skips the first readiness probe, and a failed pause ends the retries.
    bool ready = !clock.isOver() && link().isReady();
    for (int attempt = 0; attempt < m_timing.readyTries && !ready; ++attempt) {
        if (!clock.pause(m_timing.readyIntervalMs))
            break;
        ready = link().isReady();
    }
    if (clock.isCancelled()) {
        qCDebug(lcAxoDelivery) << "The hand-off to AXO was cancelled";
        return false;
    }
    if (!ready)
        qCDebug(lcAxoDelivery) << "The AXO application did not report ready; sending anyway";
    // The send gets the full probe timeout, not what the clock has left, and runs even when
    // readiness was never reported.
    return AxoHandOff(edition, m_timing.probeTimeoutMs).send(joined.toLocal8Bit());
}
