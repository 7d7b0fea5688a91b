/*
 * Carries out the watch operations the host asks for: downloading activities, erasing them,
 * editing settings and loading firmware. Each one checks how many watches are attached as HID
 * devices, and most report through a DeviceCallbackAdapter built from the host's progress and
 * cancel callbacks. A WristGpsDevice, made from the HID device and a drive root, does the device
 * work. Reporting forwards that device's progress signal to the adapter while it lives. Texts
 * starting with "Error:" carry failures back to the host, and most paths end with an empty 100 %
 * report.
 */
#include "WatchOperations.h"

#include "ActivityDlg.h"
#include "DialogImpl.h"
#include "DriveFiles.h"
#include "FirmwareNotice.h"
#include "FirmwarePackage.h"
#include "ProgressMonitor.h"
#include "QextHidDevice.h"
#include "WatchLocator.h"
#include "WatchLog.h"
#include "WristGpsDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

namespace {
// update uses the larger figure for watches whose firmware is below CurrentSettingsFirmware.
constexpr qint64 MinimumFreeSpace = 0x5B000;
constexpr qint64 MinimumFreeSpaceOldWatch = 0x5B800;
constexpr char FirmwareInfoSetting[] = "device/wristgps/FirmwareInfoUrl";
// 64 MiB; larger files are refused before readAll would load them into memory.
constexpr qint64 MaximumFirmwareFile = qint64(64) << 20;

// Translates in the WatchOperations context, the same context eraseQuestion uses.
QString tr(const char *text)
{
    return QCoreApplication::translate("WatchOperations", text);
}

// Null when the context is not a widget, and then the message boxes have no parent.
QWidget *widgetOf(QObject *context)
{
    return qobject_cast<QWidget *>(context);
}

// Connects a device's reports to the host's callbacks for as long as it lives.
struct Reporting
{
    // The lambda captures the adapter by reference, so the adapter must outlive this object; each
    // use below declares the adapter first.
    Reporting(WristGpsDevice &device, const DeviceCallbackAdapter &adapter)
        : m_device(device)
    {
        QObject::connect(
            &device, &WristGpsDevice::progressUpdated,
            [&adapter](const QString &text, double percent) { adapter.progress(text, percent); });
    }
    // Disconnects every connection to this device's progressUpdated, not only the lambda above.
    ~Reporting()
    {
        QObject::disconnect(&m_device, &WristGpsDevice::progressUpdated, nullptr, nullptr);
    }
    WristGpsDevice &m_device;
};

// Opens the watch only when exactly one is attached; with none or several the caller gets null.
std::unique_ptr<QextHidDevice> theWatch()
{
    const QStringList ports = WatchLocator::listWatchPorts();
    return ports.size() == 1 ? WatchLocator::openWatchPort(ports.first()) : nullptr;
}

// An empty port gives QDir(), which refers to the current directory.
QDir portDir(const QString &port)
{
    return port.isEmpty() ? QDir() : QDir(port);
}
} // namespace

WatchOperations::WatchOperations(const QString &title)
    : m_title(title)
{
}

bool WatchOperations::oneWatch(QObject *context, const QString &sentence) const
{
    // With zero watches, or two or more, the given sentence is shown in a critical box.
    if (WatchLocator::listWatchPorts().size() == 1)
        return true;
    QMessageBox::critical(widgetOf(context), m_title, sentence);
    return false;
}

QString WatchOperations::eraseQuestion(const QString &port)
{
    // %n with count picks the plural form of the translated sentence.
    const int count = WristGpsDevice::activityFileCount(port);
    return QCoreApplication::translate(
        "WatchOperations",
        "The watch holds %n activity file(s). Erase them all from "
        "the watch? Activities that were not opened before are lost.",
        nullptr, count);
}

bool WatchOperations::download(const QString &port, QList<CLogbridgeWorkout *> &workouts,
                               QObject *context, ProgressCallback progress,
                               CancelCallback isCancelled, const Import &import)
{
    const DeviceCallbackAdapter adapter(context, progress, isCancelled);
    // Starts the host's progress at 0 before any early return.
    adapter.progress(QString(), 0);
    // No drive root: with a watch on HID, its drive is unmounted and that is an error; with no
    // watch at all there is nothing to download, which counts as success.
    if (port.isEmpty()) {
        if (!WatchLocator::listWatchPorts().isEmpty()) {
            adapter.progress(tr("Error: ") + WatchLocator::mountAdvice(), 100);
            return false;
        }
        return true;
    }
    ActivityDlg dialog(QDir(port).filePath(QStringLiteral("ACTIVITY")), widgetOf(context));
    // A cancelled selection leaves paths empty; the run still ends at 100 % and checks firmware.
    const QStringList paths =
        dialog.exec() == QDialog::Accepted ? dialog.selectedPaths() : QStringList();
    QStringList refused;
    for (int index = 0; index < paths.size(); ++index) {
        const QString name = QFileInfo(paths.at(index)).fileName();
        // Refused files are collected by name and reported together after the loop, so one bad
        // file does not stop the import.
        if (!import(paths.at(index), workouts))
            refused.append(name);
        // Percent counts the files done before this one: with 4 files the reports are 0, 25, 50
        // and 75, then 100 after the loop.
        adapter.progress(name, double(index) / paths.size() * 100.0);
    }
    adapter.progress(QString(), 100);
    if (!refused.isEmpty())
        QMessageBox::warning(
            widgetOf(context), m_title,
            tr("These activities could not be read: %1").arg(refused.join(QStringLiteral(", "))));

    // The firmware check runs only when exactly one watch answers on HID; the HID device moves
    // into the WristGpsDevice.
    if (auto hid = theWatch()) {
        WristGpsDevice device(std::move(hid), portDir(port));
        FirmwareNotice::checkFirmwareAvailable(widgetOf(context), m_document,
                                               device.firmwareVersion(), m_title);
    }
    return true;
}

bool WatchOperations::erase(const QString &port, QObject *context, ProgressCallback progress,
                            CancelCallback isCancelled)
{
    // Checked before the adapter exists, so a refusal gives only a message box and no progress
    // report.
    if (!oneWatch(context, tr("For this operation only one watch can be plugged in at a time")))
        return false;
    const DeviceCallbackAdapter adapter(context, progress, isCancelled);
    if (port.isEmpty()) {
        adapter.progress(tr("Error: ") + WatchLocator::mountAdvice(), 100);
        return false;
    }
    if (QMessageBox::question(widgetOf(context), tr("Confirm"), eraseQuestion(port),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        // Declining is reported as an error text, so the host does not treat the erase as done.
        adapter.progress(tr("Error: Erase cancelled; nothing was removed from the watch."), 100);
        return false;
    }
    WristGpsDevice device(theWatch(), portDir(port), &adapter);
    bool erased;
    {
        const Reporting reporting(device, adapter);
        erased = device.eraseWorkouts();
    }
    // The device's error text is passed on only when the erase failed and the text is not empty.
    if (!erased && !device.errorText().isEmpty())
        adapter.progress(device.errorText(), 100);
    adapter.progress(QString(), 100);
    return erased;
}

bool WatchOperations::configure(const QString &port, QWidget *parent)
{
    if (!oneWatch(parent, tr("For this operation only one watch can be plugged in at a time")))
        return false;
    WristGpsDevice device(theWatch(), portDir(port));
    // Zero means the watch gave no version; both zero and a version below CurrentSettingsFirmware
    // stop before the dialog is built.
    const int firmware = device.firmwareVersion();
    if (firmware == 0) {
        QMessageBox::information(parent, m_title,
                                 tr("The watch did not tell its firmware version. Make sure that "
                                    "the device is plugged in and turned on."));
        return false;
    }
    if (firmware < WristGpsDevice::CurrentSettingsFirmware) {
        // Before refusing an old watch, offers any newer firmware known from m_document.
        FirmwareNotice::checkFirmwareAvailable(parent, m_document, firmware, m_title);
        QMessageBox::information(
            parent, m_title,
            tr("Watch firmware is incompatible with this version of Logbridge. "
               "Update watch firmware to access settings."));
        return false;
    }
    DialogImpl dialog(&device, parent);
    dialog.setModal(true);
    // If load fails, the dialog is never shown.
    if (!dialog.load()) {
        QMessageBox::information(parent, dialog.windowTitle(),
                                 tr("Make sure that the device is plugged in and turned on."));
        return false;
    }
    // The request runs while the modal dialog is open; when the document arrives, the firmware
    // notice uses the dialog as its parent. The request ends with this function.
    VersionDocumentRequest request;
    QObject::connect(
        &request, &VersionDocumentRequest::received, &dialog, [&](const QDomDocument &document) {
            FirmwareNotice::checkFirmwareAvailable(&dialog, &document, firmware, m_title);
        });
    request.start(
        QUrl(QSettings().value(QLatin1String(VersionDocumentRequest::UrlSetting)).toString()));
    // Rejecting the dialog returns false without saving.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.save())
        return true;
    QMessageBox::information(parent, tr("Failed to Save Settings"),
                             tr("Make sure that the device is plugged in and turned on."));
    return false;
}

bool WatchOperations::update(const QString &port, QObject *context, ProgressCallback progress,
                             CancelCallback isCancelled)
{
    QWidget *parent = widgetOf(context);
    const QString oneWatchOnly =
        tr("For this operation only one watch can be plugged in at a time.");
    if (!oneWatch(context, oneWatchOnly))
        return false;
    const QStringList drives = WatchLocator::listWatchDrives();
    // Goes on only with exactly one watch drive mounted and, when the host named a port, only if
    // that port is that drive.
    if (drives.size() != 1 || (!port.isEmpty() && QDir::cleanPath(port) != drives.first())) {
        // No drive means the watch is attached but unmounted, so the mount advice is shown;
        // several drives, or a different one, get the one-watch message.
        if (drives.isEmpty()) {
            QMessageBox::critical(parent, m_title, WatchLocator::mountAdvice());
            return false;
        }
        QMessageBox::critical(parent, m_title, oneWatchOnly);
        return false;
    }
    const DeviceCallbackAdapter adapter(context, progress, isCancelled);
    // The device uses the drive found now rather than the host's port string.
    WristGpsDevice device(theWatch(), QDir(drives.first()), &adapter);
    // Lives until the function returns, so progress from updateFirmware reaches the host.
    const Reporting reporting(device, adapter);
    adapter.progress(tr("Using Port %1").arg(drives.first()), 0);

    const int firmware = device.firmwareVersion();
    if (firmware == 0) {
        adapter.progress(tr("Error: The watch did not tell its firmware version."), 100);
        return false;
    }
    // A watch below CurrentSettingsFirmware needs MinimumFreeSpaceOldWatch bytes free, which is
    // 0x800 more than a current one.
    const qint64 minimum = firmware < WristGpsDevice::CurrentSettingsFirmware
                               ? MinimumFreeSpaceOldWatch
                               : MinimumFreeSpace;
    if (DriveFiles::bytesAvailable(drives.first()) < minimum) {
        QMessageBox::critical(parent, tr("Firmware Update"),
                              tr("There is not enough free disk space to update the watch.\nPlease "
                                 "erase workouts and try again."));
        return false;
    }

    bool result = false;
    // The link is added only when the setting holds a value, and it is HTML-escaped because the
    // message is rich text.
    const QString info = QSettings().value(QLatin1String(FirmwareInfoSetting)).toString();
    const QString link = info.isEmpty() ? QString()
                                        : tr("<br/><br/><a href='%1'>Click here for information "
                                             "on updating firmware... </a>.")
                                              .arg(info.toHtmlEscaped());
    QMessageBox select(
        QMessageBox::Warning, tr("Firmware Update"),
        tr("<p>Select the firmware file that was previously downloaded.%1</p>").arg(link),
        QMessageBox::Ok | QMessageBox::Cancel, parent);
    if (select.exec() == QMessageBox::Ok) {
        const QString path = QFileDialog::getOpenFileName(parent, tr("Open"), QDir::homePath(),
                                                          tr("Firmware (*.bin)"));
        if (!path.isEmpty()) {
            QFile file(path);
            FirmwarePackage package;
            // A file that cannot be opened, exceeds MaximumFirmwareFile or fails
            // FirmwarePackage::read gets the same message; the size check comes first, so an
            // oversized file is never read.
            if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumFirmwareFile ||
                !package.read(file.readAll())) {
                QMessageBox::information(parent, tr("Firmware Update"),
                                         tr("Invalid firmware file selected. Firmware version must "
                                            "be 26 or higher."));
            } else if (QMessageBox::information(parent, tr("Firmware Update"),
                                                tr("<p>The watch will be updated now.<br/><br/>Do "
                                                   "not unplug the watch while the new firmware is "
                                                   "loaded.</p>"),
                                                QMessageBox::Ok | QMessageBox::Cancel) ==
                       QMessageBox::Ok) {
                // Reached only after the user confirms the second message; Cancel there leaves
                // result false.
                result = device.updateFirmware(package);
                if (result)
                    QMessageBox::information(
                        parent, tr("Firmware Update"),
                        tr("Firmware download complete. Please keep watch plugged in until the "
                           "watch has finished updating.<br/><br/>When the watch is finished "
                           "updating, disconnect and reconnect the watch from the PC. Set the date "
                           "and time before using the watch."));
                else
                    adapter.progress(device.errorText().isEmpty()
                                         ? tr("Error: The firmware update failed.")
                                         : device.errorText(),
                                     100);
            }
        }
    }
    // Every path past the free-space check ends with this report, including a cancelled file
    // selection.
    adapter.progress(QString(), 100);
    return result;
}
