// Tests the watch's records over bytes: the settings record and its units, the older layout's
// conversion, firmware files and the firmware entry of a version document.
#include "FirmwareAvailability.h"
#include "FirmwarePackage.h"
#include "SettingsRecord.h"
#include "SettingsUnits.h"

#include <QDomDocument>
#include <QtEndian>
#include <QtTest>

namespace {
// Returns size bytes of 0x11 with the 2-character signature in the first two bytes.
QByteArray record(const char *signature, int size)
{
    QByteArray bytes(size, '\x11');
    bytes.replace(0, 2, signature, 2);
    return bytes;
}

// Unlike the link test's builder, each declared length and its real image size are separate
// arguments, so a file can claim more or fewer bytes than it holds.
QByteArray firmware(const QByteArray &head, quint16 type1, quint32 length1, int image1,
                    quint16 type2, quint32 length2, int image2)
{
    QByteArray file = head;
    char field[4];
    qToBigEndian(type1, field);
    file.append(field, 2);
    qToBigEndian(length1, field);
    file.append(field, 4);
    file.append(QByteArray(image1, 'A'));
    qToBigEndian(type2, field);
    file.append(field, 2);
    qToBigEndian(length2, field);
    file.append(field, 4);
    file.append(QByteArray(image2, 'B'));
    return file;
}
} // namespace

class TestWatchRecords : public QObject
{
    Q_OBJECT

private slots:
    void convertsUnits_data();
    void convertsUnits();
    void showsPaces_data();
    void showsPaces();
    void loadsSettingsFiles_data();
    void loadsSettingsFiles();
    void convertsTheOlderLayout();
    void readsFirmwareFiles_data();
    void readsFirmwareFiles();
    void findsPublishedFirmware_data();
    void findsPublishedFirmware();
};

void TestWatchRecords::convertsUnits_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<double>("shown");
    // For distance, stored 160934 shows as 1.60934 in metric (divide by 100000). 4023360 shows as
    // exactly 25.0 miles, that is 40.2336 divided by 1.609344.
    QTest::newRow("km") << int(Quantity::Distance) << true << qint64(160934) << 1.60934;
    QTest::newRow("miles") << int(Quantity::Distance) << false << qint64(160934) << 0.99999;
    QTest::newRow("miles far") << int(Quantity::Distance) << false << qint64(4023360) << 25.0;
    // For pace, 335545 shows as 335.545 per km (divide by 1000), and 335.545 × 1.609344 ≈ 540.0073
    // per mile.
    QTest::newRow("s per km") << int(Quantity::Pace) << true << qint64(335545) << 335.545;
    QTest::newRow("s per mile") << int(Quantity::Pace) << false << qint64(335545) << 540.0073;
    // For speed, 3352 × 0.0036 = 12.0672. Weight divides by 10 (700 gives 70.0) and height is
    // shown as is in metric, while 178 ÷ 2.54 ≈ 70.0787.
    QTest::newRow("km/h") << int(Quantity::Speed) << true << qint64(3352) << 12.0672;
    QTest::newRow("mph") << int(Quantity::Speed) << false << qint64(4470) << 9.9991;
    QTest::newRow("kg") << int(Quantity::Weight) << true << qint64(700) << 70.0;
    QTest::newRow("lb") << int(Quantity::Weight) << false << qint64(700) << 154.3236;
    QTest::newRow("cm") << int(Quantity::Height) << true << qint64(178) << 178.0;
    QTest::newRow("in") << int(Quantity::Height) << false << qint64(178) << 70.0787;
}

void TestWatchRecords::convertsUnits()
{
    QFETCH(int, quantity);
    QFETCH(bool, metric);
    QFETCH(qint64, stored);
    QFETCH(double, shown);
    const auto kind = Quantity(quantity);
    const double value = SettingsUnits::shown(kind, metric, stored);
    // The shown value only has to be within 0.0001, but converting it back must give the exact
    // stored integer.
    QVERIFY2(qAbs(value - shown) < 0.0001, qPrintable(QString::number(value, 'f', 6)));
    // What is shown comes back as the same stored value, far values included.
    QCOMPARE(SettingsUnits::stored(kind, metric, value), stored);
}

void TestWatchRecords::showsPaces_data()
{
    QTest::addColumn<bool>("metric");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    // 335.545 s is 5 min 35.545 s, which rounds to 36. 540.0073 s per mile is 9:00, and 260.979 s
    // rounds to 4:21.
    QTest::newRow("per km, rounded") << true << qint64(335545) << 5 << 36;
    QTest::newRow("per mile") << false << qint64(335545) << 9 << 0;
    QTest::newRow("per km, fast") << true << qint64(260979) << 4 << 21;
}

void TestWatchRecords::showsPaces()
{
    QFETCH(bool, metric);
    QFETCH(qint64, stored);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    // Both outputs start at -1, so a call that leaves either one unwritten fails the comparison.
    int shownMinutes = -1;
    int shownSeconds = -1;
    SettingsUnits::paceMinutesSeconds(metric, stored, &shownMinutes, &shownSeconds);
    QCOMPARE(shownMinutes, minutes);
    QCOMPARE(shownSeconds, seconds);
}

void TestWatchRecords::loadsSettingsFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    // A full 1502-byte "CC" record loads, and 1202 bytes load as incomplete, but 1201 is refused.
    // A 1202-byte "BC" record is fully loaded, while a wrong signature or an empty file is
    // refused.
    QTest::newRow("whole CC") << record("CC", 1502) << int(SettingsRecord::Load::Loaded);
    QTest::newRow("1202 bytes CC") << record("CC", 1202) << int(SettingsRecord::Load::Incomplete);
    QTest::newRow("1201 bytes CC") << record("CC", 1201) << int(SettingsRecord::Load::Refused);
    QTest::newRow("BC") << record("BC", 1202) << int(SettingsRecord::Load::Loaded);
    QTest::newRow("no signature") << record("XC", 1502) << int(SettingsRecord::Load::Refused);
    QTest::newRow("empty") << QByteArray() << int(SettingsRecord::Load::Refused);
}

void TestWatchRecords::loadsSettingsFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    SettingsRecord settings;
    const QByteArray before = settings.bytes();
    QCOMPARE(int(settings.load(file)), result);
    // The record keeps its fixed size whatever is loaded. A refused load leaves the earlier bytes
    // as they were.
    QCOMPARE(settings.bytes().size(), SettingsRecord::Size);
    if (result == int(SettingsRecord::Load::Refused)) {
        QCOMPARE(settings.bytes(), before);
    } else if (result == int(SettingsRecord::Load::Incomplete)) {
        // The missing end reads as zero.
        QCOMPARE(settings.bytes().left(file.size()), file);
        QCOMPARE(settings.bytes().mid(file.size()), QByteArray(1502 - file.size(), '\0'));
    }
}

void TestWatchRecords::convertsTheOlderLayout()
{
    QByteArray older(1202, '\0');
    older.replace(0, 2, "BC", 2);
    // Every byte gets offset % 7, so bytes that are wrongly copied show up as non-zero in the
    // ranges checked to be zero below.
    for (int offset = 2; offset < 1202; ++offset)
        older[offset] = char(offset % 7);
    // Offsets are kept up to 36. 202 moves to 252, 404 to 504, 410 to 514 and 1002 to 1252.
    older[6] = 2;                   // a display line below "Total Time" keeps its code
    older[7] = 3;                   // one from "Total Time" on moves up by two
    older[36] = 1;                  // line counts are copied unchanged
    older[202] = char(0x04 | 0x01); // stop/resume: only bit 2 of the two set
    older[404] = 2;                 // first timer: distance
    char time[4];
    qToLittleEndian<quint32>(123456, time);
    older.replace(410, 4, time, 4);
    older[1002] = char(0x85);

    const QByteArray converted = SettingsRecord::convertOlder(older);
    QCOMPARE(converted.size(), 1502);
    QCOMPARE(converted.left(2), QByteArray("CC"));
    QCOMPARE(int(converted[6]), 2);
    QCOMPARE(int(converted[7]), 5);
    QCOMPARE(int(converted[36]), 1);
    // Input 0x05 keeps only 0x01 in the low two bits and clears 0x0C. The last check shows that
    // input 0x0C keeps 0x0C.
    QCOMPARE(int(quint8(converted[252])) & 0x0C, 0);
    QCOMPARE(int(quint8(converted[252])) & 0x03, 0x01);
    QCOMPARE(int(converted[504]), 2);
    QCOMPARE(qFromLittleEndian<quint32>(converted.constData() + 514), 123456u);
    QCOMPARE(int(quint8(converted[1252])), 0x85);
    // The warm-up (6) and cool-down (7) get the watch's defaults.
    for (const int timer : {6, 7}) {
        QCOMPARE(int(converted[504 + timer]), 0);
        QCOMPARE(qFromLittleEndian<quint32>(converted.constData() + 514 + 4 * timer), 300000u);
        QCOMPARE(qFromLittleEndian<quint32>(converted.constData() + 546 + 4 * timer), 160934u);
        QCOMPARE(int(quint8(converted[581 + timer])), 120);
        QCOMPARE(qFromLittleEndian<quint16>(converted.constData() + 630 + 2 * timer),
                 quint16(3799));
        QCOMPARE(qFromLittleEndian<quint32>(converted.constData() + 646 + 4 * timer), 335545u);
        QCOMPARE(int(quint8(converted[726 + timer])), 0x40);
    }
    // Bytes that no step names are zero.
    QCOMPARE(converted.mid(62, 190), QByteArray(190, '\0'));
    QCOMPARE(converted.mid(1271), QByteArray(1502 - 1271, '\0'));

    older[202] = char(0x0C);
    QCOMPARE(int(quint8(SettingsRecord::convertOlder(older)[252])) & 0x0C, 0x0C);
}

void TestWatchRecords::readsFirmwareFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("version");
    // Version 26 is the lowest accepted; 25 is refused but still reported. A wrong model or a
    // non-digit version reports 0.
    QTest::newRow("version 26") << firmware("255x26", 0x0000, 10, 10, 0x0100, 20, 20) << true << 26;
    QTest::newRow("version 25") << firmware("255x25", 0x0000, 10, 10, 0x0100, 20, 20) << false
                                << 25;
    QTest::newRow("not 255") << firmware("254x30", 0x0000, 10, 10, 0x0100, 20, 20) << false << 0;
    QTest::newRow("no digits") << firmware("255xA6", 0x0000, 10, 10, 0x0100, 20, 20) << false << 0;
    // Sections may come in either order, but they must have distinct known types. The declared
    // lengths must match the bytes exactly, neither fewer nor more, and none may be zero or huge.
    QTest::newRow("types swapped") << firmware("255x30", 0x0100, 3, 3, 0x0000, 4, 4) << true << 30;
    QTest::newRow("equal types") << firmware("255x30", 0x0000, 10, 10, 0x0000, 20, 20) << false
                                 << 30;
    QTest::newRow("unknown type") << firmware("255x30", 0x0200, 10, 10, 0x0000, 20, 20) << false
                                  << 30;
    QTest::newRow("cut short") << firmware("255x30", 0x0000, 10, 10, 0x0100, 20, 19) << false << 30;
    QTest::newRow("trailing bytes")
        << firmware("255x30", 0x0000, 10, 10, 0x0100, 20, 21) << false << 30;
    QTest::newRow("zero length") << firmware("255x30", 0x0000, 0, 0, 0x0100, 20, 20) << false << 30;
    QTest::newRow("huge length") << firmware("255x30", 0x0000, 0xFFFFFFF0u, 10, 0x0100, 20, 20)
                                 << false << 30;
    // "255x30" alone still reports version 30, while "255" is too short to report one.
    QTest::newRow("header only") << QByteArray("255x30") << false << 30;
    QTest::newRow("too short") << QByteArray("255") << false << 0;
}

void TestWatchRecords::readsFirmwareFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, accepted);
    QFETCH(int, version);
    FirmwarePackage package;
    QCOMPARE(package.read(file), accepted);
    QCOMPARE(package.version(), version);
    if (!accepted)
        return;
    // 18 is the 6-byte header plus two 6-byte section heads. For version 26 with 10 and 20 bytes
    // that gives 10 + 20 + 18 = 48.
    QCOMPARE(package.section(0).image.size() + package.section(1).image.size() + 18, file.size());
    QVERIFY(package.section(0).fileName() != package.section(1).fileName());
    // Type 0 is named M255F000.bin and the other type M255C000.bin, whatever the order in the
    // file.
    QCOMPARE(package.section(0).fileName(), package.section(0).type == 0
                                                ? QStringLiteral("M255F000.bin")
                                                : QStringLiteral("M255C000.bin"));
}

void TestWatchRecords::findsPublishedFirmware_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("watch");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("newer");
    const QString offer = QStringLiteral(
        "<Versions><Product name=\"Logbridge\" major=\"9\" minor=\"0\" build=\"0\" url=\"x\"/>"
        "<Product name=\"Logbridge3_TIMEX_255_Firmware_MR2\" major=\"1\" minor=\"0\" build=\"%1\" "
        "url=\"https://example.org/fw\"/></Versions>");
    // Only build 27 is newer than watch firmware 26. Build 26 is not newer than 26 or 30, but it
    // is still found.
    QTest::newRow("1.0.27 for 26") << offer.arg(27) << 26 << true << true;
    QTest::newRow("1.0.26 for 26") << offer.arg(26) << 26 << true << false;
    QTest::newRow("1.0.26 for 30") << offer.arg(26) << 30 << true << false;
    QTest::newRow("no product") << QStringLiteral(
                                       "<Versions><Product name=\"Logbridge\"/></Versions>")
                                << 26 << false << false;
    QTest::newRow("not XML") << QStringLiteral("<<<") << 26 << false << false;
}

void TestWatchRecords::findsPublishedFirmware()
{
    QFETCH(QString, document);
    QFETCH(int, watch);
    QFETCH(bool, found);
    QFETCH(bool, newer);
    QDomDocument dom;
    // The parse result is not checked. The "not XML" row depends on offer finding no product in
    // the document that a failed parse leaves behind.
    dom.setContent(document);
    const std::optional<FirmwareOffer> offer = FirmwareAvailability::offer(dom);
    QCOMPARE(offer.has_value(), found);
    if (offer) {
        QCOMPARE(offer->isNewerThanWatch(watch), newer);
        // The URL comes from the firmware product entry, not from the first Product element.
        QCOMPARE(offer->url, QStringLiteral("https://example.org/fw"));
    }
}

QTEST_GUILESS_MAIN(TestWatchRecords)
#include "tst_watchrecords.moc"
