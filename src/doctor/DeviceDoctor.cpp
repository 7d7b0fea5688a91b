// The device check over /sys, /dev, /proc and /run below a root.
#include "DeviceDoctor.h"

#include "FTD2XXIODevice.h"
#include "FtdiAdapter.h"
#include "FtdiBackend.h"
#include "ProgramIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {
// The file name the remedies install and installedRule looks for in each rule folder; ruleRemedy
// copies it from packaging/udev under this same name.
const QString RuleName = QStringLiteral("70-logbridge.rules");
// The folders udev reads its rules from.
const QStringList RuleFolders{
    QStringLiteral("etc/udev/rules.d"), QStringLiteral("run/udev/rules.d"),
    QStringLiteral("usr/lib/udev/rules.d"), QStringLiteral("lib/udev/rules.d")};
// Shown in the subjects of the FTDI summary and the serial port note, so the user knows which
// units a finding concerns.
const QString FtdiUnits = QStringLiteral("HubMeter USB cradle, Joule, SRM PowerControl VI/7");
const QString SerialUnits = QStringLiteral("HubMeter RS232 cradle, SRM PowerControl V");
// The watch's HID interface.
const QRegularExpression WatchHidName(QStringLiteral("^[0-9A-F]{4}:0CC2:D703\\."),
                                      QRegularExpression::CaseInsensitiveOption);
// Paths below a mount point; a regular file at either one marks that mount as the watch's drive,
// tried in this order.
const QStringList WatchMarkers{QStringLiteral("SETTINGS/M255-1.SET"),
                               QStringLiteral("SETTINGS/M255.SET")};
// File systems that are never the watch's drive; network ones could also keep a look waiting.
const QStringList NotADrive{
    QStringLiteral("proc"),    QStringLiteral("sysfs"),      QStringLiteral("devtmpfs"),
    QStringLiteral("devpts"),  QStringLiteral("tmpfs"),      QStringLiteral("cgroup"),
    QStringLiteral("cgroup2"), QStringLiteral("securityfs"), QStringLiteral("debugfs"),
    QStringLiteral("tracefs"), QStringLiteral("mqueue"),     QStringLiteral("configfs"),
    QStringLiteral("fusectl"), QStringLiteral("bpf"),        QStringLiteral("autofs"),
    QStringLiteral("pstore"),  QStringLiteral("hugetlbfs"),  QStringLiteral("binfmt_misc"),
    QStringLiteral("nfs"),     QStringLiteral("nfs4"),       QStringLiteral("cifs"),
    QStringLiteral("smb3"),    QStringLiteral("fuse.sshfs"), QStringLiteral("rpc_pipefs")};

// Reads at most 4096 bytes, enough for a sysfs attribute or a /proc comm, and trims the trailing
// newline. A missing or unreadable file gives an empty string, which toInt then turns into 0.
QString readTrimmed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.read(4096)).trimmed();
}

// Parses a sysfs hex attribute such as idVendor, which is written without 0x. An empty, non-hex or
// too-large value gives 0, so an unreadable file and a failed parse look the same.
quint16 readHex(const QString &path)
{
    bool ok = false;
    const uint value = readTrimmed(path).toUInt(&ok, 16);
    return ok && value <= 0xFFFF ? quint16(value) : 0;
}

// Gives the last element of a symlink's target, such as ftdi_sio for a driver link pointing at
// .../drivers/ftdi_sio. A path that is not a symlink, or is missing, gives an empty string.
QString linkName(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? QFileInfo(info.symLinkTarget()).fileName() : QString();
}

// Lists a folder in name order without . and ... An empty pattern list matches everything, and a
// missing folder gives an empty list. QDir::System is needed for device nodes such as
// /dev/ttyUSB0, which Dirs and Files alone leave out.
QStringList entries(const QString &folder, const QStringList &patterns = {})
{
    return QDir(folder).entryList(
        patterns, QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A mount point as /proc/self/mounts writes it: space, tab, newline and backslash as octal.
QString unescapeMountPoint(const QString &field)
{
    QString result;
    for (int i = 0; i < field.size(); ++i) {
        bool ok = false;
        // An escape is a backslash and three octal digits, so i + 3 must still be inside the
        // string. For example, my\040watch becomes "my watch". A backslash not followed by three
        // octal digits is kept as it stands.
        const int code = i + 3 < field.size() && field[i] == QLatin1Char('\\')
                             ? field.mid(i + 1, 3).toInt(&ok, 8)
                             : 0;
        if (ok) {
            result.append(QChar(code));
            // Skips the three digits; the loop's ++i then steps past the last one.
            i += 3;
        } else {
            result.append(field[i]);
        }
    }
    return result;
}

// Zero-padded four-digit lowercase hex, the form lsusb prints; 0x1a gives 001a.
QString hex4(quint16 value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}
} // namespace

// One FTDI USB device, filled by ftdiAdapters. Fields left at their defaults mean the attribute
// could not be read or no interface supplied them.
struct DeviceDoctor::UsbAdapter
{
    QString name; // the USB device's name in sysfs, such as 1-1.2
    quint16 product = 0;
    QString serial;
    QString driver; // the driver bound to its interface, empty for none
    QString tty;    // such as ttyUSB0, empty without one
    // From busnum and devnum, or 0 when they are unreadable. Both are needed to build the
    // /dev/bus/usb node path.
    int bus = 0;
    int device = 0;
};

QString DoctorFinding::line() const
{
    // Indexed by the Status value, so the order here must match the enum: Ok, Problem, Note. Each
    // tag is four characters wide so the subjects line up.
    static const char *const Tags[] = {"OK  ", "FIX ", "NOTE"};
    QString result =
        QLatin1String(Tags[int(status)]) + QLatin1Char(' ') + subject + QStringLiteral(": ") + text;
    // A remedy is appended whenever one is set, whatever the status. Note findings such as "not
    // connected" carry one too.
    if (!remedy.isEmpty())
        result += QLatin1Char(' ') + DeviceDoctor::tr("Remedy: %1").arg(remedy);
    return result;
}

DoctorInputs DoctorInputs::current()
{
    // Opened with the program's organization and application names. Its fileName becomes
    // settingsFile, the file the remedies tell the user to edit.
    const QSettings settings{QLatin1String(ProgramIdentity::OrganizationName),
                             QLatin1String(ProgramIdentity::ApplicationName)};
    DoctorInputs inputs;
    inputs.user = DeviceUser::current();
    inputs.d2xxLoadable = FTD2XXIODevice::isAvailable();
    inputs.backendSetting = settings.value(FtdiAdapter::BackendKey).toString();
    inputs.portSetting = settings.value(FtdiAdapter::PortKey).toString();
    inputs.settingsFile = settings.fileName();
    return inputs;
}

DeviceDoctor::DeviceDoctor(const DoctorInputs &inputs)
    : m_inputs(inputs)
{
}

QString DeviceDoctor::path(const QString &relative) const
{
    // Joins the root and a relative or absolute path, and cleanPath folds the doubled slash. With
    // root / the path /dev/ttyUSB0 stays /dev/ttyUSB0; with a test root /tmp/t it becomes
    // /tmp/t/dev/ttyUSB0.
    return QDir::cleanPath(m_inputs.root + QLatin1Char('/') + relative);
}

QList<DoctorFinding> DeviceDoctor::examine() const
{
    // Each check appends its findings in turn, so this order is the order of the report's lines.
    QList<DoctorFinding> findings;
    checkFtdiAdapters(findings);
    checkSerialPorts(findings);
    checkUdevRule(findings);
    checkModemManager(findings);
    checkWatchHid(findings);
    checkWatchDrive(findings);
    return findings;
}

QStringList DeviceDoctor::report() const
{
    QStringList lines;
    const QList<DoctorFinding> findings = examine();
    for (const DoctorFinding &finding : findings)
        lines.append(finding.line());
    return lines;
}

QList<DeviceDoctor::UsbAdapter> DeviceDoctor::ftdiAdapters() const
{
    QList<UsbAdapter> adapters;
    const QString devices = path(QStringLiteral("sys/bus/usb/devices"));
    // A USB device is a folder such as 1-1.2, and its interfaces sit beside it as 1-1.2:1.0, which
    // the colon test skips. Devices with a different or unreadable idVendor are skipped as well.
    for (const QString &name : entries(devices)) {
        const QString folder = devices + QLatin1Char('/') + name;
        if (name.contains(QLatin1Char(':')) ||
            readHex(folder + QStringLiteral("/idVendor")) != FtdiVendorId)
            continue;
        UsbAdapter adapter;
        adapter.name = name;
        adapter.product = readHex(folder + QStringLiteral("/idProduct"));
        adapter.serial = readTrimmed(folder + QStringLiteral("/serial"));
        adapter.bus = readTrimmed(folder + QStringLiteral("/busnum")).toInt();
        adapter.device = readTrimmed(folder + QStringLiteral("/devnum")).toInt();
        // Interfaces come in name order. On an adapter with several, the first bound driver and
        // the first ttyUSB found are kept, and later ports are not recorded.
        for (const QString &interface : entries(folder, {name + QStringLiteral(":*")})) {
            const QString interfaceFolder = folder + QLatin1Char('/') + interface;
            const QString driver = linkName(interfaceFolder + QStringLiteral("/driver"));
            const QStringList ttys = entries(interfaceFolder, {QStringLiteral("ttyUSB*")});
            if (adapter.driver.isEmpty())
                adapter.driver = driver;
            if (adapter.tty.isEmpty() && !ttys.isEmpty())
                adapter.tty = ttys.first();
        }
        adapters.append(adapter);
    }
    return adapters;
}

QString DeviceDoctor::installedRule() const
{
    for (const QString &folder : RuleFolders) {
        const QString rule = path(folder + QLatin1Char('/') + RuleName);
        if (QFileInfo(rule).isFile())
            return rule;
    }
    return QString();
}

QString DeviceDoctor::ruleRemedy() const
{
    return tr("install the udev rule: sudo install -m 644 packaging/udev/%1 /etc/udev/rules.d/ "
              "&& sudo udevadm control --reload && sudo udevadm trigger, then plug the device in "
              "again")
        .arg(RuleName);
}

void DeviceDoctor::checkFtdiAdapters(QList<DoctorFinding> &findings) const
{
    // Only adapters with a ttyUSB node become candidate ports for the choice. Adapters without one
    // are still reported one by one below.
    const QList<UsbAdapter> adapters = ftdiAdapters();
    FtdiBackendInputs inputs;
    inputs.d2xxLoadable = m_inputs.d2xxLoadable;
    inputs.backendSetting = m_inputs.backendSetting;
    inputs.portSetting = m_inputs.portSetting;
    for (const UsbAdapter &adapter : adapters) {
        if (!adapter.tty.isEmpty())
            inputs.ports.append({QStringLiteral("/dev/") + adapter.tty, FtdiVendorId,
                                 adapter.product, adapter.serial});
    }
    // This one choice, made from the settings and the ports found, decides the summary finding and
    // how each adapter's driver is judged below.
    const FtdiBackendChoice choice = chooseFtdiBackend(inputs, 0);
    // Quoted in the remedy for an adapter that ftdi_sio holds while D2XX is chosen.
    const QString useSerial =
        tr("set \"backend=serial\" under [ftdi] in %1").arg(m_inputs.settingsFile);

    const QString subject = tr("FTDI adapters (%1)").arg(FtdiUnits);
    switch (choice.backend) {
    case FtdiBackend::D2xx:
        findings.append({DoctorFinding::Status::Ok, subject,
                         tr("the D2XX library will be used. %1").arg(choice.reason), QString()});
        break;
    case FtdiBackend::KernelSerial:
        findings.append({DoctorFinding::Status::Ok, subject,
                         tr("the kernel's serial driver will be used, on %1. %2")
                             .arg(choice.port, choice.reason),
                         QString()});
        break;
    case FtdiBackend::None:
        // With nothing connected there is nothing to mend, only a cable to plug in.
        findings.append(
            {adapters.isEmpty() ? DoctorFinding::Status::Note : DoctorFinding::Status::Problem,
             subject, tr("nothing can serve them. %1").arg(choice.reason),
             adapters.isEmpty()
                 ? tr("connect the cradle or cable; \"lsusb -d 0403:\" should then list it")
                 : tr("load the kernel's driver: sudo modprobe ftdi_sio")});
        break;
    }

    for (const UsbAdapter &adapter : adapters) {
        DoctorFinding finding;
        finding.subject =
            tr("FTDI adapter %1:%2%3 on USB %4")
                .arg(hex4(FtdiVendorId), hex4(adapter.product),
                     adapter.serial.isEmpty() ? QString() : tr(" (serial %1)").arg(adapter.serial),
                     adapter.name);
        // Just "/dev/" when the adapter has no tty; the text quotes it only when a tty is set.
        const QString node = QStringLiteral("/dev/") + adapter.tty;
        // Three cases: no driver bound, ftdi_sio bound, or some other driver. With no driver, D2XX
        // can take the adapter, but the serial backend has no port to open.
        if (adapter.driver.isEmpty()) {
            finding.text = tr("no driver holds it");
            if (choice.backend == FtdiBackend::D2xx) {
                finding.status = DoctorFinding::Status::Ok;
                finding.text += tr("; the D2XX library can open it");
            } else {
                finding.status = DoctorFinding::Status::Problem;
                finding.text += tr(", so it has no serial port");
                finding.remedy = tr("load the kernel's driver: sudo modprobe ftdi_sio");
            }
        } else if (adapter.driver == QLatin1String("ftdi_sio")) {
            finding.text = adapter.tty.isEmpty() ? tr("held by ftdi_sio")
                                                 : tr("held by ftdi_sio as %1").arg(node);
            // D2XX cannot open an adapter ftdi_sio holds. This is a Problem with two remedies:
            // switch the setting to serial, or unload the module.
            if (choice.backend == FtdiBackend::D2xx) {
                finding.status = DoctorFinding::Status::Problem;
                finding.text += tr("; the D2XX library cannot open it while ftdi_sio holds it");
                finding.remedy =
                    tr("use the kernel's driver: %1; or release the adapter until the next "
                       "boot: sudo rmmod ftdi_sio")
                        .arg(useSerial);
            } else {
                finding.status = DoctorFinding::Status::Ok;
                // Marks the adapter whose node the choice picked, so with several adapters the
                // user sees which one is used.
                if (choice.port == node)
                    finding.text += tr("; Logbridge uses it");
            }
        } else {
            // Any other driver is only noted, with no remedy.
            finding.status = DoctorFinding::Status::Note;
            finding.text = tr("held by the driver %1, perhaps another program has it open")
                               .arg(adapter.driver);
        }
        findings.append(finding);

        // The D2XX library opens the USB device node itself.
        if (choice.backend == FtdiBackend::D2xx && adapter.bus > 0 && adapter.device > 0) {
            // Numbers are zero-padded to three digits, so bus 1 device 5 gives
            // dev/bus/usb/001/005. The check runs only for D2XX and only when both numbers were
            // read.
            const QString usbNode = QStringLiteral("dev/bus/usb/%1/%2")
                                        .arg(adapter.bus, 3, 10, QLatin1Char('0'))
                                        .arg(adapter.device, 3, 10, QLatin1Char('0'));
            const DeviceAccess access = deviceAccess(path(usbNode), m_inputs.user);
            // A missing node adds no finding; only an existing node the user cannot read and write
            // does.
            if (access.exists && !access.mayReadWrite)
                findings.append({DoctorFinding::Status::Problem, QLatin1Char('/') + usbNode,
                                 tr("you may not open this adapter's USB device"), ruleRemedy()});
        }
    }
}

void DeviceDoctor::checkSerialPorts(QList<DoctorFinding> &findings) const
{
    // Lists every ttyUSB and ttyACM node under the root's /dev, not only FTDI ones.
    const QStringList ports = entries(path(QStringLiteral("dev")),
                                      {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")});
    if (ports.isEmpty()) {
        findings.append({DoctorFinding::Status::Note, tr("Serial ports (%1)").arg(SerialUnits),
                         tr("no USB serial port (/dev/ttyUSB*, /dev/ttyACM*) is present"),
                         QString()});
        return;
    }
    // Looked up once for all ports. With a rule installed, its remedy is left out of each port's
    // finding.
    const bool ruleInstalled = !installedRule().isEmpty();
    for (const QString &port : ports) {
        const QString node = QStringLiteral("/dev/") + port;
        const DeviceAccess access = deviceAccess(path(node), m_inputs.user);
        DoctorFinding finding;
        finding.subject = tr("Serial port %1").arg(node);
        const QString driver =
            linkName(path(QStringLiteral("sys/class/tty/%1/device/driver").arg(port)));
        const QString heldBy = driver.isEmpty() ? QString() : tr(" (driver %1)").arg(driver);
        if (access.mayReadWrite) {
            finding.status = DoctorFinding::Status::Ok;
            finding.text = tr("you may open it%1").arg(heldBy);
        } else {
            finding.status = DoctorFinding::Status::Problem;
            finding.text =
                tr("you may not open it%1; it belongs to the group %2").arg(heldBy, access.group);
            QStringList remedies;
            // The group remedy is offered only when the group's mode bits allow reading and
            // writing, since joining would not help otherwise. If neither remedy applies, the
            // Problem line carries none.
            if (access.groupMayReadWrite)
                remedies.append(tr("join the group: sudo usermod -aG %1 \"$USER\", then log out "
                                   "and in again")
                                    .arg(access.group));
            if (!ruleInstalled)
                remedies.append(ruleRemedy());
            // Two remedies read as "join the group: ...; or install the udev rule: ...".
            finding.remedy = remedies.join(tr("; or "));
        }
        findings.append(finding);
    }
}

void DeviceDoctor::checkUdevRule(QList<DoctorFinding> &findings) const
{
    // installedRule tries etc, run, usr/lib and lib in that order and returns the first file
    // found, as a path below the root. The Ok text strips the root again, so with the test root
    // /tmp/t the path /tmp/t/etc/udev/rules.d/... is shown as /etc/udev/rules.d/....
    const QString rule = installedRule();
    const QString subject = tr("udev rule %1").arg(RuleName);
    if (rule.isEmpty())
        findings.append({DoctorFinding::Status::Note, subject,
                         tr("not installed; without it FTDI adapters and the watch need the "
                            "dialout group or root"),
                         ruleRemedy()});
    else
        findings.append({DoctorFinding::Status::Ok, subject,
                         tr("installed as %1")
                             .arg(QDir::cleanPath(QLatin1Char('/') +
                                                  QDir(m_inputs.root).relativeFilePath(rule))),
                         QString()});
}

void DeviceDoctor::checkModemManager(QList<DoctorFinding> &findings) const
{
    // An existing run/ModemManager counts as running; otherwise /proc is scanned. The break sits
    // at the top of the loop, so the scan stops after the first process whose comm reads
    // ModemManager.
    bool running = QFileInfo::exists(path(QStringLiteral("run/ModemManager")));
    const QString proc = path(QStringLiteral("proc"));
    for (const QString &pid : entries(proc)) {
        if (running)
            break;
        // Only numeric entries are processes; self, sys and the like are skipped.
        bool numeric = false;
        pid.toInt(&numeric);
        running = numeric && readTrimmed(proc + QLatin1Char('/') + pid + QStringLiteral("/comm")) ==
                                 QLatin1String("ModemManager");
    }
    const QString subject = tr("ModemManager");
    if (!running) {
        findings.append({DoctorFinding::Status::Ok, subject, tr("not running"), QString()});
        return;
    }
    // Reads the rule file installedRule finds first. A missing rule or an unreadable file counts
    // as not keeping ModemManager away.
    const QString rulePath = installedRule();
    QFile rule(rulePath);
    // ID_MM_DEVICE_IGNORE is the udev property that tells ModemManager to leave a device alone;
    // here it is found by a plain substring search of the whole file.
    const bool excluded = !rulePath.isEmpty() && rule.open(QIODevice::ReadOnly) &&
                          rule.readAll().contains("ID_MM_DEVICE_IGNORE");
    if (excluded)
        findings.append({DoctorFinding::Status::Ok, subject,
                         tr("running; the installed udev rule keeps it off FTDI adapters"),
                         QString()});
    else
        findings.append({DoctorFinding::Status::Problem, subject,
                         tr("running; it probes new serial ports, which garbles the first bytes "
                            "the program exchanges with a unit"),
                         tr("%1 (it tells ModemManager to leave FTDI adapters alone); or stop "
                            "it: sudo systemctl stop ModemManager")
                             .arg(ruleRemedy())});
}

void DeviceDoctor::checkWatchHid(QList<DoctorFinding> &findings) const
{
    const QString subject = tr("GPS watch (USB HID 0cc2:d703)");
    QStringList hidraws;
    bool found = false;
    const QString hidDevices = path(QStringLiteral("sys/bus/hid/devices"));
    // Two sources are merged. The first is HID devices whose names match, with their hidraw
    // subfolders. The second is hidraw class entries whose device link targets a matching name. A
    // name such as 0003:0CC2:D703.0001 matches, with any four hex digits accepted before the ids.
    for (const QString &name : entries(hidDevices)) {
        if (!WatchHidName.match(name).hasMatch())
            continue;
        found = true;
        hidraws += entries(hidDevices + QLatin1Char('/') + name + QStringLiteral("/hidraw"),
                           {QStringLiteral("hidraw*")});
    }
    const QString classFolder = path(QStringLiteral("sys/class/hidraw"));
    for (const QString &node : entries(classFolder, {QStringLiteral("hidraw*")})) {
        const QString device =
            linkName(classFolder + QLatin1Char('/') + node + QStringLiteral("/device"));
        if (WatchHidName.match(device).hasMatch()) {
            found = true;
            // A node found both ways is listed once.
            if (!hidraws.contains(node))
                hidraws.append(node);
        }
    }
    if (!found) {
        findings.append({DoctorFinding::Status::Note, subject, tr("not connected"),
                         tr("connect the watch with its USB cable")});
        return;
    }
    // The watch was found but no hidraw node is bound to it, so the remedy loads the hidraw
    // module.
    if (hidraws.isEmpty()) {
        findings.append({DoctorFinding::Status::Problem, subject,
                         tr("connected, but it has no hidraw device"),
                         tr("load the driver: sudo modprobe hidraw")});
        return;
    }
    // One finding per node. A node listed in sysfs but absent under /dev gets the "is missing"
    // text.
    for (const QString &node : hidraws) {
        const QString devNode = QStringLiteral("/dev/") + node;
        const DeviceAccess access = deviceAccess(path(devNode), m_inputs.user);
        if (access.mayReadWrite)
            findings.append({DoctorFinding::Status::Ok, subject,
                             tr("connected as %1, and you may open it").arg(devNode), QString()});
        else
            findings.append({DoctorFinding::Status::Problem, subject,
                             access.exists
                                 ? tr("connected as %1, but you may not open it").arg(devNode)
                                 : tr("connected, but %1 is missing").arg(devNode),
                             ruleRemedy()});
    }
}

void DeviceDoctor::checkWatchDrive(QList<DoctorFinding> &findings) const
{
    const QString subject = tr("GPS watch drive");
    // Read through the root like every other path, so tests supply their own mount table.
    QFile mounts(path(QStringLiteral("proc/self/mounts")));
    if (mounts.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = mounts.readAll().split('\n');
        for (const QByteArray &line : lines) {
            // The fields are device, mount point and file system type. Lines with fewer fields,
            // such as the empty one after the final newline, are skipped, along with the types in
            // NotADrive.
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 3 || NotADrive.contains(QString::fromLatin1(fields[2])))
                continue;
            // The table stores the mount point escaped; it is unescaped and then placed below the
            // root, so /media/w becomes /tmp/t/media/w under a test root.
            const QString mountPoint = unescapeMountPoint(QString::fromLocal8Bit(fields[1]));
            for (const QString &marker : WatchMarkers) {
                if (QFileInfo(path(mountPoint + QLatin1Char('/') + marker)).isFile()) {
                    findings.append({DoctorFinding::Status::Ok, subject,
                                     tr("mounted at %1").arg(mountPoint), QString()});
                    // The first mount holding a marker ends the check, so at most one drive is
                    // reported.
                    return;
                }
            }
        }
    }
    // Reached when no mount holds a marker or the mount table could not be read.
    findings.append(
        {DoctorFinding::Status::Note, subject,
         tr("no mounted drive holds %1").arg(WatchMarkers.join(tr(" or "))),
         tr("connect the watch in its drive mode; a desktop mounts it on its own, otherwise "
            "find it with \"lsblk -o NAME,LABEL,MOUNTPOINT\" and mount it: udisksctl mount -b "
            "/dev/sdX1")});
}
