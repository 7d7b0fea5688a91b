// Tests the watch's settings dialog offscreen against the simulated watch: what it shows, exact
// round trips through import and export, one edit per tab, and saving back to the watch.
#include "DialogImpl.h"
#include "ModalDriver.h"
#include "QextHidDevice.h"
#include "SimulatedWatchBackend.h"
#include "TestFiles.h"
#include "WristGpsDevice.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QtEndian>
#include <QtTest>

using testsupport::readFile;
using testsupport::writeFile;

namespace {
// Byte offset of the two-byte units field in the settings record; the Units and gender rows below
// change the byte at this offset.
constexpr int UnitsOffset = 1252;

using Field = QPair<int, quint32>; // offset, value of a byte
using Fields = QList<Field>;

// Writes the value's low bytes little-endian over width bytes at offset: value 300 with width 2
// gives 0x2C then 0x01.
QByteArray withValue(QByteArray record, int offset, int width, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    record.replace(offset, width, bytes, width);
    return record;
}

// The simulated watch's record with the unit bits and some bits no control uses set.
QByteArray variant(bool metric, int stopResume, bool unusedBits)
{
    QByteArray record = Sim::SimulatedWatch::defaultSettings();
    quint32 units = metric ? 0x00C7 : 0x0000;
    if (unusedBits)
        units |= 0xFC00;
    record = withValue(record, UnitsOffset, 2, units);
    // The stop/resume choice sits two bits up with the lowest bit set: stopResume 3 gives 3 << 2 |
    // 1 = 0x0D.
    quint32 handsFree = quint32(stopResume) << 2 | 0x01;
    if (unusedBits)
        handsFree |= 0xFFC0;
    record = withValue(record, 252, 2, handsFree);
    if (unusedBits) {
        record = withValue(record, 2, 2, 0xF803);
        record = withValue(record, 1002, 2, 0xFFF1);
        record = withValue(record, 752, 2, 0xFFFC);
        record[726] = char(0x80 | 0x40);
    }
    // Values the controls cannot hold exactly.
    record = withValue(record, 50, 4, 335545);
    record = withValue(record, 256, 4, 4023361); // about 25 miles
    record = withValue(record, 46, 2, 3353);
    record = withValue(record, 1258, 2, 701);
    record = withValue(record, 1260, 4, 177);
    record = withValue(record, 260, 4, 300123);
    return record;
}
} // namespace

class TestWatchDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheWatchsSettings();
    void exportsWhatItImported_data();
    void exportsWhatItImported();
    void changesOnlyTheEditedField_data();
    void changesOnlyTheEditedField();
    void keepsTheRecordWhenExportIsCancelled();
    void refusesAndNotesImportedFiles();
    void savesToTheWatch();
    void setsTheClock();

private:
    QString file(const QString &name) const
    {
        return m_backend->folder() + QLatin1Char('/') + name;
    }
    template <typename T> T *control(const QString &path) const;

    std::unique_ptr<SimulatedWatchBackend> m_backend;
    std::unique_ptr<WristGpsDevice> m_device;
    std::unique_ptr<DialogImpl> m_dialog;
    std::unique_ptr<ModalDriver> m_driver;
};

void TestWatchDialog::init()
{
    // The backend must exist first, because the locator's search below goes through it.
    m_backend = std::make_unique<SimulatedWatchBackend>();
    // The default options give the one port the check expects.
    const QStringList ports = WatchLocator::listWatchPorts();
    QCOMPARE(ports.size(), 1);
    m_device = std::make_unique<WristGpsDevice>(WatchLocator::openWatchPort(ports.first()),
                                                QDir(m_backend->drive()));
    m_dialog = std::make_unique<DialogImpl>(m_device.get());
    m_driver = std::make_unique<ModalDriver>();
    // load() reads the watch's settings into the controls before the dialog is shown.
    QVERIFY(m_dialog->load());
    m_dialog->show();
}

void TestWatchDialog::cleanup()
{
    // Torn down in reverse order of creation; the backend goes last because the connections it
    // handed out refer to its watch.
    m_driver.reset();
    m_dialog.reset();
    m_device.reset();
    m_backend.reset();
}

template <typename T> T *TestWatchDialog::control(const QString &path) const
{
    // Every path segment but the last names a widget searched for anywhere below the previous one;
    // the last names the control of type T. A path without '/' searches the whole dialog.
    QObject *parent = m_dialog.get();
    const QStringList names = path.split(QLatin1Char('/'));
    for (const QString &name : names.mid(0, names.size() - 1))
        parent = parent->findChild<QWidget *>(name);
    return parent ? parent->findChild<T *>(names.last()) : nullptr;
}

void TestWatchDialog::showsTheWatchsSettings()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Timex Run Trainer 2.0 Settings"));
    QCOMPARE(m_dialog->firmwareVersion(), 30);
    QCOMPARE(control<QLabel>(QStringLiteral("lblVersion"))->text(),
             QStringLiteral("Version M255V30"));
    QCOMPARE(control<QComboBox>(QStringLiteral("cmbTimeFormat"))->currentText(),
             QStringLiteral("24 Hour"));
    // The default holds one mile, shown in kilometres because the distance unit is metric.
    QCOMPARE(control<QDoubleSpinBox>(QStringLiteral("dsbChronoAutoSplitDistance"))->value(),
             1.60934);
    QCOMPARE(control<QDoubleSpinBox>(QStringLiteral("dsbSensorFootPodFactor"))->value(), 100.0);
    QCOMPARE(control<QSpinBox>(QStringLiteral("wdgtZonesChrono/sbPaceSlowMinutes"))->value(), 5);
    QCOMPARE(control<QSpinBox>(QStringLiteral("wdgtZonesChrono/sbPaceSlowSeconds"))->value(), 36);
    QCOMPARE(control<QComboBox>(QStringLiteral("cmbUnitsDistance"))->currentText(),
             QStringLiteral("Kilometers"));
    QCOMPARE(control<QComboBox>(QStringLiteral("wdgtDisplayChrono1/cmbLine2"))->currentText(),
             QStringLiteral("Distance"));
    QCOMPARE(control<QComboBox>(QStringLiteral("wdgtDisplayInterval1/cmbLine1"))->currentText(),
             QStringLiteral("Total Time"));
    QCOMPARE(control<QLabel>(QStringLiteral("wdgtInterval_7/lblIntervalName"))->text(),
             QStringLiteral("Warmup"));
    QCOMPARE(control<QLabel>(QStringLiteral("wdgtInterval_2/lblIntervalName"))->text(),
             QStringLiteral("Interval 2"));
    QCOMPARE(control<QSpinBox>(QStringLiteral("sbUserMaxHR"))->value(), 185);
    QCOMPARE(control<QComboBox>(QStringLiteral("cmbAlarmWhen"))->currentText(),
             QStringLiteral("Daily"));
    // The language list offers seven choices.
    QCOMPARE(control<QComboBox>(QStringLiteral("cmbLanguage"))->count(), 7);
    // Every listed control is there, each once per repeated group.
    QCOMPARE(m_dialog->findChildren<QWidget *>(QStringLiteral("cmbAlertActive")).size(), 9);
    // Repeated groups each hold their own copy of a named control, so a name appears once per
    // group.
    QCOMPARE(m_dialog->findChildren<QWidget *>(QStringLiteral("cmbIntervalType")).size(), 8);
    QCOMPARE(m_dialog->findChildren<QWidget *>(QStringLiteral("cmbLines")).size(), 6);
}

void TestWatchDialog::exportsWhatItImported_data()
{
    QTest::addColumn<QByteArray>("imported");
    QTest::addColumn<QByteArray>("exported");
    // Two unit systems, four stop/resume values and two unused-bit settings give 16 rows; each
    // must be exported exactly as it was imported.
    for (const bool metric : {true, false}) {
        for (int stopResume = 0; stopResume < 4; ++stopResume) {
            for (const bool unused : {false, true}) {
                const QByteArray record = variant(metric, stopResume, unused);
                QTest::addRow("%s, stop/resume %d%s", metric ? "metric" : "English", stopResume,
                              unused ? ", unused bits" : "")
                    << record << record;
            }
        }
    }
    // An older 1202-byte record starting with "BC". Its export must equal convertOlder's result,
    // not the bytes imported.
    QByteArray older(1202, '\x03');
    older.replace(0, 2, "BC", 2);
    QTest::newRow("older layout") << older << SettingsRecord::convertOlder(older);
}

void TestWatchDialog::exportsWhatItImported()
{
    QFETCH(QByteArray, imported);
    QFETCH(QByteArray, exported);
    QVERIFY(writeFile(file(QStringLiteral("in.set")), imported));
    // The record goes through the dialog's controls and back. A byte a control cannot hold, or a
    // bit no control uses, must survive unchanged in the file and in collected().
    QVERIFY(m_dialog->importSettings(file(QStringLiteral("in.set"))));
    QVERIFY(m_dialog->exportSettings(file(QStringLiteral("out.set"))));
    QCOMPARE(readFile(file(QStringLiteral("out.set"))), exported);
    QCOMPARE(m_dialog->collected().bytes(), exported);
}

void TestWatchDialog::changesOnlyTheEditedField_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Fields>("changed");
    QTest::newRow("Time") << QStringLiteral("cmbTimeFormat") << QVariant(0) << Fields{{1002, 0x00}};
    QTest::newRow("Hands Free") << QStringLiteral("cmbChronoAutoStopResume") << QVariant(1)
                                << Fields{{252, 0x0C}};
    // Read little-endian, the three bytes give 0x03D090 = 250000, which is 2.5 times 100000.
    QTest::newRow("Hands Free distance")
        << QStringLiteral("dsbChronoAutoSplitDistance") << QVariant(2.5)
        << Fields{{256, 0x90}, {257, 0xD0}, {258, 0x03}};
    // 0x0927C0 = 600000, ten minutes counted in milliseconds; the Nutrition row writes the same
    // bytes for the same time.
    QTest::newRow("Interval Timer")
        << QStringLiteral("wdgtInterval_1/teIntervalTime") << QVariant(QTime(0, 10))
        << Fields{{514, 0xC0}, {515, 0x27}, {516, 0x09}};
    QTest::newRow("Units") << QStringLiteral("cmbUnitsHeartRate") << QVariant(1)
                           << Fields{{1252, 0xCF}};
    QTest::newRow("Units, distance")
        << QStringLiteral("cmbUnitsDistance") << QVariant(0) << Fields{{1252, 0xC6}};
    QTest::newRow("Sensors") << QStringLiteral("cmbSensorFootPod") << QVariant(2)
                             << Fields{{2, 0x0B}};
    // 0x0320 = 800, so a weight of 80.0 is stored in tenths.
    QTest::newRow("User Info") << QStringLiteral("dsbUserWeight") << QVariant(80.0)
                               << Fields{{1258, 0x20}, {1259, 0x03}};
    QTest::newRow("User Info gender")
        << QStringLiteral("cbUserGender") << QVariant(1) << Fields{{1252, 0xD7}};
    // The value is a line code, which the combo branch looks up with findData rather than using as
    // an index.
    QTest::newRow("Display") << QStringLiteral("wdgtDisplayChrono2/cmbLine1") << QVariant(27)
                             << Fields{{7, 27}};
    QTest::newRow("Recovery") << QStringLiteral("cmbRecoveryTimer") << QVariant(2)
                              << Fields{{752, 2}};
    QTest::newRow("Nutrition") << QStringLiteral("teNutritionDrinkTime") << QVariant(QTime(0, 10))
                               << Fields{{268, 0xC0}, {269, 0x27}, {270, 0x09}};
    QTest::newRow("Alarm") << QStringLiteral("teAlarmTime") << QVariant(QTime(7, 45))
                           << Fields{{1004, 7}, {1005, 45}};
    QTest::newRow("Zones") << QStringLiteral("wdgtZonesCooldown/sbCadenceLow") << QVariant(70)
                           << Fields{{717, 70}};
    // Read little-endian, the three bytes give 0x041EB0 = 270000.
    QTest::newRow("Zones, chrono pace")
        << QStringLiteral("wdgtZonesChrono/sbPaceFastSeconds") << QVariant(30)
        << Fields{{54, 0xB0}, {55, 0x1E}, {56, 0x04}};
    QTest::newRow("Watch") << QStringLiteral("cmbWatchHourlyChime") << QVariant(1)
                           << Fields{{1253, 0x02}};
    QTest::newRow("Language") << QStringLiteral("cmbLanguage") << QVariant(6) << Fields{{1266, 6}};
}

void TestWatchDialog::changesOnlyTheEditedField()
{
    QFETCH(QString, path);
    QFETCH(QVariant, value);
    QFETCH(Fields, changed);
    // The branches try each control type in turn, and control() returns null for a type that does
    // not match. A path that matches no type fails the test.
    const QByteArray before = m_device->settings().bytes();
    if (auto *combo = control<QComboBox>(path))
        // Line combos hold codes, the others indexes.
        combo->setCurrentIndex(path.contains(QLatin1String("cmbLine")) ? combo->findData(value)
                                                                       : value.toInt());
    else if (auto *time = control<QTimeEdit>(path))
        time->setTime(value.toTime());
    else if (auto *doubleSpin = control<QDoubleSpinBox>(path))
        doubleSpin->setValue(value.toDouble());
    else if (auto *spin = control<QSpinBox>(path))
        spin->setValue(value.toInt());
    else
        QFAIL(qPrintable(QStringLiteral("no control ") + path));

    // Only the listed bytes may differ from the record before the edit; every other byte must stay
    // as it was.
    QByteArray expected = before;
    for (const Field &field : qAsConst(changed))
        expected[field.first] = char(field.second);
    // Compared as spaced hex so a mismatch shows which byte differs.
    QCOMPARE(m_dialog->collected().bytes().toHex(' '), expected.toHex(' '));
    // Collecting changes nothing held until saving.
    QCOMPARE(m_device->settings().bytes(), before);
}

void TestWatchDialog::keepsTheRecordWhenExportIsCancelled()
{
    const QByteArray before = m_device->settings().bytes();
    // An unsaved edit, which the cancelled export must leave out of the device's record.
    control<QComboBox>(QStringLiteral("cmbLanguage"))->setCurrentIndex(3);
    int fileDialogs = 0;
    // Rejects any file dialog and counts it; returns false for other dialogs.
    m_driver->otherDialog = [&](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return false;
        ++fileDialogs;
        files->reject();
        return true;
    };
    control<QPushButton>(QStringLiteral("btnSettingsExport"))->click();
    QCOMPARE(fileDialogs, 1);
    QCOMPARE(m_device->settings().bytes(), before);
}

void TestWatchDialog::refusesAndNotesImportedFiles()
{
    const QByteArray before = m_device->settings().bytes();
    // 1502 bytes of 'X' are refused, and the device keeps its record.
    QVERIFY(writeFile(file(QStringLiteral("wrong.set")), QByteArray(1502, 'X')));
    QVERIFY(!m_dialog->importSettings(file(QStringLiteral("wrong.set"))));
    QCOMPARE(m_device->settings().bytes(), before);

    // A record cut to 1300 bytes, with language index 2 set at offset 1266.
    QByteArray shortRecord = variant(true, 0, false).left(1300);
    shortRecord[1266] = 2;
    QVERIFY(writeFile(file(QStringLiteral("short.set")), shortRecord));
    QVERIFY(m_dialog->importSettings(file(QStringLiteral("short.set"))));
    // The short record is accepted and padded with zeros: 1300 + 202 = 1502 bytes.
    QCOMPARE(m_device->settings().bytes(), shortRecord + QByteArray(202, '\0'));
    QCOMPARE(control<QComboBox>(QStringLiteral("cmbLanguage"))->currentIndex(), 2);
    // One box for the refused file, then one saying the second file was incomplete.
    QCOMPARE(m_driver->boxes.size(), 2);
    QCOMPARE(m_driver->boxes.at(0).text, QStringLiteral("Settings file could not be imported."));
    QVERIFY(m_driver->boxes.at(1).text.contains(QLatin1String("incomplete")));
}

void TestWatchDialog::savesToTheWatch()
{
    control<QComboBox>(QStringLiteral("cmbLanguage"))->setCurrentIndex(4);
    // Taken before saving, so the saved file can be compared with exactly what the dialog
    // collected.
    const QByteArray expected = m_dialog->collected().bytes();
    QVERIFY(m_dialog->save());
    QCOMPARE(readFile(m_backend->store() + QStringLiteral("/SETTINGS/M255-1.SET")), expected);
    // The last command the simulated watch logged must be the one that ends the save.
    QCOMPARE(m_backend->watch().log().last(), QStringLiteral("30 55"));
}

void TestWatchDialog::setsTheClock()
{
    // Filled by the handler, which runs while the clock dialog is open.
    QString format;
    m_driver->otherDialog = [&](QWidget *dialog) {
        auto *edit = dialog->findChild<QDateTimeEdit *>(QStringLiteral("dteDateTime"));
        if (!edit)
            return false;
        format = edit->displayFormat();
        edit->setDateTime(QDateTime(QDate(2013, 5, 6), QTime(7, 8)));
        // Called through the meta-object, so the dialog's accept slot runs however the type
        // declares it.
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    };
    control<QPushButton>(QStringLiteral("btnTimeSet"))->click();
    QCOMPARE(format, QStringLiteral("dd.MM.yyyy hh:mm"));
    // The watch's clock takes exactly the time entered in the dialog.
    QCOMPARE(m_backend->watch().clock(), QDateTime(QDate(2013, 5, 6), QTime(7, 8)));
}

QTEST_MAIN(TestWatchDialog)
#include "tst_watchdialog.moc"
