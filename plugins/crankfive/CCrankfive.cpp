// The device plug-in of the SRM PowerControl V head unit.
#include "CCrankfive.h"

#include "CrankfiveLog.h"
#include "RawPacketFile.h"
#include "RideParser.h"

#include "ProgressMonitor.h"
#include "ioutil.h"

#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QSettings>

// Each debug line carries this file's source name and the line where the macro is used, written
// unquoted under the crankfive logging category.
#define LOG_LINE(message) qCDebug(lcCrankfive).noquote() << deviceLogLine(Source, __LINE__, message)

namespace crankfive {

namespace {

const char Source[] = "crankfive\\CCrankfive";
// Used whenever no positive gap is stored.
constexpr int DefaultGapSeconds = 3600;
// The configure dialog's bounds in minutes: 1 minute up to 1440 minutes, which is 86400 seconds.
constexpr int GapMinutesMinimum = 1;
constexpr int GapMinutesMaximum = 1440;

// A missing, non-numeric (toInt gives 0), zero or negative setting is replaced by 3600 seconds,
// and that default is written back so the key exists afterwards.
int storedGapSeconds()
{
    QSettings settings;
    const int seconds = settings.value(CCrankfive::GapSecondsKey).toInt();
    if (seconds > 0)
        return seconds;
    settings.setValue(CCrankfive::GapSecondsKey, DefaultGapSeconds);
    return DefaultGapSeconds;
}

// Truncates any existing file at path. Open, write and flush failures are each logged and give
// false.
bool writeRawFile(const QString &path, const std::vector<CPacket> &packets)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG_LINE(QStringLiteral("Unable to write raw file: filename=%1").arg(path));
        return false;
    }
    // The flush is checked too, so data that fails to leave the buffer also counts as a failed
    // write.
    if (!RawPacketFile::write(&file, packets) || !file.flush()) {
        LOG_LINE(QStringLiteral("Unable to write raw file: filename=%1").arg(path));
        return false;
    }
    return true;
}

} // namespace

const QString CCrankfive::GapSecondsKey = QStringLiteral("device/CRANKFIVE/GapSeconds");

// The gap is loaded once here; later, only configure changes it, in both the member and the
// setting.
CCrankfive::CCrankfive(QObject *parent)
    : QObject(parent)
    , m_gapSeconds(storedGapSeconds())
{
}

QString CCrankfive::manufacturer(int)
{
    return QStringLiteral("SRM");
}

QString CCrankfive::model(int)
{
    return QStringLiteral("Powercontrol V");
}

// Each listing rebuilds the name-to-id map, so download and erase resolve a port name only against
// the most recent listing.
QStringList CCrankfive::ports(int)
{
    return m_ports.refresh();
}

QStringList CCrankfive::fileExtensions(int)
{
    return {QStringLiteral("raw")};
}

// The parser joins rides closer than m_gapSeconds. release() ends each unique_ptr's hold, so the
// workouts outlive `decoded`, which is destroyed on return.
void CCrankfive::handOut(const std::vector<CPacket> &packets, const QDate &today,
                         const DeviceCallbackAdapter *progress,
                         QList<CLogbridgeWorkout *> &workouts) const
{
    RideParser parser(m_gapSeconds, today);
    Workouts decoded = parser.parse(packets, progress);
    for (std::unique_ptr<CSdxWorkout> &workout : decoded)
        workouts.append(new CLogbridgeSdxWorkout(false, workout.release()));
}

std::optional<QString> CCrankfive::portIdOf(const QString &port,
                                            const DeviceCallbackAdapter &progress)
{
    // A known name alone is not enough: a provider must also be loaded. provider() may search the
    // plug-ins again here.
    const std::optional<QString> portId = m_ports.idOf(port);
    if (portId && m_ports.provider())
        return portId;
    LOG_LINE(QStringLiteral("Unable to find portID for %1").arg(port));
    progress.progress(tr("Error: The port %1 is not available.").arg(port), 100);
    return std::nullopt;
}

bool CCrankfive::download(int, const QString &port, const QString &rawFile, QSqlDatabase &,
                          QList<CLogbridgeWorkout *> &workouts, QObject *context,
                          ProgressCallback progress, CancelCallback isCancelled, QString &message)
{
    const DeviceCallbackAdapter callbacks(context, progress, isCancelled);
    const std::optional<QString> portId = portIdOf(port, callbacks);
    if (!portId)
        return false;
    callbacks.progress(tr("Connecting to device..."), 0);
    Framework::PacketList packets;
    // The link writes the generation of the unit it wakes back into m_generation through its
    // reference.
    CrankfiveLink link(m_ports.provider(), *portId, m_generation);
    const BlockDownload result = link.readDevice(packets, callbacks);
    // Kept even when the download failed, for blocksRead().
    m_blocksRead = result.blocksRead;

    // Whatever arrived goes to the raw file, even from a cancelled download, so importFile can
    // decode it later. Only uncancelled downloads are parsed now.
    if (!packets.packets().empty()) {
        writeRawFile(rawFile, packets.packets());
        if (result.cancelled) {
            callbacks.progress(tr("Error: The download was cancelled."), 100);
        } else {
            callbacks.progress(tr("Parsing results..."), 0);
            handOut(packets.packets(), QDate::currentDate(), &callbacks, workouts);
        }
    }
    // Empty answers stand in for missing blocks, so they do not count as ride data: 5 blocks read
    // with 2 empty gives 3.
    const int rideBlocks = result.blocksRead - result.emptyBlocks;
    // A download that broke off before its first whole block brought nothing to keep.
    const bool nothingArrived = result.ok && result.endedEarly && rideBlocks == 0;
    if (nothingArrived) {
        callbacks.progress(tr("Error: The download broke off before any ride data arrived."), 100);
    } else if (result.ok && result.endedEarly) {
        message = tr("The download ended after %1 of %2 blocks; the unit may still hold rides.")
                      .arg(rideBlocks)
                      .arg(result.expected);
    }
    // Closes the progress report on every path past the port lookup.
    callbacks.progress(QString(), 100);
    return result.ok && !result.cancelled && !nothingArrived;
}

bool CCrankfive::importFile(int, QString path, QObject *, QList<CLogbridgeWorkout *> &workouts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_LINE(QStringLiteral("Unable to open raw file for import: filename=%1").arg(path));
        return false;
    }
    std::vector<CPacket> packets;
    if (!RawPacketFile::read(&file, packets)) {
        LOG_LINE(QStringLiteral("Invalid file header: filename=%1").arg(path));
        return false;
    }
    // The file was last written when the unit was read: its blocks are dated from then.
    const QDateTime written = QFileInfo(file).lastModified();
    // Packets are decoded without a progress adapter. A file with no valid modification time is
    // dated from today.
    handOut(packets, written.isValid() ? written.date() : QDate::currentDate(), nullptr, workouts);
    return true;
}

bool CCrankfive::configure(int, const QString &, const QString &, QSqlDatabase &, QWidget *parent)
{
    bool accepted = false;
    // The current gap is shown in whole minutes by integer division, so 5430 seconds shows as 90.
    const int minutes =
        QInputDialog::getInt(parent, tr("SRM Powercontrol V Download Settings"),
                             tr("Combine workouts when time gap is less than: (minutes)"),
                             m_gapSeconds / 60, GapMinutesMinimum, GapMinutesMaximum, 1, &accepted);
    // When the dialog is cancelled, the gap and the setting stay unchanged and false is returned.
    if (accepted) {
        // Stored in seconds: 90 minutes becomes 5400.
        m_gapSeconds = minutes * 60;
        QSettings().setValue(GapSecondsKey, m_gapSeconds);
    }
    return accepted;
}

bool CCrankfive::erase(int, const QString &port, QObject *context, ProgressCallback progress,
                       CancelCallback isCancelled)
{
    const DeviceCallbackAdapter callbacks(context, progress, isCancelled);
    const std::optional<QString> portId = portIdOf(port, callbacks);
    if (!portId)
        return false;
    CrankfiveLink link(m_ports.provider(), *portId, m_generation);
    return link.erase(callbacks);
}

} // namespace crankfive
