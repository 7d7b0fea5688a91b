// The plug-in of SRM PowerControl VI and 7 head units.
#include "CSRMPlugin.h"

#include "CranksixLog.h"
#include "SrmRawFile.h"

#include "CSdxDocument.h"
#include "CSdxWorkout.h"
#include "FtdiAdapter.h"

#include <QFile>
#include <QInputDialog>
#include <QSettings>

namespace cranksix {

namespace {
// The only port offered, and only while an FTDI adapter is available.
const QString UsbPort = QStringLiteral("USB");
const QString RawSuffix = QStringLiteral("raw");
// The dialog limits the gap to between one minute and one day.
constexpr int GapMinutesMinimum = 1;
constexpr int GapMinutesMaximum = 1440;
} // namespace

CSRMPlugin::CSRMPlugin(QObject *parent)
    : QObject(parent)
{
}

QList<int> CSRMPlugin::deviceIds()
{
    return {PowerControl6Id, PowerControl7Id};
}

QString CSRMPlugin::manufacturer(int)
{
    return tr("SRM");
}

QString CSRMPlugin::model(int id)
{
    switch (id) {
    case PowerControl6Id:
        return tr("Powercontrol VI");
    case PowerControl7Id:
        return tr("Powercontrol 7");
    default:
        return QString();
    }
}

QStringList CSRMPlugin::ports(int)
{
    return FtdiAdapter::isAvailable() ? QStringList{UsbPort} : QStringList();
}

QStringList CSRMPlugin::fileExtensions(int)
{
    return {RawSuffix};
}

bool CSRMPlugin::parseInto(int modelFlag, const std::vector<CPacket> &packets,
                           QList<CLogbridgeWorkout *> &workouts)
{
    // The document owns the workouts that parse creates until clearWorkouts.
    CSdxDocument document;
    parse(modelFlag, &packets, &document);
    // The count returned by parse is not used; an empty document or a cancel hands nothing over.
    if (document.WorkoutCount() == 0 || isCancelled())
        return false;
    report(tr("Saving parsed results..."), 100);
    for (CSdxWorkout *workout : document.Workouts())
        workouts.append(new CLogbridgeSdxWorkout(false, workout));
    // The workouts belong to the caller now.
    document.clearWorkouts();
    return true;
}

bool CSRMPlugin::download(int id, const QString &, const QString &rawFile, QSqlDatabase &,
                          QList<CLogbridgeWorkout *> &workouts, QObject *context,
                          ProgressCallback progress, CancelCallback isCancelled, QString &)
{
    attach(context, progress, isCancelled);
    std::vector<CPacket> packets;
    // Calls the two-argument download of CSRMDevice, made visible by the using-declaration.
    const bool complete = download(id, packets);
    bool handedOver = false;
    if (!packets.empty()) {
        // Written even when the download failed or was cancelled, so what arrived is kept.
        if (!SrmRawFile::write(rawFile, packets, id != PowerControl6Id))
            qCDebug(lcCranksix) << "Unable to write the raw file" << rawFile;
        // Only a complete, uncancelled download is parsed; a partial one is kept only in the raw
        // file.
        if (complete && !CSRMDevice::isCancelled())
            handedOver = parseInto(id, packets, workouts);
    }
    report(QString(), 100);
    // A cancel that arrives while parsing still makes the result false, although the workouts were
    // already handed over.
    const bool ok = handedOver && !CSRMDevice::isCancelled();
    detach();
    return ok;
}

bool CSRMPlugin::importFile(int, QString path, QObject *context,
                            QList<CLogbridgeWorkout *> &workouts)
{
    // An import has no progress or cancel callbacks.
    attach(context, nullptr, nullptr);
    QFile file(path);
    std::vector<CPacket> packets;
    bool isPowerControl7 = false;
    const bool accepted =
        file.open(QIODevice::ReadOnly) && SrmRawFile::read(file, packets, &isPowerControl7);
    if (!accepted)
        qCDebug(lcCranksix) << "Not a raw file of this plug-in:" << path;
    if (accepted && !packets.empty())
        parseInto(isPowerControl7 ? PowerControl7Id : PowerControl6Id, packets, workouts);
    detach();
    // True for every accepted file, even one that produced no workouts.
    return accepted;
}

bool CSRMPlugin::configure(int, const QString &, const QString &, QSqlDatabase &, QWidget *parent)
{
    bool accepted = false;
    // Shown in whole minutes: the default 3600 seconds opens as 60, and 90 entered is stored as
    // 5400 seconds.
    const int minutes =
        QInputDialog::getInt(parent, tr("SRM Powercontrol Download Settings"),
                             tr("Combine workouts when time gap is less than: (minutes)"),
                             m_gapSeconds / 60, GapMinutesMinimum, GapMinutesMaximum, 1, &accepted);
    if (accepted) {
        m_gapSeconds = minutes * 60;
        QSettings().setValue(GapSecondsKey, m_gapSeconds);
    }
    return accepted;
}

bool CSRMPlugin::erase(int, const QString &port, QObject *context, ProgressCallback progress,
                       CancelCallback isCancelled)
{
    attach(context, progress, isCancelled);
    report(QString(), 0);
    // Bracketed by 0 and 100 % reports, so the host's bar starts and ends even when the erase
    // fails.
    const bool erased = erase(port);
    report(QString(), 100);
    const bool ok = erased && !CSRMDevice::isCancelled();
    detach();
    return ok;
}

} // namespace cranksix
