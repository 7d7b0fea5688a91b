// Tests the FIT decoder on files built in the test and on real files read in place: headers and
// checksums, record headers, base types, developer fields, chained, cut and damaged files.
#include "CFitParser.h"
#include "CSdxWorkout.h"
#include "FitActivity.h"
#include "FitBaseType.h"
#include "FitCrc.h"
#include "FitFileBuilder.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {
using Field = FitFileBuilder::Field;
using Bytes = QByteArray;

constexpr quint16 RecordMessage = 20;
constexpr quint16 EventMessage = 21;
constexpr quint16 FieldDescriptionMessage = 206;
constexpr quint8 TimestampField = 253;
constexpr quint8 HeartRateField = 3;
constexpr quint8 SpeedField = 6;
constexpr quint8 LatitudeField = 0;

constexpr quint8 UInt8 = 0x02;
constexpr quint8 UInt16 = 0x84;
constexpr quint8 SInt32 = 0x85;
constexpr quint8 UInt32 = 0x86;
constexpr quint8 String = 0x07;

// A record of timestamp, heart rate, speed (mm/s) and latitude: 11 bytes.
const QVector<Field> RecordFields = {{TimestampField, 4, UInt32},
                                     {HeartRateField, 1, UInt8},
                                     {SpeedField, 2, UInt16},
                                     {LatitudeField, 4, SInt32}};
// Equals 4 + 1 + 2 + 4, the sizes in RecordFields. Each data message adds one header byte, so each
// record takes 12 bytes in the file.
constexpr int RecordPayloadSize = 11;
// Matches the default of FitFileBuilder::file(), so offsets into a built file start after 14
// bytes.
constexpr int HeaderSize = 14;

// Writes the fields in RecordFields order. Only the multi-byte fields follow bigEndian. Latitude
// is cast to quint32 so a negative value keeps its bits.
Bytes recordPayload(quint32 timestamp, quint8 heartRate, quint16 speed, qint32 latitude,
                    bool bigEndian = false)
{
    return FitFileBuilder::u32(timestamp, bigEndian) + FitFileBuilder::u8(heartRate) +
           FitFileBuilder::u16(speed, bigEndian) +
           FitFileBuilder::u32(quint32(latitude), bigEndian);
}

// A file of count records, a second apart from timestamp 1000.
FitFileBuilder records(int count)
{
    FitFileBuilder builder;
    // One definition of local type 0 serves every data message that follows.
    builder.define(0, RecordMessage, RecordFields);
    for (int i = 0; i < count; ++i)
        builder.data(0, recordPayload(1000 + i, 100 + i, 2500, 1 << 29));
    return builder;
}

struct Decoded
{
    bool ok = false;
    QString error;
    FitActivity activity;
};

Decoded decode(const Bytes &bytes)
{
    Decoded decoded;
    // The error text is passed in, but the headers test reads it only when the parser returns
    // false.
    decoded.ok = CFitParser::DecodeFitMessages(bytes, decoded.activity, &decoded.error);
    return decoded;
}

double valueOf(const FitMessage &message, FitField::Slot slot)
{
    // A missing field becomes NaN, which never equals the finite value a test expects, so an
    // absent field fails the comparison.
    return message.value(slot).value_or(std::nan(""));
}

QString fixture(const QString &name)
{
    return QStringLiteral(LOGBRIDGE_FIT_FIXTURES "/") + name;
}

Bytes readFixture(const QString &name)
{
    QFile file(fixture(name));
    // On failure it only warns. readAll() on the unopened file then gives an empty array, which
    // every caller checks with isEmpty().
    if (!file.open(QIODevice::ReadOnly))
        qWarning() << "cannot read" << file.fileName();
    return file.readAll();
}
} // namespace

class TestFitDecoder : public QObject
{
    Q_OBJECT

private slots:
    void checksumMatchesTheFormatsDescription();
    void headers_data();
    void headers();
    void baseTypes_data();
    void baseTypes();
    void strings_data();
    void strings();
    void bigEndianDefinitions();
    void arraysAndOddSizes();
    void compressedTimestamps_data();
    void compressedTimestamps();
    void redefinedLocalTypes();
    void developerFields();
    void chainedFiles();
    void undefinedLocalTypeEndsOnlyItsFile();
    void unknownArchitectureEndsTheFile();
    void cutFilesKeepCompleteMessages();
    void damagedFixturesNeverReadOutside_data();
    void damagedFixturesNeverReadOutside();
    void fixtureRecordsMatchTheirTables_data();
    void fixtureRecordsMatchTheirTables();
};

void TestFitDecoder::checksumMatchesTheFormatsDescription()
{
    // Every length up to a few slices of the table-driven checksum, against the nibble one.
    Bytes bytes;
    // Compares before appending, so lengths 0 through 69 are covered, including the empty input.
    // The byte values come from i * 37 + 11, truncated to char.
    for (int i = 0; i < 70; ++i) {
        const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
        QCOMPARE(FitCrc::compute(data, bytes.size()), FitFileBuilder::crc(bytes));
        bytes += char(i * 37 + 11);
    }
    const Bytes file = readFixture(QStringLiteral("garmin-fenix-5-run.fit"));
    QVERIFY(!file.isEmpty());
    // A whole file, including its stored checksum, computes to 0. This checks the table-driven
    // code on real data where no expected value is written down.
    QCOMPARE(FitCrc::compute(reinterpret_cast<const uchar *>(file.constData()), file.size()), 0);
}

void TestFitDecoder::headers_data()
{
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("records");

    // A single builder is used for every row, so rows differ only in how file() is called or in
    // the bytes changed afterwards.
    const FitFileBuilder builder = records(2);
    const Bytes good = builder.file();
    QTest::newRow("14-byte header") << good << true << QString() << 2;
    QTest::newRow("14-byte header, checksum not set")
        << builder.file(14, false) << true << QString() << 2;
    QTest::newRow("12-byte header") << builder.file(12) << true << QString() << 2;

    // The file checksum covers the header, so it is made right again.
    Bytes badHeaderCrc = good.chopped(2);
    // Byte 12 is the low byte of the header checksum. Flipping it damages only that checksum, and
    // the re-appended file checksum is correct again.
    badHeaderCrc[12] = char(badHeaderCrc[12] ^ 0x55);
    badHeaderCrc += FitFileBuilder::u16(FitFileBuilder::crc(badHeaderCrc));
    QTest::newRow("wrong header checksum")
        << badHeaderCrc << true << "the header checksum of file 1 is wrong" << 2;
    Bytes badFileCrc = good;
    // The last byte is the high byte of the little-endian file checksum.
    badFileCrc[badFileCrc.size() - 1] = char(badFileCrc.back() ^ 0x01);
    QTest::newRow("wrong file checksum")
        << badFileCrc << true << "the checksum of file 1 is wrong" << 2;
    Bytes badData = good;
    // The definition takes records bytes 0 to 17 and the first data header is at 18. Offset 20 is
    // therefore the second byte of the first timestamp: the message still decodes, and only the
    // file checksum fails.
    badData[HeaderSize + 20] = char(badData[HeaderSize + 20] ^ 0x01);
    QTest::newRow("changed data byte") << badData << true << "the checksum of file 1 is wrong" << 2;
    // The size field still says 42 and all 42 record bytes are there. Only the two trailing
    // checksum bytes are gone, so both records decode and a warning is expected.
    QTest::newRow("no file checksum") << good.chopped(2) << true << "file 1 has no checksum" << 2;

    Bytes noSignature = good;
    // Bytes 8 to 11 hold the signature.
    noSignature.replace(8, 4, "FIT.");
    QTest::newRow("no signature") << noSignature << false << "no \".FIT\" signature" << 0;
    Bytes size13 = good;
    // Byte 0 is the header size the decoder reads before anything else.
    size13[0] = 13;
    QTest::newRow("header size 13")
        << size13 << false << "FIT header size 13 is neither 12 nor 14" << 0;
    Bytes size16 = good;
    size16[0] = 16;
    QTest::newRow("header size 16")
        << size16 << false << "FIT header size 16 is neither 12 nor 14" << 0;
    // 11 bytes is below even the 12-byte header, so the size byte is never trusted.
    QTest::newRow("eleven bytes") << good.left(11) << false
                                  << "too short for a FIT file header (11 bytes)" << 0;
    // The size byte says 14 but only 13 bytes are there, which is a different error from the
    // 11-byte case.
    QTest::newRow("cut 14-byte header")
        << good.left(13) << false << "the FIT header is cut short" << 0;
    QTest::newRow("empty") << Bytes() << false << "too short for a FIT file header (0 bytes)" << 0;
    // The first character '<' is 60, so text is rejected by the header-size check.
    QTest::newRow("text") << Bytes("<?xml version=\"1.0\"?><sdx></sdx>") << false
                          << "FIT header size 60 is neither 12 nor 14" << 0;
}

void TestFitDecoder::headers()
{
    QFETCH(Bytes, bytes);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    QFETCH(int, records);

    const Decoded decoded = decode(bytes);
    QCOMPARE(decoded.ok, accepted);
    QCOMPARE(int(decoded.activity.records.size()), records);
    // A rejected input must give the exact error. An accepted one must give either no warnings or
    // exactly the single expected warning, and in every case the record count must match.
    if (!accepted)
        QCOMPARE(decoded.error, message);
    else if (message.isEmpty())
        QVERIFY2(decoded.activity.warnings.isEmpty(),
                 qPrintable(decoded.activity.warnings.join(QLatin1Char('\n'))));
    else
        QCOMPARE(decoded.activity.warnings, QStringList{message});
}

void TestFitDecoder::baseTypes_data()
{
    QTest::addColumn<int>("baseTypeByte");
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    const auto row = [](const char *name, int type, const char *hex, bool valid, double value) {
        // Bytes::fromHex skips the spaces, so the hex strings can be written byte by byte.
        QTest::newRow(name) << type << Bytes::fromHex(hex) << valid << value;
    };
    // Bytes are little-endian; the invalid markers are the profile's.
    row("enum", 0x00, "05", true, 5);
    row("enum invalid", 0x00, "ff", false, 0);
    row("sint8", 0x01, "80", true, -128);
    row("sint8 invalid", 0x01, "7f", false, 0);
    row("uint8", 0x02, "fe", true, 254);
    row("uint8 invalid", 0x02, "ff", false, 0);
    row("sint16", 0x83, "00 80", true, -32768);
    row("sint16 invalid", 0x83, "ff 7f", false, 0);
    row("uint16", 0x84, "34 12", true, 0x1234);
    row("uint16 invalid", 0x84, "ff ff", false, 0);
    row("sint32", 0x85, "fe ff ff ff", true, -2);
    row("sint32 invalid", 0x85, "ff ff ff 7f", false, 0);
    row("uint32", 0x86, "fe ff ff ff", true, 4294967294.0);
    row("uint32 invalid", 0x86, "ff ff ff ff", false, 0);
    row("float32", 0x88, "00 00 c0 3f", true, 1.5);
    row("float32 invalid", 0x88, "ff ff ff ff", false, 0);
    // 00 00 80 7f is IEEE positive infinity. It is not the all-ones marker, yet it is still
    // expected to read as invalid.
    row("float32 infinite", 0x88, "00 00 80 7f", false, 0);
    row("float64", 0x89, "00 00 00 00 00 00 04 c0", true, -2.5);
    row("float64 invalid", 0x89, "ff ff ff ff ff ff ff ff", false, 0);
    row("uint8z", 0x0a, "ff", true, 255);
    row("uint8z invalid", 0x0a, "00", false, 0);
    row("uint16z", 0x8b, "ff ff", true, 65535);
    row("uint16z invalid", 0x8b, "00 00", false, 0);
    row("uint32z", 0x8c, "ff ff ff ff", true, 4294967295.0);
    row("uint32z invalid", 0x8c, "00 00 00 00", false, 0);
    row("byte", 0x0d, "00", true, 0);
    row("byte invalid", 0x0d, "ff", false, 0);
    // -2^63 is exactly representable as a double, so the comparison is exact.
    row("sint64", 0x8e, "00 00 00 00 00 00 00 80", true, -9223372036854775808.0);
    row("sint64 invalid", 0x8e, "ff ff ff ff ff ff ff 7f", false, 0);
    // Only the fifth byte is set, which makes 2^32. This checks that the upper half is placed
    // above the lower half.
    row("uint64", 0x8f, "00 00 00 00 01 00 00 00", true, 4294967296.0);
    row("uint64 invalid", 0x8f, "ff ff ff ff ff ff ff ff", false, 0);
    row("uint64z", 0x90, "01 00 00 00 00 00 00 00", true, 1);
    row("uint64z invalid", 0x90, "00 00 00 00 00 00 00 00", false, 0);
    // A known base type that is not a number: read() gives no value, while size() still equals the
    // byte count.
    row("string has no number", 0x07, "41", false, 0);
    row("unknown base type", 0x11, "01", false, 0);
}

void TestFitDecoder::baseTypes()
{
    QFETCH(int, baseTypeByte);
    QFETCH(Bytes, bytes);
    QFETCH(bool, valid);
    QFETCH(double, value);

    // numberOf gives a negative number for an unknown byte. size() must then be 0; for known types
    // it must equal the width of the test bytes.
    const int number = FitBaseType::numberOf(quint8(baseTypeByte));
    const bool known = number >= 0;
    QCOMPARE(FitBaseType::size(number), known ? int(bytes.size()) : 0);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const std::optional<double> little = FitBaseType::read(number, data, false);
    QCOMPARE(little.has_value(), valid);
    if (valid)
        QCOMPARE(*little, value);

    // The same value stored big-endian reads the same.
    Bytes reversed = bytes;
    // Reversing turns the little-endian bytes into the big-endian form of the same value. For
    // one-byte types nothing changes.
    std::reverse(reversed.begin(), reversed.end());
    const std::optional<double> big =
        FitBaseType::read(number, reinterpret_cast<const uchar *>(reversed.constData()), true);
    QCOMPARE(big.has_value(), valid);
    if (valid)
        QCOMPARE(*big, value);
}

void TestFitDecoder::strings_data()
{
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<QString>("text");

    // The explicit length keeps the embedded NULs; without it, construction would stop at the
    // first one. Reading ends at the first NUL.
    QTest::newRow("terminated") << Bytes("run\0\0\0", 6) << QStringLiteral("run");
    // With no NUL, all five bytes are text.
    QTest::newRow("unterminated") << Bytes("power") << QStringLiteral("power");
    QTest::newRow("empty") << Bytes(4, '\0') << QString();
    // c3 b6 is the UTF-8 form of ö, so bytes are decoded as UTF-8, not Latin-1.
    QTest::newRow("utf-8") << Bytes("H\xc3\xb6he\0", 6) << QStringLiteral("H\u00f6he");
}

void TestFitDecoder::strings()
{
    QFETCH(Bytes, bytes);
    QFETCH(QString, text);
    QCOMPARE(FitBaseType::readString(reinterpret_cast<const uchar *>(bytes.constData()),
                                     int(bytes.size())),
             text);
}

void TestFitDecoder::bigEndianDefinitions()
{
    FitFileBuilder builder;
    // Byte order belongs to each definition. Local type 0 is big-endian, local type 1
    // little-endian, and both messages must give speed 3.25 from 3250.
    builder.define(0, RecordMessage, RecordFields, true)
        .data(0, recordPayload(1000, 150, 3250, -(1 << 30), true))
        .define(1, RecordMessage, RecordFields)
        .data(1, recordPayload(1001, 151, 3250, -(1 << 30)));
    const Decoded decoded = decode(builder.file());
    QVERIFY(decoded.ok);
    QCOMPARE(int(decoded.activity.records.size()), 2);
    const FitMessage &big = decoded.activity.records.at(0);
    QCOMPARE(valueOf(big, FitField::Timestamp), 1000.0);
    QCOMPARE(valueOf(big, FitField::HeartRate), 150.0);
    QCOMPARE(valueOf(big, FitField::Speed), 3.25);
    QCOMPARE(valueOf(big, FitField::PositionLat), double(-(1 << 30)));
    QCOMPARE(valueOf(decoded.activity.records.at(1), FitField::Speed), 3.25);
}

void TestFitDecoder::arraysAndOddSizes()
{
    // Heart rate as an array of two takes its first element; speed in three bytes fits no
    // uint16 and is skipped; the fields after both still land right.
    FitFileBuilder builder;
    // The payload is 4 + 2 + 3 + 4 = 13 bytes, as the definition says. 8c 8d is the heart-rate
    // array, 140 and 141, and 10 27 00 is the odd-sized speed.
    builder
        .define(0, RecordMessage,
                {{TimestampField, 4, UInt32},
                 {HeartRateField, 2, UInt8},
                 {SpeedField, 3, UInt16},
                 {LatitudeField, 4, SInt32}})
        .data(0, FitFileBuilder::u32(2000) + Bytes::fromHex("8c 8d 10 27 00") +
                     FitFileBuilder::u32(12345));
    const Decoded decoded = decode(builder.file());
    QCOMPARE(int(decoded.activity.records.size()), 1);
    const FitMessage &record = decoded.activity.records.front();
    QCOMPARE(valueOf(record, FitField::HeartRate), 140.0);
    QVERIFY(!record.has(FitField::Speed));
    QCOMPARE(valueOf(record, FitField::PositionLat), 12345.0);
}

void TestFitDecoder::compressedTimestamps_data()
{
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<double>>("timestamps");

    // The full timestamp 1000 has 8 in its low five bits.
    QTest::newRow("forward") << QList<int>{9, 20, 31} << QList<double>{1001, 1012, 1023};
    QTest::newRow("same second") << QList<int>{8, 8} << QList<double>{1000, 1000};
    // 30 gives 1022. Then 2 < 30 gives 1022 + (2 - 30 + 32) = 1026, and 1 < 2 gives 1026 + 31 =
    // 1057.
    QTest::newRow("roll-over") << QList<int>{30, 2, 1} << QList<double>{1022, 1026, 1057};
    // 7 < 8 wraps at once: 1000 + (7 - 8 + 32) = 1031.
    QTest::newRow("roll-over at once") << QList<int>{7} << QList<double>{1031};
    QTest::newRow("zero after 31") << QList<int>{31, 0} << QList<double>{1023, 1024};
}

void TestFitDecoder::compressedTimestamps()
{
    QFETCH(QList<int>, offsets);
    QFETCH(QList<double>, timestamps);

    // Local type 1 has no timestamp field; local type 0 gives the full one.
    FitFileBuilder builder;
    // The first compressed record comes before the full timestamp. The event message supplies 1000
    // and is not counted as a record, hence offsets.size() + 1 records.
    builder.define(0, EventMessage, {{TimestampField, 4, UInt32}})
        .define(1, RecordMessage, {{HeartRateField, 1, UInt8}})
        .compressed(1, 5, FitFileBuilder::u8(90))
        .data(0, FitFileBuilder::u32(1000));
    for (int i = 0; i < offsets.size(); ++i)
        builder.compressed(1, offsets.at(i), FitFileBuilder::u8(quint8(100 + i)));
    const Decoded decoded = decode(builder.file());
    QVERIFY(decoded.ok);
    const auto &records = decoded.activity.records;
    QCOMPARE(int(records.size()), offsets.size() + 1);
    // Before any full timestamp an offset means nothing.
    QVERIFY(!records.front().has(FitField::Timestamp));
    for (int i = 0; i < offsets.size(); ++i) {
        QCOMPARE(valueOf(records.at(size_t(i) + 1), FitField::Timestamp), timestamps.at(i));
        QCOMPARE(valueOf(records.at(size_t(i) + 1), FitField::HeartRate), 100.0 + i);
    }
}

void TestFitDecoder::redefinedLocalTypes()
{
    FitFileBuilder builder;
    // Local type 0 is redefined three times, and each data message must be read with the latest
    // definition. The event's two enum fields are 00 and 04, and field 1 comes out as EventType 4.
    builder.define(0, RecordMessage, RecordFields)
        .data(0, recordPayload(1000, 120, 1000, 0))
        .define(0, EventMessage, {{TimestampField, 4, UInt32}, {0, 1, 0x00}, {1, 1, 0x00}})
        .data(0, FitFileBuilder::u32(1001) + Bytes::fromHex("00 04"))
        .define(0, RecordMessage, {{HeartRateField, 1, UInt8}})
        .data(0, FitFileBuilder::u8(130));
    const Decoded decoded = decode(builder.file());
    QVERIFY(decoded.activity.warnings.isEmpty());
    // The first and the last messages are records; the middle one is an event.
    QCOMPARE(int(decoded.activity.records.size()), 2);
    QCOMPARE(int(decoded.activity.events.size()), 1);
    QCOMPARE(valueOf(decoded.activity.events.front(), FitField::EventType), 4.0);
    QCOMPARE(valueOf(decoded.activity.records.back(), FitField::HeartRate), 130.0);
}

void TestFitDecoder::developerFields()
{
    // A description names developer field 0 of developer 0; the record carries three bytes of
    // it between its own fields, which still decode right.
    FitFileBuilder builder;
    // The description's payload 00 00 84 fills fields 0, 1 and 2, which come out as developer
    // index 0, field number 0 and base type 0x84. The 8-byte name is padded with NULs.
    builder
        .define(0, FieldDescriptionMessage,
                {{0, 1, UInt8}, {1, 1, UInt8}, {2, 1, UInt8}, {3, 8, String}})
        .data(0, Bytes::fromHex("00 00 84") + Bytes("Power\0\0\0", 8))
        .define(1, RecordMessage, RecordFields, false, {{0, 3, 0}, {1, 2, 0}})
        .data(1, recordPayload(1000, 140, 4000, 77) + Bytes::fromHex("01 02 03 04 05"))
        .data(1, recordPayload(1001, 141, 4001, 78) + Bytes::fromHex("ff ff ff ff ff"));
    const Decoded decoded = decode(builder.file());
    QVERIFY(decoded.activity.warnings.isEmpty());
    QCOMPARE(int(decoded.activity.fieldDescriptions.size()), 1);
    const FitFieldDescription &description = decoded.activity.fieldDescriptions.front();
    QCOMPARE(description.name, QStringLiteral("Power"));
    QCOMPARE(description.baseType, 0x84);
    QCOMPARE(description.developerDataIndex, 0);
    QCOMPARE(description.fieldNumber, 0);
    QCOMPARE(int(decoded.activity.records.size()), 2);
    QCOMPARE(valueOf(decoded.activity.records.at(1), FitField::Timestamp), 1001.0);
    QCOMPARE(valueOf(decoded.activity.records.at(1), FitField::HeartRate), 141.0);
    QCOMPARE(valueOf(decoded.activity.records.at(1), FitField::Speed), 4.001);
}

void TestFitDecoder::chainedFiles()
{
    // Three files of 2, 3 and 1 records; the middle one has a 12-byte header with no header
    // checksum.
    const Bytes input = records(2).file() + records(3).file(12) + records(1).file();
    const Decoded decoded = decode(input);
    QVERIFY(decoded.ok);
    QVERIFY(decoded.activity.warnings.isEmpty());
    QCOMPARE(decoded.activity.files, 3);
    QCOMPARE(int(decoded.activity.records.size()), 6);
    // file() counts from 0, so record 2, the first of the second file, is in file 1, while
    // warnings number files from 1.
    QCOMPARE(decoded.activity.records.at(2).file(), 1);
    QCOMPARE(decoded.activity.records.at(5).file(), 2);

    // Bytes after the last file that are no FIT file end the chain with a warning.
    const Decoded trailing = decode(input + Bytes("junk at the end"));
    QCOMPARE(int(trailing.activity.records.size()), 6);
    QCOMPARE(trailing.activity.warnings.size(), 1);
    QVERIFY(trailing.activity.warnings.front().startsWith(QLatin1String("15 bytes after file 3")));
}

void TestFitDecoder::undefinedLocalTypeEndsOnlyItsFile()
{
    // The second file uses local type 0 without defining it: definitions do not carry over.
    FitFileBuilder second;
    second.data(0, recordPayload(2000, 1, 1, 1));
    FitFileBuilder first = records(2);
    // Local type 3 is never defined. The later type-0 message in the same file is dropped too, so
    // only the first two records of file 1 survive, and the third file still decodes: 2 + 0 + 1 =
    // 3.
    first.data(3, recordPayload(1100, 1, 1, 1)).data(0, recordPayload(1101, 1, 1, 1));
    const Decoded decoded = decode(first.file() + second.file() + records(1).file());
    QVERIFY(decoded.ok);
    QCOMPARE(decoded.activity.files, 3);
    QCOMPARE(int(decoded.activity.records.size()), 3);
    QCOMPARE(decoded.activity.warnings,
             QStringList({QStringLiteral("file 1 uses local message type 3 before defining it"),
                          QStringLiteral("file 2 uses local message type 0 before defining it")}));
}

void TestFitDecoder::unknownArchitectureEndsTheFile()
{
    FitFileBuilder builder = records(1);
    // Laid out as define() writes: 41 is a definition for local type 1, then reserved 00,
    // architecture 02, global 20 little-endian, and one field. The data message after it must not
    // become a record.
    builder.raw(Bytes::fromHex("41 00 02 14 00 01 03 01 02")).data(1, FitFileBuilder::u8(1));
    const Decoded decoded = decode(builder.file());
    QCOMPARE(int(decoded.activity.records.size()), 1);
    QCOMPARE(decoded.activity.warnings,
             QStringList{QStringLiteral("a definition message in file 1 names architecture 2")});
}

void TestFitDecoder::cutFilesKeepCompleteMessages()
{
    const int count = 4;
    const Bytes whole = records(count).file();
    // The definition: its header byte, five fixed bytes and three bytes a field.
    const int firstRecord = HeaderSize + 1 + 5 + 3 * RecordFields.size();
    // whole is 14 + 18 + 48 + 2 = 82 bytes. Lengths stop before 80, so every cut leaves the
    // records incomplete.
    for (int length = HeaderSize; length < whole.size() - 2; ++length) {
        const Decoded decoded = decode(whole.left(length));
        QVERIFY(decoded.ok);
        // For example, length 44 gives (44 - 32) / 12 = 1 and length 43 gives 0. Below 32 the
        // quotient can be -1, so qBound keeps it at 0.
        const int complete = qBound(0, (length - firstRecord) / (1 + RecordPayloadSize), count);
        QVERIFY2(int(decoded.activity.records.size()) == complete,
                 qPrintable(QStringLiteral("%1 bytes: %2 records, %3 expected")
                                .arg(length)
                                .arg(decoded.activity.records.size())
                                .arg(complete)));
        QVERIFY(!decoded.activity.warnings.isEmpty());
        QVERIFY2(decoded.activity.warnings.front().startsWith(QLatin1String("file 1 is cut short")),
                 qPrintable(decoded.activity.warnings.front()));
    }
}

void TestFitDecoder::damagedFixturesNeverReadOutside_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("compressed timestamps") << "compressed-speed-distance.fit";
    QTest::newRow("big-endian") << "0134902991.fit";
    QTest::newRow("short run") << "garmin-fenix-5-run.fit";
    QTest::newRow("developer fields") << "unterminated-strings.fit";
}

void TestFitDecoder::damagedFixturesNeverReadOutside()
{
    QFETCH(QString, file);
    // Random damage to a real file: whatever decodes, nothing is read outside the input (the
    // sanitizer build watches), and no more records come out than the bytes could hold.
    const Bytes original = readFixture(file);
    QVERIFY(!original.isEmpty());
    // A fixed seed makes the damage the same on every run, so a failure can be repeated.
    QRandomGenerator random(20240601);
    // The warnings of damaged files are expected here by the hundred.
    QLoggingCategory::setFilterRules(QStringLiteral("logbridge.framework.fit.warning=false"));
    for (int round = 0; round < 300; ++round) {
        Bytes bytes = original;
        // bounded(8) gives 0 to 7, so each round changes 1 to 8 bytes.
        const int changes = 1 + random.bounded(8);
        for (int i = 0; i < changes; ++i)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        if (round % 3 == 0)
            bytes.truncate(random.bounded(int(bytes.size())));
        FitActivity activity;
        const bool decoded = CFitParser::DecodeFitMessages(bytes, activity);
        // Each record takes at least one byte, so more records than input bytes would mean data
        // read from outside the input.
        QVERIFY(int(activity.records.size()) <= bytes.size());
        // Every record still becomes exactly one sample of some workout.
        std::vector<std::unique_ptr<CSdxWorkout>> workouts;
        // Both entry points must agree on success for the same damaged bytes.
        QCOMPARE(CFitParser::ParseFitActivity(bytes, workouts), decoded);
        int samples = 0;
        for (const auto &workout : workouts)
            samples += workout->SamplesCount();
        QCOMPARE(samples, int(activity.records.size()));
    }
    QLoggingCategory::setFilterRules(QString());
}

void TestFitDecoder::fixtureRecordsMatchTheirTables_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::newRow("compressed speed and distance") << "compressed-speed-distance.fit"
                                                   << "compressed-speed-distance-records.csv";
    QTest::newRow("short run") << "garmin-fenix-5-run.fit"
                               << "garmin-fenix-5-run-records.csv";
}

void TestFitDecoder::fixtureRecordsMatchTheirTables()
{
    QFETCH(QString, file);
    QFETCH(QString, table);

    const Decoded decoded = decode(readFixture(file));
    QVERIFY(decoded.ok);
    QVERIFY(decoded.activity.warnings.isEmpty());
    // The table leaves out records that carry no measurement at all.
    std::vector<const FitMessage *> records;
    for (const FitMessage &record : decoded.activity.records) {
        // Only records with a heart rate are kept, so the index in this vector matches the row
        // number in the table.
        if (record.has(FitField::HeartRate))
            records.push_back(&record);
    }

    QFile csv(fixture(table));
    QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    // The first line names the columns. Both naming schemes below map onto the same slots, and
    // columns with no slot are skipped.
    const QStringList columns = QString::fromUtf8(csv.readLine()).trimmed().split(QLatin1Char(','));
    const QHash<QString, FitField::Slot> columnSlots = {
        {QStringLiteral("Heart Rate [bpm]"), FitField::HeartRate},
        {QStringLiteral("Speed [m/s]"), FitField::Speed},
        {QStringLiteral("Distance [m]"), FitField::Distance},
        {QStringLiteral("Cadence [rpm]"), FitField::Cadence},
        {QStringLiteral("heart_rate"), FitField::HeartRate},
        {QStringLiteral("cadence"), FitField::Cadence},
        {QStringLiteral("speed"), FitField::Speed},
        {QStringLiteral("distance"), FitField::Distance},
        {QStringLiteral("position_lat"), FitField::PositionLat},
        {QStringLiteral("position_long"), FitField::PositionLong},
        {QStringLiteral("altitude"), FitField::Altitude},
        {QStringLiteral("temperature"), FitField::Temperature},
        {QStringLiteral("Timestamp"), FitField::Timestamp}};
    size_t row = 0;
    while (!csv.atEnd()) {
        const QStringList cells =
            QString::fromUtf8(csv.readLine()).trimmed().split(QLatin1Char(','));
        // A table row with no record left fails here instead of reading past the vector.
        QVERIFY(row < records.size());
        for (int column = 0; column < columns.size(); ++column) {
            const auto slot = columnSlots.constFind(columns.at(column).trimmed());
            if (slot == columnSlots.constEnd())
                continue;
            const std::optional<double> value = records.at(row)->value(*slot);
            // The literal null demands that the record has no value in that slot.
            if (cells.at(column) == QLatin1String("null")) {
                QVERIFY(!value);
                continue;
            }
            QVERIFY2(value,
                     qPrintable(QStringLiteral("row %1 %2").arg(row).arg(columns.at(column))));
            // An absolute tolerance of 1e-9 allows for scaled values whose decimal form in the
            // table is rounded.
            QVERIFY2(std::abs(*value - cells.at(column).toDouble()) < 1e-9,
                     qPrintable(QStringLiteral("row %1 %2: %3 != %4")
                                    .arg(row)
                                    .arg(columns.at(column))
                                    .arg(*value, 0, 'g', 17)
                                    .arg(cells.at(column))));
        }
        ++row;
    }
    // Records left over after the last row fail as well, so the counts must match exactly.
    QCOMPARE(row, records.size());
}

QTEST_GUILESS_MAIN(TestFitDecoder)
#include "tst_fitdecoder.moc"
