// The Joule plug-in. The link throws IOException; every operation here turns it into a false
// result and an "Error:" message. A download that fails or is cancelled while rides arrive still
// writes what arrived to the raw file, which imports again.
#include "JoulePlugin.h"

#include "DeviceProgressWithMinMax.h"
#include "Joule10Parser.h"
#include "JouleDevice.h"
#include "JouleGpsDevice.h"
#include "JouleLog.h"
#include "JouleParser.h"
#include "WorkoutSelectDialog.h"
#include "WorkoutSelectTableModel.h"

#include "FtdiAdapter.h"
#include "ioutil.h"

#include <QFile>
#include <QMessageBox>
#include <QSettings>

#include <exception>

// Tags each debug line with this file's source name and the line it was logged from.
#define LOG_LINE(message) qCDebug(lcJoule).noquote() << deviceLogLine(Source, __LINE__, message)

namespace Joule {

namespace {

const char Source[] = "joule\\JoulePlugin";
const QString Manufacturer = QStringLiteral("CycleOps");
// The adapter at this index is opened whatever port name was chosen; the port name appears only in
// the log line.
constexpr int UsbAdapterIndex = 0;
constexpr quint8 GpsRawFileType = 27;
// rawFileType picks one of these two by device id for both writing and reading raw files.
constexpr quint8 Joule10RawFileType = 28;

// Returns null after one log line both when the adapter cannot be created and when it does not
// open.
std::unique_ptr<QIODevice> openAdapter(const QString &port)
{
    std::unique_ptr<QIODevice> device =
        FtdiAdapter::create(UsbAdapterIndex, JouleDevice::linkSettings());
    if (device && device->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return device;
    LOG_LINE(QStringLiteral("Unable to Open Port: %1").arg(port));
    return nullptr;
}

// Null when the context is not a widget, so the dialogs then have no parent.
QWidget *dialogParent(QObject *context)
{
    return qobject_cast<QWidget *>(context);
}

// What one operation on the unit holds: the adapter, the packet store, the model's decoder and
// the link over them.
class UnitSession
{
public:
    // The decoder handed to the link is always made without device summary data; decode later
    // builds a separate decoder that reads that setting.
    UnitSession(int id, Framework::IDeviceProgress &progress)
        : m_progress(progress)
        , m_handler(createResponseHandler(id, false))
    {
    }

    // Opens the adapter; false after the log line when it does not open.
    bool open(const QString &port)
    {
        m_device = openAdapter(port);
        if (!m_device)
            return false;
        // The link keeps raw pointers to the store, adapter, progress and decoder. The members are
        // declared so that the link is destroyed first, before anything it points to.
        m_link =
            std::make_unique<JouleDevice>(&m_store, m_device.get(), &m_progress, m_handler.get());
        return true;
    }
    // Valid only after open succeeded, since m_device is null otherwise.
    void close() { m_device->close(); }

    JouleDevice &link() { return *m_link; }
    const Framework::PacketList &store() const { return m_store; }

private:
    Framework::IDeviceProgress &m_progress;
    Framework::PacketList m_store;
    std::unique_ptr<IJouleResponseHandler> m_handler;
    std::unique_ptr<QIODevice> m_device;
    std::unique_ptr<JouleDevice> m_link;
};

} // namespace

const QString JoulePlugin::UsbPort = QStringLiteral("USB");

JoulePlugin::JoulePlugin(QObject *parent)
    : QObject(parent)
{
}

// The Joule GPS gets type 27; every other id, including an unknown one, gets 28.
RawFileType JoulePlugin::rawFileType(int id)
{
    return {id == JouleGpsDevice::DeviceId ? GpsRawFileType : Joule10RawFileType, 0};
}

QList<int> JoulePlugin::deviceIds()
{
    return {JouleGpsDevice::DeviceId, Joule10Parser::DeviceId};
}

QString JoulePlugin::manufacturer(int)
{
    return Manufacturer;
}

QString JoulePlugin::model(int id)
{
    return id == JouleGpsDevice::DeviceId ? QStringLiteral("Joule GPS")
                                          : QStringLiteral("Joule 1.0");
}

// The single "USB" port is offered only while an FTDI adapter is available; otherwise the list is
// empty.
QStringList JoulePlugin::ports(int)
{
    return FtdiAdapter::isAvailable() ? QStringList{UsbPort} : QStringList();
}

QStringList JoulePlugin::fileExtensions(int)
{
    return {QStringLiteral("raw")};
}

// The steps run in order: open, read the summaries, let the user pick, download the picked rides,
// close, write the raw file, decode. A cancel during the summaries or a rejected dialog returns
// true without writing a raw file.
bool JoulePlugin::download(int id, const QString &port, const QString &rawFile, QSqlDatabase &,
                           QList<CLogbridgeWorkout *> &workouts, QObject *context,
                           ProgressCallback progress, CancelCallback isCancelled, QString &message)
{
    Framework::DeviceProgressWithMinMax monitor(
        DeviceCallbackAdapter(context, progress, isCancelled));
    UnitSession unit(id, monitor);
    if (!unit.open(port)) {
        monitor.report(tr("Error: Unable to open the %1 on %2.").arg(displayName(id), port), 0);
        return false;
    }
    JouleDevice &link = unit.link();
    const Framework::PacketList &store = unit.store();
    // This is set only once the user has accepted the dialog. A failure while reading summaries
    // therefore writes no raw file, while a failure during the ride download writes the packets
    // stored so far.
    bool ridesStarted = false;
    try {
        RideSummaries summaries;
        link.downloadRideSummaries(summaries);
        if (monitor.isCancelled())
            return true;
        WorkoutSelectDialog dialog(id == JouleGpsDevice::DeviceId
                                       ? WorkoutSelectDialog::DownloadJouleGps
                                       : WorkoutSelectDialog::DownloadJoule10,
                                   &summaries, dialogParent(context));
        if (dialog.exec() != QDialog::Accepted)
            return true;
        ridesStarted = true;
        link.downloadWorkouts(dialog.selectedSummaries());
    } catch (const IOException &error) {
        LOG_LINE(QStringLiteral("IOException: %1").arg(error.message()));
        // The adapter is closed before the raw file is written and the message composed.
        unit.close();
        const QString failed =
            tr("Error: The download from the %1 failed: %2.").arg(displayName(id), error.reason());
        // The rides that arrived before the failure are kept for a later import.
        if (ridesStarted && writeRawFile(id, rawFile, store))
            monitor.report(failed + QLatin1Char(' ') +
                               tr("The raw file %1 keeps the rides that arrived.").arg(rawFile),
                           0);
        else
            monitor.report(failed, 0);
        return false;
    }
    unit.close();

    // The raw file is written before cancellation is checked, so rides that arrived before a
    // cancel are kept. A write failure is an error even after a cancel.
    if (!writeRawFile(id, rawFile, store)) {
        monitor.report(tr("Error: Unable to write %1").arg(rawFile), 0);
        return false;
    }
    // A cancelled download is not an error: it returns true with the message and decodes nothing.
    if (monitor.isCancelled()) {
        message = tr("The download was cancelled. The raw file %1 keeps the rides that arrived; "
                     "drop it on the window to import them.")
                      .arg(rawFile);
        return true;
    }
    // decode appends to the caller's list only after the whole store has parsed.
    if (!decode(id, store, monitor, workouts)) {
        LOG_LINE(QStringLiteral("Error pasing packets. Raw file: filename=%1").arg(rawFile));
        monitor.report(tr("Error: Unable to read the rides of the %1.").arg(displayName(id)), 0);
        return false;
    }
    return true;
}

// Each step runs only if the one before it succeeded: the open truncates, then the packets are
// serialized, then flushed. Close is called either way, and an existing file at the path is
// emptied even when serializing fails.
bool JoulePlugin::writeRawFile(int id, const QString &rawFile, const Framework::PacketList &store)
{
    QFile file(rawFile);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         CPacket::SerializePackets(&file, store.packets(), rawFileType(id)) &&
                         file.flush();
    file.close();
    if (!written)
        LOG_LINE(QStringLiteral("Error writing raw file: filename=%1").arg(rawFile));
    return written;
}

bool JoulePlugin::decode(int id, const Framework::PacketList &store,
                         Framework::IDeviceProgress &progress, QList<CLogbridgeWorkout *> &workouts)
{
    // The setting applies only to the Joule GPS and reads as false when unset; the Joule 1.0
    // decoder ignores it.
    const bool useDeviceSummaryData =
        id == JouleGpsDevice::DeviceId &&
        QSettings().value(WorkoutSelectTableModel::UseDeviceSummaryDataKey, false).toBool();
    // Any std::exception thrown while decoding becomes false after a log line. Since parse returns
    // the whole list before anything is appended, a throw from parse leaves the caller's list
    // unchanged.
    try {
        const std::unique_ptr<IJouleResponseHandler> handler =
            createResponseHandler(id, useDeviceSummaryData);
        Workouts decoded = JouleParser(&store, &progress, handler.get()).parse();
        // release empties each unique_ptr, so destroying `decoded` does not delete the workouts
        // passed to the wrappers.
        for (std::unique_ptr<CSdxWorkout> &workout : decoded)
            workouts.append(new CLogbridgeSdxWorkout(false, workout.release()));
        return true;
    } catch (const std::exception &error) {
        LOG_LINE(QStringLiteral("Decoding failed: %1").arg(QLatin1String(error.what())));
        return false;
    }
}

// A file that ends inside a packet still imports the complete packets before the cut, after a log
// line. A file that cannot be opened or read returns false.
bool JoulePlugin::importFile(int id, QString path, QObject *, QList<CLogbridgeWorkout *> &workouts)
{
    QFile file(path);
    std::vector<CPacket> packets;
    bool cutShort = false;
    if (!file.open(QIODevice::ReadOnly) ||
        !CPacket::DeserializeCompletePackets(&file, packets, rawFileType(id), &cutShort)) {
        LOG_LINE(QStringLiteral("Error reading raw file: filename=%1").arg(path));
        return false;
    }
    if (cutShort)
        LOG_LINE(QStringLiteral("Raw file ends inside a packet; reading the packets before it: "
                                "filename=%1")
                     .arg(path));
    Framework::PacketList store;
    // Packets go into the store in file order, which is the order parse replays them.
    for (CPacket &packet : packets)
        store.add(packet);
    // The monitor gets a default adapter, with no context, progress or cancel callbacks passed.
    Framework::DeviceProgressWithMinMax monitor{DeviceCallbackAdapter()};
    return decode(id, store, monitor, workouts);
}

// Opens the unit and reads the summaries as download does, then the user picks rides and confirms.
// A cancel, a rejected dialog, an empty pick or a declined confirmation returns true with nothing
// erased.
bool JoulePlugin::erase(int id, const QString &port, QObject *context, ProgressCallback progress,
                        CancelCallback isCancelled)
{
    Framework::DeviceProgressWithMinMax monitor(
        DeviceCallbackAdapter(context, progress, isCancelled));
    UnitSession unit(id, monitor);
    if (!unit.open(port)) {
        monitor.report(tr("Error: Unable to open the %1 on %2.").arg(displayName(id), port), 0);
        return false;
    }
    JouleDevice &link = unit.link();
    try {
        RideSummaries summaries;
        link.downloadRideSummaries(summaries);
        if (monitor.isCancelled())
            return true;
        WorkoutSelectDialog dialog(WorkoutSelectDialog::Erase, &summaries, dialogParent(context));
        if (dialog.exec() != QDialog::Accepted)
            return true;
        const RideSummaries selected = dialog.selectedSummaries();
        if (selected.isEmpty())
            return true;
        if (QMessageBox::question(dialogParent(context), tr("Confirm"),
                                  tr("Erase %1 ?").arg(displayName(id)),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return true;
        // Only the picked summaries are sent, each carrying its index from the summary reply.
        link.clearRides(selected);
    } catch (const IOException &error) {
        LOG_LINE(QStringLiteral("IOException: %1").arg(error.message()));
        monitor.report(tr("Error: Erasing the %1 failed: %2.").arg(displayName(id), error.reason()),
                       0);
        return false;
    }
    return true;
}

} // namespace Joule
