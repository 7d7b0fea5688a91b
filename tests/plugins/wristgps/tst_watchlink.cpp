// Tests the watch link and the watch operations against the simulated watch: HID commands, the
// drive search, erase, settings writes and the firmware copy.
#include "DriveFiles.h"
#include "FirmwarePackage.h"
#include "ModalDriver.h"
#include "ProgressMonitor.h"
#include "ProgressRecorder.h"
#include "QextHidDevice.h"
#include "SimulatedWatchBackend.h"
#include "TestFiles.h"
#include "WatchOperations.h"
#include "WristGpsDevice.h"

#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using testsupport::ProgressRecorder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {
// Parses an option text for the simulated watch. A text that fails to parse stops the whole run
// through qFatal with the parser's error, so a bad data row cannot quietly run with default
// options.
Sim::WatchOptions options(const QString &text)
{
    Sim::WatchOptions parsed;
    QString error;
    if (!Sim::WatchOptions::parse(text, &parsed, &error))
        qFatal("%s", qPrintable(error));
    return parsed;
}

// Opens the first port that WatchLocator lists. With no port listed it returns nullptr instead of
// indexing an empty list, so the tests that set watches=0 still get a device object to build.
std::unique_ptr<QextHidDevice> firstWatch()
{
    const QStringList ports = WatchLocator::listWatchPorts();
    return ports.isEmpty() ? nullptr : WatchLocator::openWatchPort(ports.first());
}

// Builds a firmware file: the text "255x", the decimal version, then two sections, each made of a
// 2-byte big-endian type, a 4-byte big-endian length and that many fill bytes. For example,
// version 30 with sizes 3000 and 1500 gives 6 + (6 + 3000) + (6 + 1500) = 4518 bytes.
QByteArray firmwareFile(int version, int mainSize, int secondSize)
{
    QByteArray file("255x");
    file.append(QByteArray::number(version));
    // One 4-byte buffer serves both fields. Only its first 2 bytes are appended for the type, and
    // all 4 for the length.
    char field[4];
    const auto section = [&](quint16 type, int size, char fill) {
        qToBigEndian(type, field);
        file.append(field, 2);
        qToBigEndian(quint32(size), field);
        file.append(field, 4);
        file.append(QByteArray(size, fill));
    };
    // Type 0x0000 is filled with 'F' and 0x0100 with 'C', so the two written images differ byte
    // for byte when they are compared in updatesFirmware.
    section(0x0000, mainSize, 'F');
    section(0x0100, secondSize, 'C');
    return file;
}

// Reads a generated file with a 3000-byte first section and a 1500-byte second one. The default
// version is 30 because the records test shows that version 25 is refused and 26 is accepted. A
// refusal aborts the run.
FirmwarePackage package(int version = 30)
{
    FirmwarePackage read;
    if (!read.read(firmwareFile(version, 3000, 1500)))
        qFatal("test firmware refused");
    return read;
}
} // namespace

// Every slot builds its own SimulatedWatchBackend, so the ports, the drives, the command log and
// the stored files start fresh in each test and in each data row.
class TestWatchLink : public QObject
{
    Q_OBJECT

private slots:
    void sendsCommandReports();
    void readsTheVersion_data();
    void readsTheVersion();
    void appliesTheOneWatchRule_data();
    void appliesTheOneWatchRule();
    void recognisesWatchDrives_data();
    void recognisesWatchDrives();
    void searchesDrivesOnlyWithAWatch();
    void erasesActivitiesOnly();
    void reportsAFailedErase();
    void writesSettings();
    void keepsOldSettingsWhenAWriteFails();
    void updatesFirmware();
    void reportsAnUninstalledUpdate();
    void stopsAFailedCopy_data();
    void stopsAFailedCopy();
    void migratesAnOldWatchsSettings();
};

void TestWatchLink::sendsCommandReports()
{
    SimulatedWatchBackend backend;
    WristGpsDevice device(firstWatch(), QDir(backend.drive()));
    QVERIFY(device.readVersion());
    // Nine bytes from the hex text plus 55 zeros make a 64-byte report. All of its bytes are
    // compared, so a change to the padding or to the report length fails here.
    QCOMPARE(device.commandReport(),
             QByteArray::fromHex("3f0000000002fe8100") + QByteArray(55, '\0'));
    QVERIFY(device.setClock(QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7))));
    // The log holds command 20 and then the payload. 05 06 07 and 0c 03 04 follow the time
    // 05:06:07 and the date 2012-03-04 given above, with 0c being 12 for 2012.
    QCOMPARE(backend.watch().log().last(), QStringLiteral("20 05 06 07 00 0c 03 04 00"));
    QCOMPARE(backend.watch().clock(), QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7)));
    // A payload too long for a report is not sent.
    QVERIFY(device.command(0x20, QByteArray(56, '\1')));
    // The call still returns true, but the watch logs only the command byte, so a caller cannot
    // tell from the result that the payload was dropped.
    QCOMPARE(backend.watch().log().last(), QStringLiteral("20"));
}

// Each row gives the simulated watch's behaviour for the version request. A refused, short or
// silent answer must leave an empty version text and firmware 0.
void TestWatchLink::readsTheVersion_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("firmware");
    QTest::newRow("answers") << QStringLiteral("firmware=30") << QStringLiteral("M255V30") << 30;
    QTest::newRow("old watch") << QStringLiteral("firmware=25") << QStringLiteral("M255V25") << 25;
    QTest::newRow("refused") << QStringLiteral("refuse=fe") << QString() << 0;
    QTest::newRow("half an answer") << QStringLiteral("short=fe") << QString() << 0;
    QTest::newRow("no answer") << QStringLiteral("silent=fe") << QString() << 0;
}

void TestWatchLink::readsTheVersion()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, version);
    QFETCH(int, firmware);
    SimulatedWatchBackend backend(options(behaviour));
    WristGpsDevice device(firstWatch(), QDir(backend.drive()));
    // An earlier complete answer must not lend its bytes to a failed one.
    QVERIFY(device.setClock(QDateTime(QDate(2020, 1, 1), QTime(0, 0))));
    // The version text and firmware number are checked before readVersion is called here. So they
    // must already be set by the device's construction or by setClock, and readVersion then
    // returns true only for the rows that expect a text.
    QCOMPARE(device.versionText(), version);
    QCOMPARE(int(device.firmwareVersion()), firmware);
    QCOMPARE(device.readVersion(), !version.isEmpty());
}

void TestWatchLink::appliesTheOneWatchRule_data()
{
    QTest::addColumn<int>("watches");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
}

void TestWatchLink::appliesTheOneWatchRule()
{
    QFETCH(int, watches);
    // With n watches the ports are named "USB 1" to "USB n". waitForWatchPort returns a port only
    // when exactly one watch is present.
    SimulatedWatchBackend backend(options(QStringLiteral("watches=%1").arg(watches)));
    QStringList expected;
    for (int index = 1; index <= watches; ++index)
        expected.append(QStringLiteral("USB %1").arg(index));
    QCOMPARE(WatchLocator::listWatchPorts(), expected);
    QCOMPARE(WatchLocator::waitForWatchPort() != nullptr, watches == 1);

    // The ModalDriver must exist before erase runs so that it captures the message boxes that
    // erase shows.
    ModalDriver driver;
    ProgressRecorder recorder;
    WatchOperations operations(QStringLiteral("Timex Run Trainer 2.0"));
    const bool erased = operations.erase(backend.drive(), &recorder, &ProgressRecorder::progress,
                                         &ProgressRecorder::isCancelled);
    QCOMPARE(erased, watches == 1);
    if (watches == 1) {
        // With one watch, erase succeeds and its first box counts the 4 activity files that the
        // simulated drive holds by default.
        QVERIFY(driver.boxes.first().text.contains(QLatin1String("holds 4 activity file")));
        return;
    }
    // With zero or two watches there is exactly one box, titled with the name given to
    // WatchOperations, and the ACTIVITY folder is left in place.
    QCOMPARE(driver.titlesAndTexts(),
             QStringList{QStringLiteral("Timex Run Trainer 2.0|For this operation only one watch "
                                        "can be plugged in at a time")});
    QCOMPARE(driver.boxes.first().icon, QMessageBox::Critical);
    QVERIFY(QFileInfo::exists(backend.drive() + QStringLiteral("/ACTIVITY")));
}

// A drive counts as a watch drive when SETTINGS holds M255-1.SET or the older M255.SET. Another
// file name, or the right name outside SETTINGS, does not count.
void TestWatchLink::recognisesWatchDrives_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("drive");
    QTest::newRow("current settings") << QStringList{QStringLiteral("SETTINGS/M255-1.SET")} << true;
    QTest::newRow("older settings") << QStringList{QStringLiteral("SETTINGS/M255.SET")} << true;
    QTest::newRow("other file") << QStringList{QStringLiteral("SETTINGS/OTHER.SET")} << false;
    QTest::newRow("no settings folder") << QStringList{QStringLiteral("M255-1.SET")} << false;
}

void TestWatchLink::recognisesWatchDrives()
{
    QFETCH(QStringList, files);
    QFETCH(bool, drive);
    QTemporaryDir stick;
    for (const QString &file : qAsConst(files))
        QVERIFY(writeFile(stick.filePath(file), "x"));
    // The stick is passed as an extra drive. The listing always starts with the simulated watch's
    // own drive and adds the stick only when it is recognised.
    SimulatedWatchBackend backend({}, {stick.path()});
    QCOMPARE(WatchLocator::isWatchDrive(stick.path()), drive);
    QStringList expected{backend.drive()};
    if (drive)
        expected.append(stick.path());
    QCOMPARE(WatchLocator::listWatchDrives(), expected);
}

void TestWatchLink::searchesDrivesOnlyWithAWatch()
{
    SimulatedWatchBackend backend(options(QStringLiteral("watches=0")));
    // A 60-second drive search would blow the 5-second bound below. An empty result within that
    // bound shows that the search is skipped, not waited out, when no watch port exists.
    WatchPacing slow = WatchLocator::pacing();
    slow.driveSearchMs = 60000;
    WatchLocator::setPacing(slow);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(WatchLocator::listWatchDrives().isEmpty());
    QVERIFY(timer.elapsed() < 5000);
}

void TestWatchLink::erasesActivitiesOnly()
{
    // A stick holding a copy of the watch's files, and a folder an activity link points to.
    QTemporaryDir stick;
    QVERIFY(Sim::SimulatedWatch::writeDefaultFiles(stick.path()));
    QTemporaryDir outside;
    QVERIFY(writeFile(outside.filePath(QStringLiteral("keep.fit")), "mine"));
    SimulatedWatchBackend backend({}, {stick.path()});
    for (const QString &day : {QStringLiteral("20120307"), QStringLiteral("20120308")})
        QVERIFY(writeFile(backend.drive() + QStringLiteral("/ACTIVITY/") + day +
                              QStringLiteral("/063015.fit"),
                          "x"));
    QVERIFY(
        QFile::link(outside.path(), backend.drive() + QStringLiteral("/ACTIVITY/20120308/linked")));
    // 6 is the 4 default files plus the 2 written just above, so keep.fit behind the link is not
    // counted.
    QCOMPARE(WristGpsDevice::activityFileCount(backend.drive()), 6);

    // The second pass erases an already empty ACTIVITY folder. It reports no "Erasing Workouts..."
    // steps, yet still sends the same two commands and must still succeed.
    for (int pass = 0; pass < 2; ++pass) {
        ProgressRecorder recorder;
        const DeviceCallbackAdapter adapter(&recorder, &ProgressRecorder::progress,
                                            &ProgressRecorder::isCancelled);
        WristGpsDevice device(firstWatch(), QDir(backend.drive()), &adapter);
        // Each progressUpdated signal goes into the recorder through the adapter, so
        // recorder.messages and recorder.percents line up index by index for the filter below.
        connect(&device, &WristGpsDevice::progressUpdated,
                [&](const QString &text, double percent) { adapter.progress(text, percent); });
        QVERIFY(device.eraseWorkouts());
        QList<double> erasing;
        for (int index = 0; index < recorder.messages.size(); ++index) {
            if (recorder.messages.at(index) == QLatin1String("Erasing Workouts..."))
                erasing.append(recorder.percents.at(index));
        }
        // Each erase reports over its own day folders, from 0.
        QCOMPARE(erasing, pass == 0 ? (QList<double>{0, 25, 50, 75}) : QList<double>{});
        QVERIFY(!QFileInfo::exists(backend.store() + QStringLiteral("/ACTIVITY")));
        QVERIFY(QFileInfo::exists(backend.store() + QStringLiteral("/SETTINGS/M255-1.SET")));
        // On each pass the last two commands are 30 aa and then 30 55, in that order.
        QCOMPARE(backend.watch().log().mid(backend.watch().log().size() - 2),
                 (QStringList{QStringLiteral("30 aa"), QStringLiteral("30 55")}));
    }
    // The stick keeps its 4 files and the linked folder keeps keep.fit unchanged. So erasing
    // touches only the watch's own store and does not follow links.
    QCOMPARE(WristGpsDevice::activityFileCount(stick.path()), 4);
    QCOMPARE(readFile(outside.filePath(QStringLiteral("keep.fit"))), QByteArray("mine"));
}

void TestWatchLink::reportsAFailedErase()
{
    SimulatedWatchBackend backend;
    QTemporaryDir elsewhere;
    WristGpsDevice device(firstWatch(), QDir(backend.drive()));
    // The drive goes away while the activities are removed.
    connect(&device, &WristGpsDevice::progressUpdated, [&](const QString &text, double) {
        if (text == QLatin1String("Erasing Workouts...") && QFileInfo::exists(backend.drive()))
            QDir().rename(backend.drive(), elsewhere.filePath(QStringLiteral("gone")));
    });
    QVERIFY(!device.eraseWorkouts());
    // The device's error text must start with "Error: " after the drive disappears.
    QVERIFY(device.errorText().startsWith(QLatin1String("Error: ")));
    // The watch still gets its storage back.
    QCOMPARE(backend.watch().log().last(), QStringLiteral("30 55"));
}

void TestWatchLink::writesSettings()
{
    SimulatedWatchBackend backend;
    // The current settings file is replaced with an older-named M255.SET, so the write must
    // produce M255-1.SET even when only the older name was present.
    QVERIFY(QDir(backend.drive() + QStringLiteral("/SETTINGS")).removeRecursively());
    QVERIFY(writeFile(backend.drive() + QStringLiteral("/SETTINGS/M255.SET"), "old"));
    WristGpsDevice device(firstWatch(), QDir(backend.drive()));
    QVERIFY(device.loadSettings(Sim::SimulatedWatch::defaultSettings()));
    // This sets the byte at offset 1266, one byte wide, to 3. The migration test names this same
    // offset as the language byte.
    device.settings().setValue(1266, 1, 3);
    QVERIFY(QDir(backend.drive() + QStringLiteral("/SETTINGS")).removeRecursively());
    // A drive without SETTINGS cannot be told from another disk, so the search looks again.
    QVERIFY(writeFile(backend.drive() + QStringLiteral("/SETTINGS/M255.SET"), "old"));
    QVERIFY(device.writeSettings(true));
    // The result is read from backend.store() rather than drive(). It must equal the device's
    // bytes in full, with offset 1266 holding 3.
    const QByteArray written = readFile(backend.store() + QStringLiteral("/SETTINGS/M255-1.SET"));
    QCOMPARE(written, device.settings().bytes());
    QCOMPARE(int(written.at(1266)), 3);
    QCOMPARE(backend.watch().log().last(), QStringLiteral("30 55"));
}

void TestWatchLink::keepsOldSettingsWhenAWriteFails()
{
    SimulatedWatchBackend backend;
    const QString path = backend.drive() + QStringLiteral("/SETTINGS/M255-1.SET");
    const QByteArray old = readFile(path);
    WristGpsDevice device(firstWatch(), QDir(backend.drive()));
    QVERIFY(device.loadSettings(Sim::SimulatedWatch::defaultSettings()));
    device.settings().setValue(1266, 1, 5);
    QStringList messages;
    connect(&device, &WristGpsDevice::progressUpdated,
            [&](const QString &text, double) { messages.append(text); });

    // Files may not grow past 1000 bytes: the write stops midway, as on a full drive.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    // A limit of 1000 bytes stops the write partway, because the whole record is 1502 bytes.
    limited.rlim_cur = 1000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = device.writeSettingsFile(path);
    // The limit is restored before any check on the result. A failing QCOMPARE returns from the
    // slot, and would otherwise leave later tests unable to write files over 1000 bytes.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);

    QVERIFY(!written);
    QCOMPARE(readFile(path), old);
    // After the failed write, SETTINGS holds only the original file with its old contents, and no
    // partial or extra file is left beside it.
    QCOMPARE(QDir(backend.drive() + QStringLiteral("/SETTINGS")).entryList(QDir::Files),
             QStringList{QStringLiteral("M255-1.SET")});
    QVERIFY(messages.contains(QStringLiteral("Saving Settings...")));
    // With the limit lifted, the same call succeeds and the file then matches the record in
    // memory.
    QVERIFY(device.writeSettingsFile(path));
    QCOMPARE(readFile(path), device.settings().bytes());
}

void TestWatchLink::updatesFirmware()
{
    QTemporaryDir stick;
    QVERIFY(Sim::SimulatedWatch::writeDefaultFiles(stick.path()));
    SimulatedWatchBackend backend({}, {stick.path()});
    WristGpsDevice device(firstWatch(), QDir(backend.drive()));
    QList<double> percents;
    connect(&device, &WristGpsDevice::progressUpdated, [&](const QString &text, double percent) {
        if (text == QLatin1String("Updating Firmware..."))
            percents.append(percent);
    });
    const FirmwarePackage firmware = package();
    // On failure, the device's error text is shown in the test output.
    QVERIFY2(device.updateFirmware(firmware), qPrintable(device.errorText()));
    QCOMPARE(readFile(backend.store() + QStringLiteral("/FIRMWARE/M255F000.bin")),
             firmware.section(0).image);
    QCOMPARE(readFile(backend.store() + QStringLiteral("/FIRMWARE/M255C000.bin")),
             firmware.section(1).image);
    // Command 80 is the last one sent, after both images are in the store.
    QCOMPARE(backend.watch().log().last(), QStringLiteral("80"));
    // Progress reaches 100 twice, once for each of the two images.
    QCOMPARE(percents.count(100.0), 2);
    // Firmware goes only to the watch's drive: the second drive gets no FIRMWARE files.
    QVERIFY(QDir(stick.filePath(QStringLiteral("FIRMWARE"))).isEmpty());
}

void TestWatchLink::reportsAnUninstalledUpdate()
{
    // The watch refuses command 80, so both images are copied and only the final step fails, which
    // the error text must say.
    SimulatedWatchBackend backend(options(QStringLiteral("refuse=80")));
    WristGpsDevice device(firstWatch(), QDir(backend.drive()));
    QVERIFY(!device.updateFirmware(package()));
    QVERIFY2(device.errorText().contains(QLatin1String("copied to the watch but not installed")),
             qPrintable(device.errorText()));
}

void TestWatchLink::stopsAFailedCopy_data()
{
    QTest::addColumn<bool>("driveGoes");
    QTest::newRow("drive goes mid-copy") << true;
    QTest::newRow("second image cannot be written") << false;
}

void TestWatchLink::stopsAFailedCopy()
{
    QFETCH(bool, driveGoes);
    SimulatedWatchBackend backend;
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.filePath(QStringLiteral("gone"));
    const QString firmware = backend.drive() + QStringLiteral("/FIRMWARE/");
    if (!driveGoes)
        QVERIFY(QDir().mkpath(firmware + QStringLiteral("M255C000.bin/blocked")));
    WristGpsDevice device(firstWatch(), QDir(backend.drive()));
    connect(&device, &WristGpsDevice::progressUpdated, [&](const QString &text, double) {
        // The exists check lets the drive move only once, at the first firmware progress step,
        // before the copy finishes.
        if (driveGoes && text == QLatin1String("Updating Firmware...") &&
            QFileInfo::exists(backend.drive()))
            QDir().rename(backend.drive(), moved);
    });
    QVERIFY(!device.updateFirmware(package()));
    QVERIFY2(device.errorText().contains(QLatin1String("it was not installed")),
             qPrintable(device.errorText()));
    // Command 80 must never be sent after a failed copy, and the first image must not stay in the
    // FIRMWARE folder.
    QVERIFY(!backend.watch().log().contains(QStringLiteral("80")));
    // After a rename the drive's files live under the moved path, so the leftover check has to
    // look there.
    const QString left = driveGoes ? moved + QStringLiteral("/FIRMWARE/") : firmware;
    QVERIFY(!QFileInfo::exists(left + QStringLiteral("M255F000.bin")));
}

void TestWatchLink::migratesAnOldWatchsSettings()
{
    SimulatedWatchBackend backend(options(QStringLiteral("firmware=25")));
    // A 1202-byte record that starts with "BC" is the older layout, which the loader accepts in
    // full.
    QByteArray older(1202, '\0');
    older.replace(0, 2, "BC", 2);
    older[1016] = 4; // language, at 1266 in the current layout
    QVERIFY(QFile::remove(backend.drive() + QStringLiteral("/SETTINGS/M255-1.SET")));
    QVERIFY(writeFile(backend.drive() + QStringLiteral("/SETTINGS/M255.SET"), older));
    WristGpsDevice device(firstWatch(), QDir(backend.drive()));
    // The update must also leave the store holding the current settings file, converted from the
    // older one.
    QVERIFY2(device.updateFirmware(package()), qPrintable(device.errorText()));
    const QByteArray migrated = readFile(backend.store() + QStringLiteral("/SETTINGS/M255-1.SET"));
    QCOMPARE(migrated, SettingsRecord::convertOlder(older));
    // The language byte moves from offset 1016 to 1266, 250 bytes further on.
    QCOMPARE(int(migrated.at(1266)), 4);
}

QTEST_MAIN(TestWatchLink)
#include "tst_watchlink.moc"
