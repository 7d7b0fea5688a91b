// SDX files: writing and reading back, the committed fixture, and refusal of bad input.
#include "CSdxWorkout.h"
#include "ScriptedDevice.h"
#include "SdxParser.h"
#include "SdxTestData.h"
#include "SdxWriter.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

namespace {

// Returns whatever reached the in-memory buffer even when the write fails; a failure only prints a
// warning, so tests that compare bytes see it as a mismatch, not as an abort. The default creator
// is used everywhere except where the bytes must equal the fixture.
QByteArray writeSdx(const QList<const CSdxWorkout *> &workouts,
                    const QString &creator = QStringLiteral("Logbridge test"))
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SdxWriter writer;
    if (!writer.write(&buffer, workouts, creator))
        qWarning("SDX write failed: %s", qPrintable(writer.errorString()));
    return buffer.data();
}

// Parses the bytes; the parser owns the workouts.
bool parseSdx(const QByteArray &bytes, SdxParser &parser, QBuffer &buffer)
{
    // The caller has already built the parser on this same buffer, so the bytes go in and the
    // buffer opens only here, just before parse reads it; the buffer must outlive the parser's use
    // of it.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return parser.parse();
}

// Left without a closing root tag so inHead can append the faulty part and then </sdx>; the one
// workout with only a duration comes before every appended part.
const char *const ValidHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sdx version=\"1.0\">"
                              "<workout duration=\"1\"/>";

} // namespace

// Qt Test runs each private slot as one test function, and refusesBadInput once per row that
// refusesBadInput_data adds.
class TestSdxFormat : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsEveryField();
    void textsLoseOnlyWhatXmlCannotCarry();
    void fixtureStillReads();
    void writerOutputMatchesFixture();
    void forwardCompatibleContentIsSkipped();
    void refusesBadInput_data();
    void refusesBadInput();
    void writeFailures();
};

void TestSdxFormat::roundTripKeepsEveryField()
{
    const auto full = SdxTestData::fullWorkout();
    // The device's own figures, written in the order of their names.
    full->setFigure(QStringLiteral("work"), 1234);
    // Set after work, so the check below shows that the order of setting does not decide the
    // written order.
    full->setFigure(QStringLiteral("trainingStressScore"), 123.4);
    const auto wide = SdxTestData::wideWorkout();
    const auto bare = SdxTestData::bareWorkout();
    // As the checks below show, bare has no valid time, distance, athlete weight or device, and
    // wide carries 13 channel values in its first sample.
    const QByteArray bytes = writeSdx({full.get(), wide.get(), bare.get()});
    // The expected text also fixes the layout: three spaces of indent, 1234 without a fraction and
    // 123.4 exactly as set.
    QVERIFY(bytes.contains("<figures>\n   <figure name=\"trainingStressScore\" value=\"123.4\"/>\n"
                           "   <figure name=\"work\" value=\"1234\"/>"));

    QBuffer buffer;
    SdxParser parser(&buffer);
    QVERIFY2(parseSdx(bytes, parser, buffer), qPrintable(parser.errorString()));
    QCOMPARE(parser.document().WorkoutCount(), 3);
    const CSdxWorkout &fullBack = *parser.document().WorkoutAt(0);
    const CSdxWorkout &wideBack = *parser.document().WorkoutAt(1);
    const CSdxWorkout &bareBack = *parser.document().WorkoutAt(2);
    // operator== compares whole workouts; the spot checks that follow exist only to show which
    // field differs when this fails.
    QVERIFY(fullBack == *full);
    QVERIFY(wideBack == *wide);
    QVERIFY(bareBack == *bare);

    // Spot checks that operator== alone would not make visible on failure.
    QCOMPARE(fullBack.time(), full->time());
    // Files hold times in UTC with a trailing Z (see the time rows in refusesBadInput_data), yet
    // the parsed time comes back in local time.
    QCOMPARE(fullBack.time().timeSpec(), Qt::LocalTime);
    // The milliseconds survive because the reader insists on three millisecond digits; comparing
    // them in local time keeps both sides in the same spec.
    QCOMPARE(fullBack.time().time().msec(), full->time().toLocalTime().time().msec());
    QCOMPARE(fullBack.comment(), full->comment());
    QCOMPARE(wideBack.SampleAt(0).ValueCount(), 13);
    QCOMPARE(wideBack.SampleAt(0).Value(SdxChannel::Power), 0.1f);
    // The smallest subnormal float must survive the trip through text without being flushed to
    // zero.
    QCOMPARE(wideBack.SampleAt(0).Value(SdxChannel::Longitude),
             std::numeric_limits<float>::denorm_min());
    // The five XML special characters in an extension text come back unescaped.
    QCOMPARE(wideBack.SampleAt(0).ExtensionAt(1).text(), QStringLiteral("a&b<c>\"d\""));
    // An extension holds either a number or a text, never both (see the "exactly one of" rows).
    QVERIFY(wideBack.SampleAt(2).ExtensionAt(0).isNumber());
    QVERIFY(!bareBack.time().isValid());
    QVERIFY(!bareBack.distance().has_value());
    QVERIFY(!bareBack.getAthleteWeight().has_value());
    QVERIFY(!bareBack.sdxDevice());

    // Floats are written in their own shortest form, not widened to double.
    QVERIFY(bytes.contains("c0=\"0.1\""));
    // c0 is Power and c1 is HeartRate, so a channel's attribute number is its bit in ChannelMask.
    // 1e-7 as a float is written in exponent form with a two-digit exponent.
    QVERIFY(bytes.contains("c1=\"1e-07\""));
}

void TestSdxFormat::textsLoseOnlyWhatXmlCannotCarry()
{
    CSdxWorkout workout;
    // U+0001, the noncharacter U+FFFE and the lone high surrogate U+D800 are not XML characters,
    // so the writer drops them. The tab and the emoji, a valid surrogate pair, are kept, leaving
    // "abc\td" plus the emoji.
    const QString raw = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xFFFE) +
                        QChar(0xD800) + QStringLiteral("c\td\U0001F600");
    workout.setComment(raw);
    // A lone low surrogate is dropped the same way, leaving "x".
    workout.setNotes(QStringLiteral("x") + QChar(0xDC00));
    const QByteArray bytes = writeSdx({&workout});

    QBuffer buffer;
    SdxParser parser(&buffer);
    QVERIFY2(parseSdx(bytes, parser, buffer), qPrintable(parser.errorString()));
    QCOMPARE(parser.document().WorkoutAt(0)->comment(), QStringLiteral("abc\td\U0001F600"));
    QCOMPARE(parser.document().WorkoutAt(0)->notes(), QStringLiteral("x"));
}

void TestSdxFormat::fixtureStillReads()
{
    // SDX_FIXTURE must expand to a string literal, because QStringLiteral accepts only literals.
    QFile file(QStringLiteral(SDX_FIXTURE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    SdxParser parser(&file);
    QVERIFY2(parser.parse(), qPrintable(parser.errorString()));
    const CSdxDocument &document = parser.document();
    QCOMPARE(document.WorkoutCount(), 3);

    const CSdxWorkout &first = *document.WorkoutAt(0);
    // Compared in UTC so that the result does not depend on the time zone of the machine running
    // the test.
    QCOMPARE(first.time().toUTC(), QDateTime(QDate(2023, 7, 14), QTime(5, 43, 21, 987), Qt::UTC));
    QCOMPARE(first.duration(), 3725.125);
    QCOMPARE(first.distance(), std::optional<double>(42195.5));
    QCOMPARE(first.getAthleteName(), QStringLiteral("Zoë Ångström"));
    QCOMPARE(first.getAthleteWeight(), std::optional<double>(61.3));
    QCOMPARE(first.sportType(), QStringLiteral("Mtn Bike"));
    // Line feeds, a CR LF pair, a tab and both kinds of quote must come back unchanged along with
    // & and <>.
    QCOMPARE(first.comment(),
             QStringLiteral("Hills & <valleys> \"quoted\" 'single'\nsecond line\r\n\tend"));
    QCOMPARE(first.workoutPrefix(), QStringLiteral("zoe_"));
    QCOMPARE(first.workoutSuffix(), QStringLiteral("_hills"));
    // The notes end in a character outside the Basic Multilingual Plane, which a reader that
    // splits surrogates would damage.
    QVERIFY(first.notes().endsWith(QStringLiteral("\U0001F6B4")));
    QVERIFY(first.sdxDevice());
    QCOMPARE(first.sdxDevice()->id(), QStringLiteral("SN-0042"));
    // The id and the name are separate; device() gives the name, not the id.
    QCOMPARE(first.device(), QStringLiteral("CycleOps Joule GPS"));
    QCOMPARE(first.sdxDevice()->interval(), std::optional<double>(1.0));
    QCOMPARE(first.sdxDevice()->extensions().size(), 4);
    QCOMPARE(first.sdxDevice()->extensions().at(0).text(), QStringLiteral("2.1 <beta>"));
    QCOMPARE(first.sdxDevice()->extensions().at(1).number(), quint16(2096));
    // 65535 is the top of the quint16 range that extension numbers use; 65536 and -1 are refused
    // among the bad-input rows.
    QCOMPARE(first.sdxDevice()->extensions().at(2).number(), quint16(65535));
    QCOMPARE(first.Segments().size(), 2);
    // A segment's value is optional: present on the first lap and absent on the second.
    QCOMPARE(first.Segments().at(0).value(), std::optional<double>(5000.0));
    QCOMPARE(first.Segments().at(1).name(), QStringLiteral("Lap & 2"));
    QCOMPARE(first.Segments().at(1).start(), 600.25);
    QVERIFY(!first.Segments().at(1).value().has_value());
    QCOMPARE(first.Events().size(), 3);
    QCOMPARE(first.Events().at(1).offset(), 1800.5);
    QCOMPARE(first.Events().at(1).type(), int(CSdxEvent::Stop));
    // find returns something testable for absence, so it is checked before it is dereferenced.
    QVERIFY(first.summary().find(QStringLiteral("Power")));
    QCOMPARE(first.summary().find(QStringLiteral("Power"))->avg, 231.4);
    QCOMPARE(first.SamplesCount(), 5);
    QCOMPARE(first.SampleAt(4).Value(SdxChannel::TimeOffset), 4.0f);
    QCOMPARE(first.SampleAt(4).Value(SdxChannel::Power), 256.0f);
    // The literal rounds to the same float as the text in the file, so an exact float compare is
    // meaningful.
    QCOMPARE(first.SampleAt(2).Value(SdxChannel::Latitude), 47.376887f);
    QCOMPARE(first.GetChannelMaskString(),
             QStringLiteral("Power, HR, Cadence, Speed, Distance, GPS"));

    const CSdxWorkout &wide = *document.WorkoutAt(1);
    QCOMPARE(wide.SamplesCount(), 3);
    QCOMPARE(wide.SampleAt(0).ValueCount(), 13);
    // 3.4e38 lies just under the float maximum of about 3.4028e38; 1e-7 is the small end.
    QCOMPARE(wide.SampleAt(0).Value(SdxChannel::Cadence), 3.4e38f);
    QCOMPARE(wide.SampleAt(0).Value(SdxChannel::HeartRate), 1e-7f);
    // 31 is the highest channel id accepted; c32 is refused.
    QCOMPARE(wide.SampleAt(0).Value(31), 123456.789f);
    QCOMPARE(wide.SampleAt(0).ExtensionsCount(), 2);
    QCOMPARE(wide.SampleAt(0).ExtensionAt(0).number(), quint16(1));
    // A sample may carry no channel values at all, giving a mask of 0.
    QCOMPARE(wide.SampleAt(1).ChannelMask(), 0u);
    QCOMPARE(wide.SampleAt(2).Value(30), -1e-30f);

    const CSdxWorkout &bare = *document.WorkoutAt(2);
    QVERIFY(!bare.time().isValid());
    // The reader demands a duration attribute, so the bare workout's -1 is stored in the file as
    // an ordinary number.
    QCOMPARE(bare.duration(), -1.0);
    QVERIFY(bare.comment().isEmpty());
    QCOMPARE(bare.SamplesCount(), 0);

    // Only the first two workouts are compared whole; the bare one is checked field by field
    // above.
    QVERIFY(*document.WorkoutAt(0) == *SdxTestData::fullWorkout());
    QVERIFY(*document.WorkoutAt(1) == *SdxTestData::wideWorkout());
}

// Writing the fixture's workouts again gives the fixture byte for byte, so a change of the
// written layout shows here and old files stay covered by fixtureStillReads.
void TestSdxFormat::writerOutputMatchesFixture()
{
    QFile file(QStringLiteral(SDX_FIXTURE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read whole so the comparison below is byte for byte.
    const QByteArray fixture = file.readAll();
    const auto full = SdxTestData::fullWorkout();
    const auto wide = SdxTestData::wideWorkout();
    const auto bare = SdxTestData::bareWorkout();
    // The creator is part of the written bytes, so it must be the one stored in the fixture; the
    // default creator of writeSdx would break the match.
    QCOMPARE(writeSdx({full.get(), wide.get(), bare.get()}, QStringLiteral("Logbridge 3.0.93.14")),
             fixture);
}

void TestSdxFormat::forwardCompatibleContentIsSkipped()
{
    // Holds everything a later writer might add: a comment, minor version 1.7 under major 1,
    // unknown attributes, a namespaced attribute, unknown elements (one of them wrapping a workout
    // and one wrapping a sample), a sample count that does not match, loose text and a processing
    // instruction.
    const QByteArray bytes = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by a later version -->
<sdx version="1.7" creator="future" colour="blue">
 <library><workout duration="99"/></library>
 <workout duration="10" start="2020-02-29T23:59:59.999Z" mood="good" x:c7="1" xmlns:x="urn:x">
  <weather><wind speed="3"/></weather>
  <device make="M"><ext name="a" number="7" unit="x"/><gadget/></device>
  <samples count="999999999" rate="1">
   <s c0="1" hint="x"><ext name="e" text="t"/><future><s c0="5"/></future></s>
   <group/>
   text that is ignored
   <s c1="2"/>
  </samples>
  <?processing instruction?>
 </workout>
</sdx>
)";
    QBuffer buffer;
    SdxParser parser(&buffer);
    QVERIFY2(parseSdx(bytes, parser, buffer), qPrintable(parser.errorString()));
    // The workout inside the unknown library element is not counted; only the direct workout is.
    QCOMPARE(parser.document().WorkoutCount(), 1);
    const CSdxWorkout &workout = *parser.document().WorkoutAt(0);
    QCOMPARE(workout.duration(), 10.0);
    // 29 February of a leap year at its last millisecond is a valid start.
    QCOMPARE(workout.time().toUTC(),
             QDateTime(QDate(2020, 2, 29), QTime(23, 59, 59, 999), Qt::UTC));
    QCOMPARE(workout.device(), QStringLiteral("M"));
    // The unknown gadget element is skipped, leaving the single ext with its unknown unit
    // attribute ignored.
    QCOMPARE(workout.sdxDevice()->extensions().size(), 1);
    // The <s> nested inside future is skipped with its parent, so only two samples remain.
    QCOMPARE(workout.SamplesCount(), 2);
    // Mask 1 means bit 0 only: c0 is kept, while the hint attribute and the ext go elsewhere or
    // are ignored.
    QCOMPARE(workout.SampleAt(0).ChannelMask(), 1u);
    QCOMPARE(workout.SampleAt(0).ExtensionsCount(), 1);
    QCOMPARE(workout.SampleAt(1).Value(SdxChannel::HeartRate), 2.0f);
}

void TestSdxFormat::refusesBadInput_data()
{
    // message is a substring that the error text must contain, not the whole error.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const auto full = SdxTestData::fullWorkout();
    const auto wide = SdxTestData::wideWorkout();
    // A well-formed file made by the writer itself, which the truncation rows cut at chosen
    // places.
    const QByteArray valid = writeSdx({full.get(), wide.get()});
    const QByteArray head(ValidHead);
    // Appends the faulty content and closes the root, so only that content can be the cause of the
    // error.
    const auto inHead = [&](const char *rest) {
        return head + rest + "</sdx>";
    };

    QTest::newRow("empty") << QByteArray() << "The file is empty.";
    // Twelve bytes end inside the XML declaration.
    QTest::newRow("truncated in declaration") << valid.left(12) << "truncated";
    // Four bytes for "<sdx" plus ten more stop inside the root's attributes.
    QTest::newRow("truncated in root tag") << valid.left(valid.indexOf("<sdx") + 10) << "truncated";
    // Four bytes cover c0=" and the fifth keeps one character of the value, so the cut falls
    // inside the quoted number.
    QTest::newRow("truncated in a value") << valid.left(valid.indexOf("c0=\"") + 5) << "truncated";
    QTest::newRow("truncated in the middle") << valid.left(valid.size() / 2) << "truncated";
    // Everything before the closing root tag: all workouts are complete, but the root never ends.
    QTest::newRow("truncated before the root ends")
        << valid.left(valid.lastIndexOf("</sdx>")) << "truncated";
    QTest::newRow("plain text") << QByteArray("hello, world\n") << "no well-formed XML";
    // The length is given because the bytes contain zeros that would otherwise end the string.
    QTest::newRow("binary") << QByteArray("\x12\x01\x18\x00\xff\xfe\x00\x01", 8)
                            << "no well-formed XML";
    QTest::newRow("json") << QByteArray("{\"sdx\": 1}") << "no well-formed XML";
    QTest::newRow("mismatched tags")
        << inHead("<workout duration=\"2\"></samples>") << "no well-formed XML";
    // A second root element after the first one has closed.
    QTest::newRow("element after root") << head + "</sdx><sdx version=\"1.0\"/>"
                                        << "no well-formed XML";
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><gpx version=\"1.0\"/>")
                                << "root element is <gpx>";
    // Any DOCTYPE is refused, whatever it declares; here b would expand to ten copies of the
    // ten-character a, 100 characters in all.
    QTest::newRow("doctype")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE sdx [<!ENTITY a \"aaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                      "<sdx version=\"1.0\"><workout duration=\"1\" comment=\"&b;\"/></sdx>")
        << "document type declarations";
    // Only major version 1 is read; 2.0 and 0.9 are both refused, and the message quotes the
    // value.
    QTest::newRow("version 2") << QByteArray("<sdx version=\"2.0\"/>") << "version \"2.0\"";
    QTest::newRow("version 0") << QByteArray("<sdx version=\"0.9\"/>") << "version \"0.9\"";
    // A version needs a minor part, so a plain "1" is refused.
    QTest::newRow("version without minor") << QByteArray("<sdx version=\"1\"/>") << "version";
    QTest::newRow("version text") << QByteArray("<sdx version=\"one\"/>") << "version \"one\"";
    QTest::newRow("version missing") << QByteArray("<sdx/>") << "format version";
    QTest::newRow("duration missing") << inHead("<workout/>") << "lacks the attribute duration";
    // The number grammar is strict: no decimal comma, leading space, plus sign, hex, or value
    // beyond the double range.
    QTest::newRow("decimal comma") << inHead("<workout duration=\"12,5\"/>")
                                   << "invalid number \"12,5\" in attribute duration";
    QTest::newRow("leading space") << inHead("<workout duration=\" 1\"/>") << "invalid number";
    QTest::newRow("plus sign") << inHead("<workout duration=\"+1\"/>") << "invalid number";
    QTest::newRow("hex") << inHead("<workout duration=\"0x10\"/>") << "invalid number";
    QTest::newRow("double overflow") << inHead("<workout duration=\"1e999\"/>") << "invalid number";
    QTest::newRow("bad distance") << inHead("<workout duration=\"1\" distance=\"far\"/>")
                                  << "attribute distance";
    // 1e39 fits in a double but exceeds the float maximum, so sample values are range-checked as
    // floats.
    QTest::newRow("float overflow")
        << inHead("<workout duration=\"1\"><samples><s c0=\"1e39\"/></samples></workout>")
        << "invalid number \"1e39\" in attribute c0";
    QTest::newRow("sample value text")
        << inHead("<workout duration=\"1\"><samples><s c3=\"fast\"/></samples></workout>")
        << "attribute c3";
    // An empty attribute value is not taken as zero.
    QTest::newRow("empty sample value")
        << inHead("<workout duration=\"1\"><samples><s c3=\"\"/></samples></workout>")
        << "attribute c3";
    // A run of 5000 ones in the duration.
    QTest::newRow("long number")
        << inHead(("<workout duration=\"" + QByteArray(5000, '1') + "\"/>").constData())
        << "invalid number";
    // 65536 is one past the quint16 maximum.
    QTest::newRow("ext number too big")
        << inHead("<workout duration=\"1\"><device><ext name=\"a\" number=\"65536\"/></device>"
                  "</workout>")
        << "attribute number";
    QTest::newRow("ext negative number")
        << inHead("<workout duration=\"1\"><device><ext number=\"-1\"/></device></workout>")
        << "attribute number";
    // An ext must carry exactly one of text and number: both is an error, and so is neither.
    QTest::newRow("ext both kinds")
        << inHead("<workout duration=\"1\"><samples><s><ext text=\"a\" number=\"1\"/></s>"
                  "</samples></workout>")
        << "exactly one of";
    QTest::newRow("ext no kind")
        << inHead("<workout duration=\"1\"><device><ext name=\"a\"/></device></workout>")
        << "exactly one of";
    // Event types must be whole numbers.
    QTest::newRow("event type fraction")
        << inHead("<workout duration=\"1\"><events><event offset=\"1\" type=\"1.5\"/></events>"
                  "</workout>")
        << "attribute type";
    QTest::newRow("segment without start")
        << inHead("<workout duration=\"1\"><segments><segment duration=\"1\"/></segments>"
                  "</workout>")
        << "lacks the attribute start";
    QTest::newRow("figure without value")
        << inHead("<workout duration=\"1\"><figures><figure name=\"work\"/></figures>"
                  "</workout>")
        << "value";
    QTest::newRow("summary without avg")
        << inHead("<workout duration=\"1\"><summary><entry min=\"1\" max=\"2\"/></summary>"
                  "</workout>")
        << "lacks the attribute avg";
    // A workout may have at most one device.
    QTest::newRow("two devices") << inHead("<workout duration=\"1\"><device/><device/></workout>")
                                 << "more than one";
    // Puts a valid c0 before the faulty channel, so the error comes from the name alone.
    const auto badChannel = [&](const char *name) {
        return inHead(QByteArray("<workout duration=\"1\"><samples><s c0=\"1\" ")
                          .append(name)
                          .append("=\"1\"/></samples></workout>")
                          .constData());
    };
    QTest::newRow("channel 32") << badChannel("c32") << "invalid channel \"c32\"";
    QTest::newRow("channel 99") << badChannel("c99") << "invalid channel";
    // Channel ids are plain decimal with no leading zero, so c01 is refused even though it would
    // read as 1.
    QTest::newRow("channel leading zero") << badChannel("c01") << "invalid channel \"c01\"";
    QTest::newRow("channel negative") << badChannel("c-1") << "invalid channel";
    QTest::newRow("channel letters") << badChannel("cx") << "invalid channel";
    QTest::newRow("channel without id") << badChannel("c") << "invalid channel";
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits; it must be refused, not taken as
    // c0.
    QTest::newRow("channel huge") << badChannel("c4294967296") << "invalid channel";
    // Builds a workout whose start attribute is the given text, with a valid duration.
    const auto badTime = [&](const char *time) {
        return inHead(
            QByteArray("<workout duration=\"1\" start=\"").append(time).append("\"/>").constData());
    };
    // Start times must be exactly yyyy-MM-ddTHH:mm:ss.zzzZ with a real date and hour 0 to 23; each
    // row breaks one part of that.
    QTest::newRow("time month 13") << badTime("2024-13-01T00:00:00.000Z") << "invalid time";
    QTest::newRow("time 30 February") << badTime("2023-02-30T00:00:00.000Z") << "invalid time";
    QTest::newRow("time hour 24") << badTime("2024-01-01T24:00:00.000Z") << "invalid time";
    QTest::newRow("time without ms") << badTime("2024-05-01T06:30:00Z") << "invalid time";
    QTest::newRow("time without Z") << badTime("2024-05-01T06:30:00.000") << "invalid time";
    QTest::newRow("time with offset") << badTime("2024-05-01T06:30:00.000+02:00") << "invalid time";
    QTest::newRow("time with space") << badTime("2024-05-01 06:30:00.000Z") << "invalid time";
    QTest::newRow("time empty") << badTime("") << "invalid time";
    // A year written in non-ASCII digits must be refused.
    QTest::newRow("time arabic digits")
        << badTime("\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4-05-01T06:30:00.000Z") << "invalid time";
}

void TestSdxFormat::refusesBadInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QBuffer buffer;
    SdxParser parser(&buffer);
    // parseSdx also opens the buffer, so each row starts from a fresh parser.
    QVERIFY(!parseSdx(bytes, parser, buffer));
    QVERIFY2(parser.errorString().contains(message), qPrintable(parser.errorString()));
    // A failed parse leaves no workouts, even where ValidHead's workout was read before the error.
    QCOMPARE(parser.document().WorkoutCount(), 0);
}

void TestSdxFormat::writeFailures()
{
    const auto full = SdxTestData::fullWorkout();
    SdxWriter writer;

    // Takes only the first few bytes, then fails like a full disk.
    testsupport::ScriptedDevice full_disk;
    // Room for 100 bytes, far less than the full workout needs.
    full_disk.setWriteRoom(100);
    full_disk.setErrorText(QStringLiteral("No space left on device"));
    QVERIFY(!writer.write(&full_disk, {full.get()}, QStringLiteral("test")));
    // The writer must pass on the device's own error text.
    QVERIFY2(writer.errorString().contains(QStringLiteral("No space left on device")),
             qPrintable(writer.errorString()));

    QBuffer closed;
    // A buffer that was never opened must fail with a message.
    QVERIFY(!writer.write(&closed, {full.get()}, QStringLiteral("test")));
    QVERIFY(!writer.errorString().isEmpty());

    CSdxWorkout farFuture;
    // Year 10000 does not fit a four-digit year field, so the writer refuses it.
    farFuture.setTime(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(!writer.write(&buffer, {full.get(), &farFuture}, QStringLiteral("test")));
    QVERIFY(writer.errorString().contains(QStringLiteral("outside the years")));
    // The valid first workout did not reach the buffer either, so the years are checked before any
    // byte is written.
    QVERIFY(buffer.data().isEmpty());

    // The same writer succeeds afterwards and clears the earlier error.
    QVERIFY(writer.write(&buffer, {full.get()}, QStringLiteral("test")));
    QVERIFY(writer.errorString().isEmpty());
}

QTEST_GUILESS_MAIN(TestSdxFormat)
#include "tst_sdxformat.moc"
