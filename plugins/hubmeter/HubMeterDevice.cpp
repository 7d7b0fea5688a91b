// The device plug-in of CycleOps HubMeter and Power Beam units. Device code below throws
// IOException; every operation here turns it, and anything else thrown, into a false result and
// an "Error:" message that says whether the unit did not answer, the port failed or the data
// was damaged.
#include "HubMeterDevice.h"

#include "HubMeter.h"
#include "HubMeterLog.h"
#include "ParseRides.h"
#include "RawFile.h"

#include "CSdxWorkout.h"
#include "FtdiAdapter.h"
#include "ICommProvider.h"
#include "PluginLoader.h"
#include "ProgressMonitor.h"
#include "ioutil.h"

#include <QInputDialog>
#include <QSettings>

#include <exception>

// The texts of these lines, odd capitals included, are the link log's established wording:
// tools and people that read these logs match on them, so they stay exactly as they are.
#define LOG_LINE(message) qCDebug(lcHubMeter).noquote() << deviceLogLine(Source, __LINE__, message)

namespace hubmeter {

namespace {

// Each LOG_LINE passes this source name and the line number to deviceLogLine, so every log line of
// this file can be traced to where it was written.
const char Source[] = "hubmeter\\HubMeterDevice";
const QString Manufacturer = QStringLiteral("CycleOps");
const QString RawSuffix = QStringLiteral("raw");

// Used when the setting is missing, is not an integer or is negative. With 3600 s, a ride that
// starts less than an hour after the last one ended is merged into the same workout.
constexpr int DefaultGapSeconds = 3600;
// The bar's range while the link runs: each block pass moves it by 256.
constexpr double DownloadRange = 4096;
// The USB cradle is always opened as adapter 0.
constexpr int UsbAdapterIndex = 0;
// These limits apply only to the dialog in configure, so it stores 60 to 86400 s. storedGapSeconds
// only rejects values that are negative or not integers.
constexpr int GapMinutesMinimum = 1;
constexpr int GapMinutesMaximum = 1440;

// Examples: a stored "abc" or -5 gives 3600, while 0 is kept. With 0, the merge test gap >= 0 &&
// gap < 0 never holds, so no two rides are merged.
int storedGapSeconds()
{
    bool ok = false;
    const int seconds =
        QSettings().value(HubMeterDevice::GapSecondsKey, DefaultGapSeconds).toInt(&ok);
    return ok && seconds >= 0 ? seconds : DefaultGapSeconds;
}

// Hands the decoded rides out as workouts of the plug-in contract.
void handOut(Workouts &decoded, QList<CLogbridgeWorkout *> &workouts)
{
    // release() leaves each entry in decoded as null, so the clear below does not delete the
    // workouts that were handed out.
    for (std::unique_ptr<CSdxWorkout> &workout : decoded)
        workouts.append(new CLogbridgeSdxWorkout(false, workout.release()));
    decoded.clear();
}

void reportError(ProgressMonitor &monitor, const QString &text)
{
    // Passes the monitor's current value back, so the text is shown without moving the bar.
    monitor.progressWithValue(text, monitor.value());
}

} // namespace

// ports() lists this name first whenever an FTDI adapter is available, and createPort checks for
// it before it looks in the port table.
const QString HubMeterDevice::UsbCradlePort = QStringLiteral("USB Cradle");
const QString HubMeterDevice::GapSecondsKey = QStringLiteral("device/hubmeter/GapSeconds");

// The gap is read from the settings only here; after that, only configure changes it.
HubMeterDevice::HubMeterDevice(QObject *parent)
    : QObject(parent)
    , m_gapSeconds(storedGapSeconds())
{
}

QList<int> HubMeterDevice::deviceIds()
{
    return {HubMeterId, PowerBeamId};
}

QString HubMeterDevice::manufacturer(int)
{
    return Manufacturer;
}

// An id that is not HubMeterId or PowerBeamId gives an empty model name.
QString HubMeterDevice::model(int id)
{
    switch (id) {
    case HubMeterId:
        return tr("HubMeter");
    case PowerBeamId:
        return tr("Power Beam");
    default:
        return QString();
    }
}

QStringList HubMeterDevice::ports(int)
{
    // The table of borrowed ports is rebuilt from every loaded plug-in on each call. createPort
    // and eraseThrough can therefore find only the ports from the latest listing.
    m_ports.rebuild(CommPortTable::findProviders(PluginLoader::instance()->allInstances()));
    QStringList names = m_ports.names();
    if (FtdiAdapter::isAvailable())
        names.prepend(UsbCradlePort);
    return names;
}

QStringList HubMeterDevice::fileExtensions(int)
{
    return {RawSuffix};
}

std::unique_ptr<QIODevice> HubMeterDevice::createPort(const QString &port, bool *isUsbCradle) const
{
    const SerialSettings settings = HubMeter::linkSettings();
    *isUsbCradle = port == UsbCradlePort;
    // isUsbCradle is set before any device is created, so the caller gets it even when null is
    // returned.
    if (*isUsbCradle) {
        return FtdiAdapter::create(UsbAdapterIndex, settings);
    }
    const std::optional<CommPortTable::Port> entry = m_ports.find(port);
    // A name that is neither the cradle nor in the table gives null, and downloadInto reports that
    // it cannot open the port.
    if (!entry)
        return nullptr;
    return std::unique_ptr<QIODevice>(entry->provider->openPort(entry->id, settings));
}

bool HubMeterDevice::download(int, const QString &port, const QString &rawFile, QSqlDatabase &,
                              QList<CLogbridgeWorkout *> &workouts, QObject *context,
                              ProgressCallback progress, CancelCallback isCancelled,
                              QString &message)
{
    // The bar runs from 0 to DownloadRange while the link runs; downloadInto later resets it for
    // decoding.
    CallbackProgressMonitor monitor(context, progress, isCancelled);
    monitor.setMinimum(0);
    monitor.setMaximum(DownloadRange);
    monitor.setValue(0);
    // downloadInto handles IOException itself. Anything else that escapes is logged here and
    // reported as a general download failure.
    try {
        return downloadInto(port, rawFile, workouts, monitor, message);
    } catch (const std::exception &error) {
        LOG_LINE(QStringLiteral("Download failed: %1").arg(QLatin1String(error.what())));
    } catch (...) {
        LOG_LINE(QStringLiteral("Download failed"));
    }
    reportError(monitor, tr("Error: The download from %1 failed.").arg(port));
    return false;
}

bool HubMeterDevice::downloadInto(const QString &port, const QString &rawFile,
                                  QList<CLogbridgeWorkout *> &workouts, ProgressMonitor &monitor,
                                  QString &message)
{
    // The port is opened before the raw file is replaced, so that a port that cannot be opened
    // leaves the raw file of the last download as it was.
    bool isUsbCradle = false;
    const std::unique_ptr<QIODevice> device = createPort(port, &isUsbCradle);
    // A null device and a device that fails to open are reported the same way. The unbuffered mode
    // keeps QIODevice from holding its own read-ahead between the link's reads.
    if (!device || !device->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        LOG_LINE(QStringLiteral("Unable to Open Port: %1").arg(port));
        const QString text = tr("Unable to open %1").arg(port);
        // Shows the plain text first, then the same text marked as an error, without moving the
        // bar.
        monitor.progressWithValue(text, monitor.value());
        reportError(monitor, tr("Error: %1").arg(text));
        return false;
    }

    RawFile raw(rawFile);
    // The truncation discards the previous download. The header is written before any byte arrives
    // from the unit.
    if (!raw.open(QIODevice::WriteOnly | QIODevice::Truncate) || !raw.writeHeader()) {
        LOG_LINE(QStringLiteral("Unable to write raw file: filename=%1").arg(rawFile));
        reportError(monitor, tr("Error: Unable to write %1").arg(rawFile));
        return false;
    }

    qint64 downloaded = 0;
    bool endedEarly = false;
    try {
        // The constructor can already throw IOException while it asks for the version line, and
        // the catch below handles that case too.
        HubMeter link(device.get(), isUsbCradle);
        downloaded = link.downloadRides(&raw, monitor);
        endedEarly = link.endedEarly();
    } catch (const IOException &error) {
        LOG_LINE(QStringLiteral("IOException: %1").arg(error.message()));
        device->close();
        // The link also fails when the raw file refuses what came from the unit.
        const bool rawFailed = raw.error() != QFileDevice::NoError;
        raw.close();
        reportError(monitor,
                    rawFailed
                        ? tr("Error: Unable to write %1").arg(rawFile)
                        : tr("Error: The download from %1 failed: %2.").arg(port, error.reason()));
        return false;
    }
    device->close();
    // A failed flush at the end loses the download just as a failed write during it would.
    const bool saved = raw.flush();
    raw.close();
    if (!saved) {
        LOG_LINE(QStringLiteral("Unable to write raw file: filename=%1").arg(rawFile));
        reportError(monitor, tr("Error: Unable to write %1").arg(rawFile));
        return false;
    }
    // The cancellation is checked only after the raw file is saved. A cancelled download therefore
    // keeps the accepted blocks on disk but hands out no rides.
    if (monitor.isCancelled()) {
        reportError(monitor, tr("Error: The download was cancelled."));
        return false;
    }

    monitor.setMinimum(0);
    // The count includes the 6-byte stream header. Decoding starts at 0 and adds 6 per record, so
    // a full decode ends 6 below the maximum.
    monitor.setMaximum(double(downloaded));
    monitor.setValue(0);
    QString error;
    // The raw file header must be read first, so that decode starts at the stream header. If the
    // open or the header read fails, error stays empty and the generic "Unable to read" text is
    // used.
    if (!raw.open(QIODevice::ReadOnly) || !raw.readHeader() ||
        !decode(raw, monitor, workouts, &error)) {
        if (error.isEmpty())
            error = tr("Unable to read %1").arg(rawFile);
        reportError(monitor, tr("Error: %1").arg(error));
        return false;
    }
    // A download that ended early still returns true with the rides that arrived; the warning goes
    // to the caller only through message.
    if (endedEarly) {
        LOG_LINE(QStringLiteral("Download ended before the end marker"));
        message = tr("The unit stopped answering before the download was complete. The rides "
                     "shown are those that arrived; rides recorded after them may be missing. "
                     "Place the unit firmly in its cradle and download again.");
    }
    return true;
}

bool HubMeterDevice::decode(QIODevice &input, ProgressMonitor &monitor,
                            QList<CLogbridgeWorkout *> &workouts, QString *error) const
{
    Workouts decoded;
    // When this fails, tryParseRides has already set error and produced no workouts.
    if (!tryParseRides(&input, m_gapSeconds, &monitor, decoded, *error))
        return false;
    // A cancelled parse has only part of the rides: none are handed out.
    if (monitor.isCancelled()) {
        *error = tr("The download was cancelled.");
        return false;
    }
    handOut(decoded, workouts);
    return true;
}

// Failures are only logged: the caller sees nothing but false.
bool HubMeterDevice::importFile(int, QString path, QObject *, QList<CLogbridgeWorkout *> &workouts)
{
    try {
        RawFile raw(path);
        if (!raw.open(QIODevice::ReadOnly)) {
            LOG_LINE(QStringLiteral("Unable to open raw file for import: filename=%1").arg(path));
            return false;
        }
        if (!raw.readHeader()) {
            LOG_LINE(QStringLiteral("Invalid file header: filename=%1").arg(path));
            return false;
        }
        // Import reports to no one; the monitor only carries the range the decoder advances.
        ProgressMonitor monitor;
        // The range is the whole file size, header included, and the decoder advances from 0.
        monitor.setRange(0, double(raw.size()));
        monitor.setValue(0);
        QString error;
        if (!decode(raw, monitor, workouts, &error)) {
            LOG_LINE(QStringLiteral("Unable to import raw file: filename=%1 reason=%2")
                         .arg(path, error));
            return false;
        }
        return true;
    } catch (const std::exception &error) {
        LOG_LINE(QStringLiteral("Import failed: %1").arg(QLatin1String(error.what())));
    } catch (...) {
        LOG_LINE(QStringLiteral("Import failed"));
    }
    return false;
}

bool HubMeterDevice::configure(int, const QString &, const QString &, QSqlDatabase &,
                               QWidget *parent)
{
    bool accepted = false;
    // The current gap is shown in whole minutes, e.g. 5400 s shows 90. Accepting 45 stores 2700 s
    // in both the member and the settings.
    const int minutes =
        QInputDialog::getInt(parent, tr("HubMeter Download Settings"),
                             tr("Combine workouts when time gap is less than: (minutes)"),
                             m_gapSeconds / 60, GapMinutesMinimum, GapMinutesMaximum, 1, &accepted);
    if (accepted) {
        m_gapSeconds = minutes * 60;
        QSettings().setValue(GapSecondsKey, m_gapSeconds);
    }
    // A cancelled dialog leaves the gap unchanged and returns false.
    return accepted;
}

bool HubMeterDevice::erase(int, const QString &port, QObject *context, ProgressCallback progress,
                           CancelCallback isCancelled)
{
    CallbackProgressMonitor monitor(context, progress, isCancelled);
    monitor.setMinimum(0);
    // The bar has no range while erasing, since no progress is measured.
    monitor.setMaximum(0);
    monitor.setValue(0);
    bool erased = false;
    QString reason;
    try {
        erased = eraseThrough(port, monitor);
    } catch (const IOException &error) {
        reason = error.reason();
    } catch (const std::exception &error) {
        LOG_LINE(QStringLiteral("Erase failed: %1").arg(QLatin1String(error.what())));
    } catch (...) {
        LOG_LINE(QStringLiteral("Erase failed"));
    }
    // Only an IOException supplies a reason. An unknown port, a port that does not open, or any
    // other exception gives the message without one.
    if (!erased && reason.isEmpty())
        reportError(monitor, tr("Error: Unable to erase the rides on %1").arg(port));
    else if (!erased)
        reportError(monitor, tr("Error: Unable to erase the rides on %1: %2.").arg(port, reason));
    return erased;
}

bool HubMeterDevice::eraseThrough(const QString &port, ProgressMonitor &monitor)
{
    // Only a borrowed serial port erases; the USB cradle is never in the table.
    const std::optional<CommPortTable::Port> entry = m_ports.find(port);
    if (!entry)
        return false;
    const std::unique_ptr<QIODevice> device(
        entry->provider->openPort(entry->id, HubMeter::linkSettings()));
    if (!device || !device->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        LOG_LINE(QStringLiteral("Unable to Open Port: %1").arg(port));
        return false;
    }
    try {
        // Passing false means the constructor always asks for the version line, to learn whether
        // this link echoes commands.
        HubMeter link(device.get(), false);
        link.eraseRides(monitor);
    } catch (const IOException &) {
        LOG_LINE(QStringLiteral("IOException during clear"));
        device->close();
        // The port is closed before the exception is rethrown, so that erase can add its reason to
        // the message.
        throw;
    }
    device->close();
    return true;
}

} // namespace hubmeter
