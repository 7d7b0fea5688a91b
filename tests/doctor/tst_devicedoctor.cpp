// The device check against fake machines: a /sys, /dev, /proc, /run and udev rule tree in a
// temporary folder, described a line a piece, and the findings it should report.
#include "DeviceDoctor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

namespace {
// Serves three roles: the fake user's uid, its only group in findings before dialout is added, and
// the uid named in the access list that grantUser writes.
constexpr uid_t TestUid = 1000;

// Builds the tree from lines such as "adapter 1-1 6001 FT1 ftdi_sio ttyUSB0 1 5".
class FakeMachine
{
public:
    explicit FakeMachine(const QString &root)
        : m_root(root)
    {
    }

    // False with the reason when a line cannot be built here.
    bool build(const QStringList &lines, QString *error)
    {
        for (const QString &line : lines) {
            // Fields are split on single spaces and indexed without size checks, so each line must
            // carry every field its kind reads; a line whose first word matches no kind leaves ok
            // true and builds nothing.
            const QStringList w = line.split(QLatin1Char(' '));
            const QString &what = w[0];
            bool ok = true;
            // "node" reads its mode in base 8, so "660" gives 0660; "hid" adds a hidraw subfolder
            // only when a third word is given; "rule" with any second word writes the ModemManager
            // ignore setting instead of the uaccess tag.
            if (what == QLatin1String("adapter"))
                ok = adapter(w);
            else if (what == QLatin1String("node"))
                ok = node(w[1], w[2].toUInt(nullptr, 8), w[3]);
            else if (what == QLatin1String("acl"))
                ok = grantUser(QStringLiteral("dev/") + w[1]);
            else if (what == QLatin1String("ttydriver"))
                ok = link(QStringLiteral("sys/class/tty/%1/device/driver").arg(w[1]), w[2]);
            else if (what == QLatin1String("hid"))
                ok = mkdir(QStringLiteral("sys/bus/hid/devices/") + w[1] +
                           (w.size() > 2 ? QStringLiteral("/hidraw/") + w[2] : QString()));
            else if (what == QLatin1String("classhid"))
                ok = link(QStringLiteral("sys/class/hidraw/%1/device").arg(w[1]), w[2]);
            else if (what == QLatin1String("mount"))
                ok = mount(w[1], w[2], w[3]);
            else if (what == QLatin1String("modemmanager"))
                ok = file(QStringLiteral("proc/4711/comm"), "ModemManager\n");
            else if (what == QLatin1String("run-modemmanager"))
                ok = mkdir(QStringLiteral("run/ModemManager"));
            else if (what == QLatin1String("rule"))
                ok = file(QStringLiteral("etc/udev/rules.d/70-logbridge.rules"),
                          w.size() > 1 ? "ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n" : "TAG+=\"uaccess\"\n");
            // The first line that cannot be built stops the build; findings then skips the row
            // instead of failing it.
            if (!ok) {
                *error = QStringLiteral("cannot build \"%1\" here").arg(line);
                return false;
            }
        }
        // Processes that are not ModemManager.
        return file(QStringLiteral("proc/1/comm"), "systemd\n") &&
               file(QStringLiteral("proc/self/mounts"), m_mounts);
    }

private:
    // Relative paths carry no leading slash; mount strips the slash from its point with mid(1) to
    // fit this.
    QString at(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

    // mkpath makes every missing parent and also returns true when the folder already exists.
    bool mkdir(const QString &relative) { return QDir().mkpath(at(relative)); }

    bool file(const QString &relative, const QByteArray &content)
    {
        // The result of mkpath is ignored; a folder that could not be made shows up as open
        // failing below.
        QDir().mkpath(QFileInfo(at(relative)).path());
        QFile out(at(relative));
        // True only when every byte was written; empty content writes nothing and still counts as
        // success, which node relies on.
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
    }

    bool link(const QString &relative, const QString &targetName)
    {
        QDir().mkpath(QFileInfo(at(relative)).path());
        // The target need not exist: only its last name, such as a driver like "ftdi_sio" or a HID
        // device name, carries meaning, and the parent folders of the link itself are made first.
        return QFile::link(QStringLiteral("/sys/some/where/") + targetName, at(relative));
    }

    // "adapter <usb name> <product> <serial> <driver or -> <tty or -> <bus> <device>"
    bool adapter(const QStringList &w)
    {
        // "adapter 1-1 6001 FT1 ftdi_sio ttyUSB0 1 5" gives sys/bus/usb/devices/1-1 with idVendor
        // 0403, idProduct 6001, serial FT1, busnum 1 and devnum 5, plus the interface folder
        // 1-1/1-1:1.0 holding a driver link to ftdi_sio and a ttyUSB0 folder.
        const QString device = QStringLiteral("sys/bus/usb/devices/") + w[1];
        const QString interface = device + QLatin1Char('/') + w[1] + QStringLiteral(":1.0");
        return mkdir(interface) && file(device + QStringLiteral("/idVendor"), "0403\n") &&
               file(device + QStringLiteral("/idProduct"), w[2].toLatin1() + '\n') &&
               file(device + QStringLiteral("/serial"), w[3].toLatin1() + '\n') &&
               file(device + QStringLiteral("/busnum"), w[6].toLatin1() + '\n') &&
               file(device + QStringLiteral("/devnum"), w[7].toLatin1() + '\n') &&
               (w[4] == QLatin1String("-") || link(interface + QStringLiteral("/driver"), w[4])) &&
               (w[5] == QLatin1String("-") || mkdir(interface + QLatin1Char('/') + w[5]));
    }

    // Creates an empty regular file under dev/, gives it owner uid 0 and the named group, then
    // applies the mode.
    bool node(const QString &name, mode_t mode, const QString &group)
    {
        const QString relative = QStringLiteral("dev/") + name;
        // getgrnam returns null for a group this machine lacks, and the line then fails.
        const struct group *entry = getgrnam(group.toLocal8Bit().constData());
        const QByteArray path = QFile::encodeName(at(relative));
        // Changing the owner to uid 0 needs privileges the test process may lack; chown then fails
        // and the row is skipped.
        return entry && file(relative, QByteArray()) &&
               chown(path.constData(), 0, entry->gr_gid) == 0 && chmod(path.constData(), mode) == 0;
    }

    // An access-list entry for the test user, as udev's "uaccess" tag leaves on a node.
    bool grantUser(const QString &relative)
    {
        // Packs one 8-byte entry in host byte order: a 2-byte tag, 2-byte permissions and a 4-byte
        // id.
        const auto entry = [](quint16 tag, quint16 permissions, quint32 id) {
            QByteArray bytes(8, '\0');
            std::memcpy(bytes.data(), &tag, 2);
            std::memcpy(bytes.data() + 2, &permissions, 2);
            std::memcpy(bytes.data() + 4, &id, 4);
            return bytes;
        };
        const quint32 version = 2;
        // A 4-byte version header comes first, followed by five entries, 44 bytes in all; only the
        // second entry names a real id, TestUid.
        QByteArray acl(reinterpret_cast<const char *>(&version), 4);
        acl += entry(0x01, 6, 0xFFFFFFFF) + entry(0x02, 6, TestUid) + entry(0x04, 6, 0xFFFFFFFF) +
               entry(0x10, 6, 0xFFFFFFFF) + entry(0x20, 0, 0xFFFFFFFF);
        const QByteArray path = QFile::encodeName(at(relative));
        // Fails where the temporary folder's file system does not take this attribute, and the row
        // is then skipped.
        return setxattr(path.constData(), "system.posix_acl_access", acl.constData(),
                        size_t(acl.size()), 0) == 0;
    }

    // "mount <point> <type> <marker file or ->", the point with "\040" for a space.
    bool mount(const QString &escapedPoint, const QString &type, const QString &marker)
    {
        // The point stays escaped in the mounts text as the mounts file holds it, e.g. "/dev/sdb1
        // /media/x/MY\040WATCH vfat rw,nosuid 0 0".
        m_mounts +=
            "/dev/sdb1 " + escapedPoint.toLocal8Bit() + ' ' + type.toLatin1() + " rw,nosuid 0 0\n";
        QString point = escapedPoint;
        // Only the folder made on disk gets the real space, so MY\040WATCH becomes "MY WATCH".
        point.replace(QLatin1String("\\040"), QLatin1String(" "));
        // "-" makes the mount folder alone; any other marker becomes a file holding "x" under the
        // point, with its parents, e.g. SETTINGS/M255-1.SET.
        return marker == QLatin1String("-") ? mkdir(point.mid(1))
                                            : file(point.mid(1) + QLatin1Char('/') + marker, "x");
    }

    // The temporary folder's path, with no trailing slash; at() adds one.
    QString m_root;
    // Starts with sysfs and proc entries; each mount line appends to it, and the whole text is
    // written to proc/self/mounts only once, after every line is built.
    QByteArray m_mounts = "sysfs /sys sysfs rw 0 0\nproc /proc proc rw 0 0\n";
};
} // namespace

// Each row builds its own fake tree in a fresh temporary folder, runs DeviceDoctor over it with
// the row's user and settings, and matches the report against the row.
class TestDeviceDoctor : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
};

void TestDeviceDoctor::findings_data()
{
    QTest::addColumn<QStringList>("machine");
    // Passed as d2xxLoadable, so a row can pretend the library is or is not installed without any
    // real library.
    QTest::addColumn<bool>("d2xx");
    QTest::addColumn<QString>("backendSetting");
    QTest::addColumn<QString>("portSetting");
    // When true, the host's dialout group id joins the fake user's groups.
    QTest::addColumn<bool>("inDialout");
    // Lines the report must hold, each given by its beginning; the report's "FIX" lines are
    // exactly those expected.
    QTest::addColumn<QStringList>("expected");

    // These shared beginnings are joined with row-specific text; since matching is by prefix, an
    // expected line may stop before the report's line ends.
    const QString ftdi = QStringLiteral("FTDI adapters (HubMeter USB cradle, Joule, SRM "
                                        "PowerControl VI/7): ");
    const QString adapter1 = QStringLiteral("FTDI adapter 0403:6001 (serial FT1) on USB 1-1: ");
    const QString rule = QStringLiteral("install the udev rule: sudo install -m 644 "
                                        "packaging/udev/70-logbridge.rules /etc/udev/rules.d/");
    const QString drive = QStringLiteral("NOTE GPS watch drive: no mounted drive holds "
                                         "SETTINGS/M255-1.SET or SETTINGS/M255.SET Remedy: "
                                         "connect the watch in its drive mode");
    // One adapter held by ftdi_sio as ttyUSB0, a 0660 node owned by group dialout, and the tty's
    // driver link; three rows reuse it and differ only in group membership and the access list.
    const QStringList usbSerial{QStringLiteral("adapter 1-1 6001 FT1 ftdi_sio ttyUSB0 1 5"),
                                QStringLiteral("node ttyUSB0 660 dialout"),
                                QStringLiteral("ttydriver ttyUSB0 ftdi_sio")};

    // Every expected line here is NOTE or OK, so the report may hold no line starting "FIX ".
    QTest::newRow("nothing connected")
        << QStringList() << false << ""
        << "" << false
        << QStringList{
               QStringLiteral("NOTE ") + ftdi +
                   QStringLiteral("nothing can serve them. The D2XX library is not installed; the "
                                  "serial driver serves. No FTDI adapter is connected as a serial "
                                  "port. Remedy: connect the cradle or cable"),
               QStringLiteral("NOTE Serial ports (HubMeter RS232 cradle, SRM PowerControl V): no "
                              "USB serial port"),
               QStringLiteral(
                   "NOTE udev rule 70-logbridge.rules: not installed; without it FTDI adapters and "
                   "the watch need the dialout group or root Remedy: ") +
                   rule,
               QStringLiteral("OK   ModemManager: not running"),
               QStringLiteral("NOTE GPS watch (USB HID 0cc2:d703): not connected"),
               drive};

    QTest::newRow("kernel driver, user in dialout")
        << usbSerial << false << ""
        << "" << true
        << QStringList{
               QStringLiteral("OK   ") + ftdi +
                   QStringLiteral("the kernel's serial driver will be used, on /dev/ttyUSB0."),
               QStringLiteral("OK   ") + adapter1 +
                   QStringLiteral("held by ftdi_sio as /dev/ttyUSB0; Logbridge uses it"),
               QStringLiteral("OK   Serial port /dev/ttyUSB0: you may open it (driver "
                              "ftdi_sio)")};

    // The single expected line sets the count: the report must hold exactly one line starting "FIX
    // ".
    QTest::newRow("kernel driver, user not in dialout")
        << usbSerial << false << ""
        << "" << false
        << QStringList{
               QStringLiteral(
                   "FIX  Serial port /dev/ttyUSB0: you may not open it (driver ftdi_sio); it "
                   "belongs to the group dialout Remedy: join the group: sudo usermod -aG "
                   "dialout \"$USER\", then log out and in again; or ") +
               rule};

    // The user is outside dialout, yet the access entry grants the node to TestUid and the rule
    // file with the uaccess tag is present, so no "FIX " line is expected.
    QTest::newRow("kernel driver, the rule's access list grants the user")
        << usbSerial + QStringList{QStringLiteral("acl ttyUSB0"), QStringLiteral("rule")} << false
        << ""
        << "" << false
        << QStringList{QStringLiteral("OK   Serial port /dev/ttyUSB0: you may open it"),
                       QStringLiteral("OK   udev rule 70-logbridge.rules: installed as "
                                      "/etc/udev/rules.d/70-logbridge.rules")};

    // The node bus/usb/001/005 matches the adapter's busnum 1 and devnum 5, written with three
    // digits each, and its 0664 mode with group root leaves it closed to the user.
    QTest::newRow("D2XX installed while ftdi_sio holds the adapter")
        << QStringList{QStringLiteral("adapter 1-1 6001 FT1 ftdi_sio ttyUSB0 1 5"),
                       QStringLiteral("node bus/usb/001/005 664 root")}
        << true << ""
        << "" << false
        << QStringList{QStringLiteral("OK   ") + ftdi +
                           QStringLiteral("the D2XX library will be used."),
                       QStringLiteral("FIX  ") + adapter1 +
                           QStringLiteral("held by ftdi_sio as /dev/ttyUSB0; the D2XX library "
                                          "cannot open it while ftdi_sio holds it Remedy: use "
                                          "the kernel's driver: set \"backend=serial\" under "
                                          "[ftdi] in /home/ann/.config/app.conf; or release "
                                          "the adapter until the next boot: sudo rmmod ftdi_sio"),
                       QStringLiteral(
                           "FIX  /dev/bus/usb/001/005: you may not open this adapter's USB device "
                           "Remedy: ") +
                           rule};

    QTest::newRow("D2XX installed, adapter free")
        << QStringList{QStringLiteral("adapter 1-1 6001 FT1 - - 1 5"),
                       QStringLiteral("node bus/usb/001/005 666 root")}
        << true << ""
        << "" << false
        << QStringList{QStringLiteral("OK   ") + adapter1 +
                       QStringLiteral("no driver holds it; the D2XX library can open it")};

    // The "serial" setting is given while d2xx is true, and the report must follow the setting:
    // with no driver holding the adapter, two "FIX " lines follow.
    QTest::newRow("serial driver asked for, adapter free")
        << QStringList{QStringLiteral("adapter 1-1 6001 FT1 - - 1 5")} << true << "serial"
        << "" << false
        << QStringList{QStringLiteral("FIX  ") + ftdi +
                           QStringLiteral("nothing can serve them. The setting \"ftdi/backend\" "
                                          "asks for the serial driver. No FTDI adapter is "
                                          "connected as a serial port. Remedy: load the kernel's "
                                          "driver: sudo modprobe ftdi_sio"),
                       QStringLiteral("FIX  ") + adapter1 +
                           QStringLiteral("no driver holds it, so it has no serial port "
                                          "Remedy: load the kernel's driver: sudo modprobe "
                                          "ftdi_sio")};

    // The adapter listed first serves even though its port, ttyUSB1, sorts after the other's
    // ttyUSB0.
    QTest::newRow("two adapters: the first listed serves")
        << QStringList{QStringLiteral("adapter 1-1 6001 FT1 ftdi_sio ttyUSB1 1 5"),
                       QStringLiteral("adapter 1-2 6015 FT2 ftdi_sio ttyUSB0 1 6")}
        << false << ""
        << "" << false
        << QStringList{
               QStringLiteral("OK   ") + ftdi +
                   QStringLiteral("the kernel's serial driver will be used, on /dev/ttyUSB1."),
               QStringLiteral("OK   ") + adapter1 +
                   QStringLiteral("held by ftdi_sio as /dev/ttyUSB1; Logbridge uses it"),
               QStringLiteral("OK   FTDI adapter 0403:6015 (serial FT2) on USB 1-2: held "
                              "by ftdi_sio as /dev/ttyUSB0")};

    // /dev/pts/7 does not exist in the tree, yet the setting alone fixes the port the OK line
    // names.
    QTest::newRow("port setting names a pseudo-terminal")
        << QStringList() << false << ""
        << "/dev/pts/7" << false
        << QStringList{QStringLiteral("OK   ") + ftdi +
                       QStringLiteral("the kernel's serial driver will be used, on /dev/pts/7.")};

    // The HID name gives 0CC2:D703 in capitals while the report prints 0cc2:d703; the hidraw0 node
    // is 0600 for root, and ModemManager shows as a process through proc/4711/comm, making three
    // "FIX " lines.
    QTest::newRow("watch locked, drive mounted, ModemManager probing")
        << QStringList{QStringLiteral("hid 0003:0CC2:D703.0001 hidraw0"),
                       QStringLiteral("node hidraw0 600 root"),
                       QStringLiteral("mount /media/ann/MY\\040WATCH vfat SETTINGS/M255-1.SET"),
                       QStringLiteral("modemmanager")}
        << true << ""
        << "" << false
        << QStringList{
               QStringLiteral(
                   "FIX  GPS watch (USB HID 0cc2:d703): connected as /dev/hidraw0, but you "
                   "may not open it Remedy: ") +
                   rule,
               QStringLiteral("OK   GPS watch drive: mounted at /media/ann/MY WATCH"),
               QStringLiteral(
                   "FIX  ModemManager: running; it probes new serial ports, which garbles the "
                   "first bytes the program exchanges with a unit Remedy: ") +
                   rule};

    // The watch is found through a sys/class/hidraw link, ModemManager through a run folder rather
    // than a process, and the marker sits only under a sysfs-type mount, yet the drive line still
    // says no drive holds it.
    QTest::newRow("watch open through hidraw class, ModemManager kept off by the rule")
        << QStringList{QStringLiteral("classhid hidraw3 0003:0cc2:d703.0004"),
                       QStringLiteral("node hidraw3 666 root"),
                       QStringLiteral("mount /media/ann/OTHER vfat -"),
                       QStringLiteral("mount /sys/kernel sysfs SETTINGS/M255.SET"),
                       QStringLiteral("run-modemmanager"),
                       QStringLiteral("rule mm")}
        << true << ""
        << "" << false
        << QStringList{QStringLiteral("OK   GPS watch (USB HID 0cc2:d703): connected as "
                                      "/dev/hidraw3, and you may open it"),
                       drive,
                       QStringLiteral("OK   ModemManager: running; the installed udev rule keeps "
                                      "it off FTDI adapters")};

    // The watch's HID entry has no hidraw folder, while a different product on the same vendor id
    // has hidraw1; one "FIX " line is expected.
    QTest::newRow("watch without hidraw")
        << QStringList{QStringLiteral("hid 0003:0CC2:D703.0002"),
                       QStringLiteral("hid 0003:0CC2:1234.0003 hidraw1")}
        << true << ""
        << "" << false
        << QStringList{QStringLiteral("FIX  GPS watch (USB HID 0cc2:d703): connected, but it has "
                                      "no hidraw device Remedy: load the driver: sudo modprobe "
                                      "hidraw")};
}

void TestDeviceDoctor::findings()
{
    QFETCH(QStringList, machine);
    QFETCH(bool, d2xx);
    QFETCH(QString, backendSetting);
    QFETCH(QString, portSetting);
    QFETCH(bool, inDialout);
    QFETCH(QStringList, expected);

    // The folder and everything built into it are deleted when the function returns.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QString error;
    if (!FakeMachine(root.path()).build(machine, &error))
        QSKIP(qPrintable(error));

    DoctorInputs inputs;
    // Points the doctor at the fake tree instead of the real /sys, /dev, /proc, /run and /etc.
    inputs.root = root.path();
    inputs.user.uid = TestUid;
    // The first group id equals TestUid, the same number as the uid.
    inputs.user.groups = {gid_t(TestUid)};
    if (inDialout)
        inputs.user.groups.append(getgrnam("dialout")->gr_gid);
    inputs.d2xxLoadable = d2xx;
    inputs.backendSetting = backendSetting;
    inputs.portSetting = portSetting;
    // This path appears in the remedy text expected by the D2XX row.
    inputs.settingsFile = QStringLiteral("/home/ann/.config/app.conf");
    const QStringList lines = DeviceDoctor(inputs).report();

    for (const QString &line : expected) {
        // Each expected line has to begin some report line; the report may hold lines the row does
        // not list.
        const bool found = std::any_of(lines.cbegin(), lines.cend(),
                                       [&line](const QString &l) { return l.startsWith(line); });
        QVERIFY2(found, qPrintable(QStringLiteral("missing: %1\nreport:\n%2")
                                       .arg(line, lines.join(QLatin1Char('\n')))));
    }
    const auto fixes = [](const QStringList &list) {
        return list.filter(QRegularExpression(QStringLiteral("^FIX ")));
    };
    // Equal counts of lines starting "FIX " mean the report holds no such line beyond those the
    // row expects.
    QCOMPARE(fixes(lines).size(), fixes(expected).size());
}

QTEST_GUILESS_MAIN(TestDeviceDoctor)
#include "tst_devicedoctor.moc"
