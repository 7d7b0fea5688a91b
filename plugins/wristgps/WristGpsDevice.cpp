// The watch operations: HID commands, drive work, settings and firmware.
#include "WristGpsDevice.h"

#include "DriveFiles.h"
#include "FirmwarePackage.h"
#include "ProgressMonitor.h"
#include "QextHidDevice.h"
#include "WatchLocator.h"
#include "WatchLog.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

namespace {
// Byte positions in the fixed-size command report: the payload length, the command code, and the
// start of the payload.
constexpr int LengthOffset = 3;
constexpr int CommandOffset = 6;
constexpr int PayloadOffset = 9;
// In the answer, the status byte at this offset has RefusedBit set when the watch declined the
// command.
constexpr int AnswerStatusOffset = 6;
constexpr int RefusedBit = 0x08;
// The version text occupies answer bytes 25 through 31.
constexpr int VersionOffset = 25;
constexpr int VersionLength = 7;
constexpr quint8 ClockCommand = 0x20;
constexpr quint8 ModeCommand = 0x30;
constexpr quint8 InstallCommand = 0x80;
constexpr quint8 VersionCommand = 0xFE;
// The contact pause is split into 10 progress steps, reported as 0, 10, … 90 percent.
constexpr int ContactSteps = 10;

const QString Activity = QStringLiteral("ACTIVITY");
const QString Settings = QStringLiteral("SETTINGS");
const QString Firmware = QStringLiteral("FIRMWARE");
const QString CurrentSettings = QStringLiteral("M255-1.SET");
const QString OlderSettings = QStringLiteral("M255.SET");

} // namespace

// A drive whose path is "." gives an empty root to waitForWatchDrive; any other drive is kept as
// an absolute path. Both report buffers are sized once and reused by every command.
WristGpsDevice::WristGpsDevice(std::unique_ptr<QextHidDevice> hid, const QDir &drive,
                               const DeviceCallbackAdapter *adapter)
    : m_hid(std::move(hid))
    , m_drive(drive)
    , m_driveRoot(drive.path() == QLatin1String(".") ? QString() : drive.absolutePath())
    , m_adapter(adapter)
    , m_command(ReportSize, '\0')
    , m_answer(ReportSize, '\0')
{
}

WristGpsDevice::~WristGpsDevice() = default;

// Returns false so callers can write return fail(...); the message stays in m_error.
bool WristGpsDevice::fail(const QString &error)
{
    m_error = error;
    qCWarning(lcWatch).noquote() << error;
    return false;
}

// Succeeds only if the whole report is written, a whole answer is read, the refused bit is clear
// and no cancel was asked for. Every command shares the same header bytes; only the code and
// payload differ.
bool WristGpsDevice::command(quint8 code, const QByteArray &payload)
{
    m_command.fill('\0');
    m_command[0] = char(0x3F);
    m_command[4] = char(0x00);
    m_command[5] = char(0x02);
    m_command[CommandOffset] = char(code);
    m_command[7] = char(0x81);
    m_command[8] = char(0x00);
    // An empty payload, or one longer than MaximumPayload, is not copied and leaves the length
    // byte at 0.
    if (!payload.isEmpty() && payload.size() <= MaximumPayload) {
        m_command[LengthOffset] = char(payload.size());
        m_command.replace(PayloadOffset, payload.size(), payload);
    }
    if (!m_hid)
        return false;
    // The port is opened on first use, so a port freshly returned by waitForWatchPort needs no
    // separate open.
    if (!m_hid->isOpen() && !m_hid->open(QIODevice::ReadWrite))
        return false;
    if (m_hid->write(m_command) != ReportSize)
        return false;
    // An answer that does not arrive whole must not leave an older one to be read.
    m_answer.fill('\0');
    if (m_hid->read(m_answer.data(), ReportSize) != ReportSize)
        return false;
    if (quint8(m_answer.at(AnswerStatusOffset)) & RefusedBit)
        return false;
    // Cancel is checked only after the answer, so a command reported as cancelled has still
    // reached the watch.
    return !(m_adapter && m_adapter->isCancelled());
}

// The payload layout is hour, minute and second in bytes 0–2, byte 3 zero, then year minus 2000,
// month and day in bytes 4–6, with byte 7 zero.
bool WristGpsDevice::setClock(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    QByteArray payload(8, '\0');
    payload[0] = char(clock.hour());
    payload[1] = char(clock.minute());
    payload[2] = char(clock.second());
    payload[4] = char(date.year() - 2000);
    payload[5] = char(date.month());
    payload[6] = char(date.day());
    return command(ClockCommand, payload);
}

bool WristGpsDevice::setMode(quint8 mode)
{
    return command(ModeCommand, QByteArray(1, char(mode)));
}

bool WristGpsDevice::readVersion()
{
    // The flag is set even if the command fails, so versionText asks the watch at most once until
    // readVersion is called again.
    m_versionAsked = true;
    m_version.clear();
    if (!command(VersionCommand))
        return false;
    m_version = QString::fromLatin1(m_answer.mid(VersionOffset, VersionLength));
    return true;
}

QString WristGpsDevice::versionText()
{
    if (m_version.isEmpty() && !m_versionAsked)
        readVersion();
    return m_version;
}

quint8 WristGpsDevice::firmwareVersion()
{
    const QString text = versionText();
    bool ok = false;
    // Characters 5 and 6 of the 7-character text are read as the number; a text whose characters
    // there are "12" gives 12, while any other length or non-digits give 0.
    const int number = text.mid(5, 2).toInt(&ok);
    return ok && text.size() == VersionLength ? quint8(number) : 0;
}

// Every switch to the drive in this file is followed by this, and the port is found again through
// waitForWatchPort before the next command.
void WristGpsDevice::dropHid()
{
    if (m_hid)
        m_hid->close();
    m_hid.reset();
}

// On timeout the error is recorded and drive is left untouched.
bool WristGpsDevice::waitForDrive(QDir *drive)
{
    const std::optional<QDir> found = WatchLocator::waitForWatchDrive(m_driveRoot);
    if (!found)
        return fail(tr("Error: The watch's drive did not appear."));
    *drive = *found;
    return true;
}

bool WristGpsDevice::syncDrive(const QDir &drive, const QString &folder)
{
    // The changed folder is synced first (when given), then the drive root, then the file system;
    // short-circuiting stops at the first failure.
    if ((!folder.isEmpty() && !DriveFiles::syncFolder(folder)) ||
        !DriveFiles::syncFolder(drive.absolutePath()) ||
        !DriveFiles::syncFileSystem(drive.absolutePath()))
        return fail(tr("Error: The changes could not be saved on the watch's drive."));
    return true;
}

void WristGpsDevice::contactingWatch()
{
    for (int step = 0; step < ContactSteps; ++step) {
        emit progressUpdated(tr("Contacting watch..."), step * 100.0 / ContactSteps);
        WatchLocator::sleep(WatchLocator::pacing().contactStepMs);
    }
}

// Counts .fit files at any depth under ACTIVITY; a missing folder gives 0.
int WristGpsDevice::activityFileCount(const QString &root)
{
    int count = 0;
    QDirIterator files(QDir(root).filePath(Activity), {QStringLiteral("*.fit")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        ++count;
    }
    return count;
}

bool WristGpsDevice::eraseWorkouts()
{
    if (!m_hid)
        return fail(tr("Error: The watch is not attached."));
    // The mode switch must go over HID before the port is dropped; the drive is waited for only
    // after that.
    if (!setMode(ToDrive))
        return fail(tr("Error: The watch did not switch to its drive."));
    dropHid();
    contactingWatch();
    QDir drive;
    if (!waitForDrive(&drive))
        return false;
    // A drive without an ACTIVITY folder has nothing to remove, and that counts as success.
    bool removed = true;
    if (drive.exists(Activity)) {
        removed = DriveFiles::removeTree(drive.filePath(Activity), [this](int finished, int count) {
            // Progress is the share of finished entries: 3 of 12 gives 25 percent.
            emit progressUpdated(tr("Erasing Workouts..."), double(finished) / count * 100.0);
        });
    }
    const bool synced = syncDrive(drive, QString());
    // The watch gets its storage back whatever happened on the drive.
    m_hid = WatchLocator::waitForWatchPort();
    // If the port does not come back, DriveDone is never sent, and that alone is not treated as a
    // failure.
    const bool returned = !m_hid || setMode(DriveDone);
    // Failures are reported in a fixed order: removal first, then the sync (whose message
    // syncDrive already stored), then the mode switch.
    if (!removed)
        return fail(tr("Error: Not every activity could be removed from the watch."));
    if (!synced)
        return false;
    return returned;
}

bool WristGpsDevice::loadSettings(const QByteArray &file)
{
    // Only a Refused load fails; an Incomplete one is kept and flagged in m_settingsIncomplete.
    const SettingsRecord::Load result = m_settings.load(file);
    if (result == SettingsRecord::Load::Refused)
        return false;
    m_settingsIncomplete = result == SettingsRecord::Load::Incomplete;
    return true;
}

bool WristGpsDevice::readSettingsFile(const QString &name)
{
    if (!m_hid)
        return fail(tr("Error: The watch is not attached."));
    // The version is asked over HID first; the file is then read straight from the drive, with no
    // mode switch here.
    readVersion();
    QDir drive;
    if (!waitForDrive(&drive))
        return false;
    if (!drive.cd(Settings))
        return fail(tr("Error: The watch's drive has no settings folder."));
    m_settingsPath = drive.filePath(name);
    qCDebug(lcWatch).noquote() << QStringLiteral("Filename: ") + m_settingsPath;
    m_settingsLoaded = false;
    QFile file(m_settingsPath);
    // A file larger than twice SettingsRecord::Size is rejected without being read, and
    // m_settingsLoaded stays false.
    if (file.open(QIODevice::ReadOnly) && file.size() <= qint64(SettingsRecord::Size) * 2 &&
        loadSettings(file.readAll()))
        m_settingsLoaded = true;
    return m_settingsLoaded;
}

bool WristGpsDevice::readSettings()
{
    // Only the current file name is tried here; the older name is read only by updateFirmware.
    readSettingsFile(CurrentSettings);
    return m_settingsLoaded;
}

bool WristGpsDevice::writeSettings(bool finish)
{
    // The port is dropped and looked up again even when one is already held, so the mode command
    // goes through a fresh handle.
    dropHid();
    m_hid = WatchLocator::waitForWatchPort();
    if (!m_hid)
        return fail(tr("Error: The watch is not attached."));
    if (!setMode(ToDrive))
        return fail(tr("Error: The watch did not switch to its drive."));
    dropHid();
    contactingWatch();
    QDir drive;
    if (!waitForDrive(&drive))
        return false;
    if (!drive.exists(Settings)) {
        drive.mkdir(Settings);
        // A newly made folder is given the configured pause before it is entered.
        WatchLocator::sleep(WatchLocator::pacing().intervalMs);
    }
    QDir settings = drive;
    if (!settings.cd(Settings))
        return fail(tr("Error: The watch's drive has no settings folder."));
    if (!writeSettingsFile(settings.filePath(CurrentSettings)))
        return fail(tr("Error: The settings could not be written to the watch."));
    if (!syncDrive(drive, settings.absolutePath()))
        return false;
    // With finish false, the watch is left on its drive for the caller's next drive work.
    if (!finish)
        return true;
    m_hid = WatchLocator::waitForWatchPort();
    // If finish is set but the port does not come back, the write still counts as done.
    if (!m_hid)
        return true;
    return setMode(DriveDone);
}

bool WristGpsDevice::writeSettingsFile(const QString &path)
{
    return DriveFiles::replaceFile(
        path, m_settings.bytes(), SettingsPiece, false,
        [this](double percent) { emit progressUpdated(tr("Saving Settings..."), percent); });
}

void WristGpsDevice::removeSettingsFile(bool old)
{
    QDir drive;
    // A missing drive or settings folder ends this silently; old picks the older file name,
    // otherwise the current one is removed.
    if (!waitForDrive(&drive) || !drive.cd(Settings))
        return;
    drive.remove(old ? OlderSettings : CurrentSettings);
    DriveFiles::syncFolder(drive.absolutePath());
}

bool WristGpsDevice::copyImages(const FirmwarePackage &package, QDir firmware)
{
    QStringList written;
    // If the second image fails, the first one written is deleted so no half pair is left; a
    // failure on the first image has nothing to delete.
    for (int index = 0; index < 2; ++index) {
        const FirmwarePackage::Section &section = package.section(index);
        const QString path = firmware.filePath(section.fileName());
        const bool copied = DriveFiles::replaceFile(
            path, section.image, FirmwarePiece, true,
            [this](double percent) { emit progressUpdated(tr("Updating Firmware..."), percent); });
        if (!copied) {
            for (const QString &done : qAsConst(written))
                QFile::remove(done);
            return fail(tr("Error: The firmware could not be copied to the watch; it was not "
                           "installed."));
        }
        written.append(path);
    }
    return true;
}

bool WristGpsDevice::updateFirmware(const FirmwarePackage &package)
{
    const bool oldWatch = firmwareVersion() < CurrentSettingsFirmware;
    // An old watch first has its older settings file rewritten under the current name, and
    // writeSettings(false) leaves it on its drive, so only a current watch is sent ToDrive below.
    if (oldWatch) {
        if (!readSettingsFile(OlderSettings))
            return fail(tr("Error: The watch's settings could not be read."));
        if (!writeSettings(false))
            return false;
    }
    dropHid();
    m_hid = WatchLocator::waitForWatchPort();
    if (!oldWatch) {
        if (!m_hid || !setMode(ToDrive))
            return fail(tr("Error: The watch did not switch to its drive."));
    }
    dropHid();
    contactingWatch();

    QDir drive;
    if (!waitForDrive(&drive))
        return false;
    qCDebug(lcWatch).noquote() << drive.absolutePath();
    if (!drive.exists(Firmware)) {
        drive.mkdir(Firmware);
        WatchLocator::sleep(WatchLocator::pacing().intervalMs);
    }
    QDir firmware = drive;
    if (!firmware.cd(Firmware))
        return fail(tr("Error: The folder FIRMWARE could not be made on the watch's drive."));

    // Room for both images, less the files they replace, on the drive that is written.
    qint64 needed = 0;
    for (int index = 0; index < 2; ++index) {
        const FirmwarePackage::Section &section = package.section(index);
        // A 200000-byte image replacing a 150000-byte file needs 50000 more bytes; a file that
        // does not exist has size 0, so the whole image counts, and the total may go negative.
        needed += section.image.size() - QFileInfo(firmware.filePath(section.fileName())).size();
    }
    const bool copied = DriveFiles::bytesAvailable(firmware.absolutePath()) >= needed
                            ? copyImages(package, firmware)
                            : fail(tr("Error: There is not enough free disk space to update the "
                                      "watch. Please erase workouts and try again."));
    const bool synced = copied && syncDrive(drive, firmware.absolutePath());
    if (!copied || !synced) {
        // For an old watch, the current-name settings file written above is removed again, leaving
        // only the older one as before.
        if (oldWatch)
            removeSettingsFile(false);
        return false;
    }

    qCDebug(lcWatch) << "Searching for HID";
    m_hid = WatchLocator::waitForWatchPort();
    // The install command is sent only if the port comes back after the copy.
    const bool installed = m_hid && command(InstallCommand);
    QDir settings = drive;
    // Settings are tidied only while the path is still recognised as the watch's drive and holds a
    // settings folder.
    if (oldWatch && WatchLocator::isWatchDrive(drive.absolutePath()) && settings.cd(Settings)) {
        // The older file goes only once the watch installs the firmware that reads the new one.
        settings.remove(installed ? OlderSettings : CurrentSettings);
        DriveFiles::syncFolder(settings.absolutePath());
    }
    if (!installed)
        return fail(tr("Error: The firmware was copied to the watch but not installed. Unplug the "
                       "watch, plug it in again and run the update again."));
    return true;
}
