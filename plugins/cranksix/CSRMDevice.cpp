// The device operations of the PowerControl VI/7 plug-in.
#include "CSRMDevice.h"

#include "CSRMPC6.h"
#include "CranksixLog.h"
#include "FTD2XXTransport.h"
#include "SrmTrainingParser.h"

#include "CSdxDocument.h"

#include <QSettings>

namespace cranksix {

namespace {
// A missing, zero or negative setting is replaced by the default, which is also written back so
// the setting exists afterwards.
int storedGapSeconds()
{
    QSettings settings;
    const int seconds = settings.value(CSRMDevice::GapSecondsKey).toInt();
    if (seconds > 0)
        return seconds;
    settings.setValue(CSRMDevice::GapSecondsKey, CSRMDevice::DefaultGapSeconds);
    return CSRMDevice::DefaultGapSeconds;
}
} // namespace

const QString CSRMDevice::GapSecondsKey = QStringLiteral("device/CRANKSIX/GapSeconds");

CSRMDevice::CSRMDevice()
    : m_gapSeconds(storedGapSeconds())
{
}

void CSRMDevice::attach(QObject *context, ProgressCallback progress, CancelCallback cancel)
{
    m_context = context;
    m_progress = progress;
    m_cancel = cancel;
}

void CSRMDevice::detach()
{
    // With no callbacks, report() does nothing and isCancelled() only processes events and returns
    // false.
    attach(nullptr, nullptr, nullptr);
}

void CSRMDevice::report(const QString &text, int progress)
{
    if (!m_progress)
        return;
    m_progress(m_context, text, double(progress));
    // Pending events are processed after each report, so the progress display can update during
    // the blocking download.
    QCoreApplication::processEvents();
}

bool CSRMDevice::isCancelled()
{
    QCoreApplication::processEvents();
    return m_cancel && m_cancel(m_context);
}

// The first argument is unused; the transport is opened with an empty port name.
bool CSRMDevice::download(int, std::vector<CPacket> &packets)
{
    report(tr("Beginning download..."), -1);
    FTD2XXTransport transport;
    if (!transport.open(QString())) {
        report(tr("Error: Failed to initialize driver."), -1);
        return false;
    }
    CSRMPC6 engine(this, &transport);
    const SrmResult result = engine.DownloadTrainingFiles();
    // What arrived is kept whatever the result, so that a failed or cancelled download still
    // leaves its raw file.
    packets = engine.packets();
    if (result != SrmResult::Success) {
        qCDebug(lcCranksix) << "Download ended with result" << int(result);
        // A failure the link has not explained yet is explained here; a cancel is no error.
        if (engine.reportedError() || isCancelled())
            report(tr("Failed to Download SRM Data"), -1);
        else
            report(tr("Error: Failed to download SRM data: %1.").arg(engine.failureReason(result)),
                   -1);
        return false;
    }
    report(tr("Download succeeded. Parsing workouts."), -1);
    return true;
}

int CSRMDevice::parse(int modelFlag, const std::vector<CPacket> *packets, CSdxDocument *document)
{
    // A null list or document gives 0 without any report.
    if (!packets || !document)
        return 0;
    report(tr("Parsing results..."), -1);
    // A nonzero model flag is passed on as true, and the count is kept in m_workoutsCreated.
    m_workoutsCreated = SrmTrainingParser(modelFlag != 0, m_gapSeconds).parse(*packets, *document);
    if (m_workoutsCreated == 0)
        report(tr("No rides reported."), -1);
    return m_workoutsCreated;
}

bool CSRMDevice::erase(const QString &port)
{
    // Unlike download, erase uses the given port and starts reporting progress at 0.
    report(tr("Connecting to device..."), 0);
    FTD2XXTransport transport;
    if (!transport.open(port)) {
        report(tr("Error: Failed to initialize driver."), -1);
        return false;
    }
    CSRMPC6 engine(this, &transport);
    const SrmResult result = engine.EraseMemory();
    // The unconfirmed erase is checked before the general failure, so it gets its own message.
    if (result == SrmResult::EraseUnconfirmed) {
        // Marked as an error so that the user sees why, not a generic failure.
        report(tr("Error: The device did not confirm that its memory was erased."), -1);
        return false;
    }
    if (result != SrmResult::Success) {
        report(tr("Error: Failed to erase memory on the device: %1.")
                   .arg(engine.failureReason(result)),
               -1);
        return false;
    }
    return true;
}

} // namespace cranksix
