// Tests logbridge-convert as a program: run as a process over SDX files and the real plug-ins.
#include "CFitParser.h"
#include "CSdxWorkout.h"
#include "ProgramRun.h"
#include "SdxParser.h"
#include "SdxTestFiles.h"
#include "TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <limits>

namespace {
// Device name the converter reports for SDX input. It is compared with each file entry's "device"
// field and passed back through --device.
const QString SdxDevice = QStringLiteral("Velantro SDX");

// Turns UTF-8 C strings into a QStringList, so argument lists and data rows can be written as
// literals mixed with macros such as FAKE_PLUGIN_DIR.
QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

using Run = testsupport::ProgramRun;

// Built from the fields, apart from any locale's way of printing a date.
QString timeText(const QDateTime &time)
{
    // Converts to local time first, because the converter's start times are local. For example,
    // 8:00 local on 1 June 2014 gives "2014-06-01T08:00:00.000", always with three millisecond
    // digits.
    const QDateTime local = time.toLocalTime();
    const QDate date = local.date();
    const QTime clock = local.time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", date.year(), date.month(),
                             date.day(), clock.hour(), clock.minute(), clock.second(),
                             clock.msec());
}

// QCOMPARE forgives small differences between floating-point values; these must be exact.
#define COMPARE_EXACT(actual, expected)                                                            \
    QVERIFY2((actual) == (expected), qPrintable(QStringLiteral("%1 != %2")                         \
                                                    .arg(double(actual), 0, 'g', 17)               \
                                                    .arg(double(expected), 0, 'g', 17)))

// An absent expected value must appear as an explicit JSON null. A missing key yields an undefined
// value, which isNull rejects. A present value must be a JSON number equal to it bit for bit.
void compareOptional(const QJsonValue &value, std::optional<double> expected)
{
    if (!expected) {
        QVERIFY(value.isNull());
        return;
    }
    QVERIFY(value.isDouble());
    COMPARE_EXACT(value.toDouble(), *expected);
}

// Numeric extensions are compared after both sides are cut to int. Text extensions read the JSON
// with the default "not a text", so a number or missing value cannot pass as an empty text.
void compareExtension(const QJsonValue &value, const CSdxExtension &expected)
{
    if (expected.isNumber()) {
        QVERIFY(value.isDouble());
        QCOMPARE(value.toInt(), int(expected.number()));
    } else {
        QCOMPARE(value.toString(QStringLiteral("not a text")), expected.text());
    }
}

// Compares one converted workout with the document it was written from.
void compareWorkout(const QJsonObject &json, const CSdxWorkout &expected)
{
    // Compared as text, so this check fails on both a UTC start time and a different millisecond
    // format.
    QCOMPARE(json.value(QStringLiteral("start")).toString(), timeText(expected.time()));
    QCOMPARE(json.value(QStringLiteral("sport")).toString(), expected.sportType());
    QCOMPARE(json.value(QStringLiteral("athlete")).toString(), expected.getAthleteName());
    QCOMPARE(json.value(QStringLiteral("comment")).toString(), expected.comment());
    COMPARE_EXACT(json.value(QStringLiteral("duration")).toDouble(), expected.duration());
    compareOptional(json.value(QStringLiteral("distance")), expected.distance());
    QCOMPARE(json.value(QStringLiteral("channels")).toString(), expected.GetChannelMaskString());

    const QJsonObject device = json.value(QStringLiteral("device")).toObject();
    const CSdxDevice *expectedDevice = expected.sdxDevice();
    // QVERIFY returns from this helper on failure, so the dereferences below never see a null
    // device.
    QVERIFY(expectedDevice);
    QCOMPARE(device.value(QStringLiteral("id")).toString(), expectedDevice->id());
    QCOMPARE(device.value(QStringLiteral("make")).toString(), expectedDevice->make());
    QCOMPARE(device.value(QStringLiteral("model")).toString(), expectedDevice->model());
    compareOptional(device.value(QStringLiteral("interval")), expectedDevice->interval());
    const QJsonArray extensions = device.value(QStringLiteral("extensions")).toArray();
    // Counts are checked before the index loop, so the loop cannot run past the end of either
    // list.
    QCOMPARE(extensions.size(), expectedDevice->extensions().size());
    for (int i = 0; i < extensions.size(); ++i) {
        const QJsonObject extension = extensions.at(i).toObject();
        QCOMPARE(extension.value(QStringLiteral("name")).toString(),
                 expectedDevice->extensions().at(i).name());
        compareExtension(extension.value(QStringLiteral("value")),
                         expectedDevice->extensions().at(i));
    }

    const QJsonArray segments = json.value(QStringLiteral("segments")).toArray();
    QCOMPARE(segments.size(), expected.Segments().size());
    for (int i = 0; i < segments.size(); ++i) {
        const QJsonObject segment = segments.at(i).toObject();
        const CSdxSegment &want = expected.Segments().at(i);
        QCOMPARE(segment.value(QStringLiteral("name")).toString(), want.name());
        COMPARE_EXACT(segment.value(QStringLiteral("start")).toDouble(), want.start());
        COMPARE_EXACT(segment.value(QStringLiteral("duration")).toDouble(), want.duration());
        compareOptional(segment.value(QStringLiteral("value")), want.value());
    }

    const QJsonArray events = json.value(QStringLiteral("events")).toArray();
    QCOMPARE(events.size(), expected.Events().size());
    for (int i = 0; i < events.size(); ++i) {
        const QJsonObject event = events.at(i).toObject();
        COMPARE_EXACT(event.value(QStringLiteral("offset")).toDouble(),
                      expected.Events().at(i).offset());
        // The default of -1 keeps a missing or non-numeric type from matching an event of type 0.
        QCOMPARE(event.value(QStringLiteral("type")).toInt(-1), expected.Events().at(i).type());
    }

    const QJsonObject summary = json.value(QStringLiteral("summary")).toObject();
    // The summary is an object keyed by entry name. Matching sizes plus a lookup of every expected
    // name rules out both extra and missing entries.
    QCOMPARE(summary.size(), expected.summary().entries().size());
    for (const SdxMinMaxAvg &entry : expected.summary().entries()) {
        const QJsonObject figures = summary.value(entry.name).toObject();
        COMPARE_EXACT(figures.value(QStringLiteral("min")).toDouble(), entry.min);
        COMPARE_EXACT(figures.value(QStringLiteral("max")).toDouble(), entry.max);
        COMPARE_EXACT(figures.value(QStringLiteral("avg")).toDouble(), entry.avg);
    }

    const QJsonArray samples = json.value(QStringLiteral("samples")).toArray();
    QCOMPARE(samples.size(), expected.SamplesCount());
    for (int i = 0; i < samples.size(); ++i) {
        const QJsonObject sample = samples.at(i).toObject();
        const CSdxSample &want = expected.SampleAt(i);
        const bool hasExtensions = want.ExtensionsCount() > 0;
        // Sample keys are channel numbers written as strings, plus "ext" when there are
        // extensions. For example, power and speed with one extension give three keys.
        QCOMPARE(sample.size(), want.ValueCount() + (hasExtensions ? 1 : 0));
        for (int channel = 0; channel < SdxChannel::Count; ++channel) {
            const QJsonValue value = sample.value(QString::number(channel));
            // Every channel in range is checked: a key must exist exactly when the sample holds
            // that channel.
            QCOMPARE(!value.isUndefined(), want.HasValue(channel));
            if (want.HasValue(channel))
                COMPARE_EXACT(float(value.toDouble()), want.Value(channel));
        }
        QCOMPARE(sample.contains(QStringLiteral("ext")), hasExtensions);
        const QJsonObject ext = sample.value(QStringLiteral("ext")).toObject();
        QCOMPARE(ext.size(), want.ExtensionsCount());
        for (int e = 0; e < want.ExtensionsCount(); ++e)
            compareExtension(ext.value(want.ExtensionAt(e).name()), want.ExtensionAt(e));
    }
}

// A parse failure is only logged. The object returned is then empty, so the caller's field checks
// fail instead of this helper.
QJsonObject parseDocument(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << error.errorString() << "at" << error.offset;
    return document.object();
}
} // namespace

// Each slot starts the converter as a separate process and checks its exit code, standard output,
// standard error and any files it writes.
class TestConvert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void listsDevices_data();
    void listsDevices();
    void convertsToJson_data();
    void convertsToJson();
    void convertsWhatItCanAndReportsTheRest();
    void usageErrors_data();
    void usageErrors();
    void checksDevices();
    void deviceOption_data();
    void deviceOption();
    void writesSdxFiles();
    void writesWorkoutsWithoutDocument();
    void writesExchangeFormats_data();
    void writesExchangeFormats();
    void exchangeFormatsNeedSamples();
    void valuesThatAreNoNumbers();

private:
    // Runs the converter; a locale, when given, becomes its LC_ALL.
    Run convert(const QStringList &arguments, const QString &locale = QString()) const;
    // Writes bytes under the temporary folder and returns the full path, or an empty string if
    // writing fails.
    QString write(const QString &name, const QByteArray &bytes) const;

    // Full path of the converter executable, set once in initTestCase.
    QString m_program;
    // Holds every input and output file of all slots. Paths are reused between slots and rows.
    QTemporaryDir m_dir;
    // SDX document holding richWorkouts(2). Slots later rebuild richWorkouts(2) and compare
    // against it, so that call must give equal workouts every time.
    QByteArray m_sdx;
};

void TestConvert::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The build's binary folder comes only from this variable. Without it, every slot would be
    // skipped.
    const QString bin = qEnvironmentVariable("LOGBRIDGE_BIN_DIR");
    QVERIFY2(!bin.isEmpty(), "LOGBRIDGE_BIN_DIR is not set");
    m_program = QDir(bin).filePath(QStringLiteral("logbridge-convert"));
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
    // Serialized once and shared by all slots, so each test works from identical bytes.
    m_sdx = SdxTestFiles::sdxBytes(SdxTestFiles::richWorkouts(2));
    QVERIFY(!m_sdx.isEmpty());
    // Start times are local; in UTC a converter that printed UTC would pass unnoticed.
    QVERIFY2(QDateTime::currentDateTime().offsetFromUtc() != 0, "run with TZ set away from UTC");
}

Run TestConvert::convert(const QStringList &arguments, const QString &locale) const
{
    QStringList environment;
    // LC_ALL is added only when a locale is given. Otherwise no extra environment entry is passed.
    if (!locale.isEmpty())
        environment.append(QStringLiteral("LC_ALL=") + locale);
    return testsupport::runProgram(m_program, arguments, environment);
}

QString TestConvert::write(const QString &name, const QByteArray &bytes) const
{
    const QString file = m_dir.filePath(name);
    // Creates missing parent folders, such as "json/" or "mixed/", on first use.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Removed first so each row starts with no file of that name, whatever writeFile does with an
    // existing one.
    QFile::remove(file);
    return testsupport::writeFile(file, bytes) ? file : QString();
}

// Listed lines are tab-separated: name, a number and a file suffix. The default folder may hold
// further devices, so only containment is required there. The fake folder must list exactly its
// two devices.
void TestConvert::listsDevices_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("exactly");
    QTest::newRow("devices folder beside the program")
        << strings({"--list-devices"}) << strings({"Velantro SDX\t106\tsdx"}) << false;
    QTest::newRow("plug-in folder given")
        << strings({"--plugins", FAKE_PLUGIN_DIR, "--list-devices"})
        << strings({"Fake One\t1\tfake", "Fake Two\t2\tfake"}) << true;
}

void TestConvert::listsDevices()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    QFETCH(bool, exactly);
    const Run run = convert(arguments);
    QCOMPARE(run.exitCode, 0);
    // Checked before splitting, because SkipEmptyParts would hide a missing final newline.
    QVERIFY(run.out.endsWith('\n'));
    const QStringList printed =
        QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (exactly) {
        QCOMPARE(printed, lines);
    } else {
        for (const QString &line : qAsConst(lines))
            QVERIFY2(printed.contains(line), run.out.constData());
    }
}

// Rows vary the input (plain or gzip), the destination (stdout or --output) and the locale. An
// empty locale means no LC_ALL.
void TestConvert::convertsToJson_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<QString>("locale");
    QTest::newRow("sdx to standard output") << "ride.sdx" << m_sdx << false << QString();
    QTest::newRow("gzip to standard output")
        << "ride.sdx.gz" << SdxTestFiles::gzip(m_sdx) << false << QString();
    QTest::newRow("sdx to a file") << "ride.sdx" << m_sdx << true << QString();
    // A locale with digits of its own still gets ASCII digits in the output.
    QTest::newRow("Arabic locale") << "ride.sdx" << m_sdx << false << "ar_EG.UTF-8";
}

void TestConvert::convertsToJson()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, toFile);
    QFETCH(QString, locale);
    const QString file = write(QStringLiteral("json/") + name, bytes);
    QVERIFY(!file.isEmpty());
    QStringList arguments{file};
    const QString output = m_dir.filePath(QStringLiteral("json/out.json"));
    // With --output, the document must go only to the file and standard output must stay empty.
    if (toFile)
        arguments << QStringLiteral("--output") << output;

    const Run run = convert(arguments, locale);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QByteArray text = run.out;
    if (toFile) {
        QCOMPARE(run.out, QByteArray());
        QFile written(output);
        QVERIFY(written.open(QIODevice::ReadOnly));
        text = written.readAll();
    }
    // Floats print in their shortest exact form, not widened to double.
    QVERIFY2(text.contains("{\"0\":0.1,\"1\":0.33333334,"), text.left(2000).constData());

    const QJsonObject document = parseDocument(text);
    QCOMPARE(document.value(QStringLiteral("format")).toString(),
             QStringLiteral("logbridge-workouts"));
    QCOMPARE(document.value(QStringLiteral("version")).toInt(), 1);
    const QJsonArray files = document.value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 1);
    const QJsonObject entry = files.at(0).toObject();
    // The path is echoed exactly as it was given on the command line.
    QCOMPARE(entry.value(QStringLiteral("path")).toString(), file);
    QCOMPARE(entry.value(QStringLiteral("device")).toString(), SdxDevice);
    const QJsonArray workouts = entry.value(QStringLiteral("workouts")).toArray();
    const auto expected = SdxTestFiles::richWorkouts(2);
    QCOMPARE(workouts.size(), 2);
    // A failure inside compareWorkout returns only from that helper. Checking currentTestFailed
    // stops the loop at the first bad workout.
    for (int i = 0; i < 2; ++i) {
        compareWorkout(workouts.at(i).toObject(), *expected[i]);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestConvert::convertsWhatItCanAndReportsTheRest()
{
    // The first twelve bytes, which hold the gzip header, are left untouched. Bytes 12 to 39 are
    // flipped, so the file still looks compressed but cannot be decompressed.
    const QByteArray gz = SdxTestFiles::gzip(m_sdx);
    QByteArray corrupt = gz;
    for (int i = 12; i < 40; ++i)
        corrupt[i] = char(corrupt[i] ^ 0x5a);
    // Order matters. Index 0 and index 6 are good inputs. Indexes 1 to 5 fail in the order of the
    // reasons listed below. The missing and pipe paths are built directly and not written.
    const QStringList files = {
        write(QStringLiteral("mixed/good.sdx"), m_sdx),
        write(QStringLiteral("mixed/truncated.sdx"), m_sdx.left(m_sdx.size() / 2)),
        write(QStringLiteral("mixed/notes.txt"), "notes"),
        write(QStringLiteral("mixed/corrupt.sdx.gz"), corrupt),
        m_dir.filePath(QStringLiteral("mixed/missing.sdx")),
        m_dir.filePath(QStringLiteral("mixed/pipe.sdx")),
        write(QStringLiteral("mixed/good.sdx.gz"), gz),
    };
    // A named pipe would block the converter for ever if it were opened.
    QCOMPARE(mkfifo(QFile::encodeName(files.at(5)).constData(), 0600), 0);
    const Run run = convert(files);
    // Exit status 1 means some inputs failed while the rest were still converted.
    QCOMPARE(run.exitCode, 1);

    const QStringList reasons = {
        QStringLiteral("refused by every device that imports .sdx files"),
        QStringLiteral("no device imports .txt files"),
        QStringLiteral("corrupt compressed data"),
        QStringLiteral("no such file"),
        QStringLiteral("is not a regular file"),
    };
    QStringList expectedErrors;
    // Pairs files[i + 1] with reasons[i]. For example, reasons[0] belongs to truncated.sdx and
    // reasons[4] to the pipe.
    for (int i = 0; i < reasons.size(); ++i)
        expectedErrors
            << QStringLiteral("logbridge-convert: %1: %2").arg(files.at(i + 1), reasons.at(i));
    // One error line per failed input, in input order, each prefixed with the program name and
    // path.
    QCOMPARE(QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             expectedErrors);

    // Standard output still holds a complete document listing every input. Failed inputs have a
    // null device and no workouts.
    const QJsonArray converted = parseDocument(run.out).value(QStringLiteral("files")).toArray();
    QCOMPARE(converted.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        const QJsonObject entry = converted.at(i).toObject();
        // Only the first and last inputs import, each with the two workouts of m_sdx.
        const bool imported = i == 0 || i == files.size() - 1;
        QCOMPARE(entry.value(QStringLiteral("path")).toString(), files.at(i));
        QCOMPARE(entry.value(QStringLiteral("device")).isNull(), !imported);
        QCOMPARE(entry.value(QStringLiteral("workouts")).toArray().size(), imported ? 2 : 0);
    }
}

// Each row is an invalid command line. Input files are never touched, so "ride.sdx" need not
// exist.
void TestConvert::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("unknown option") << strings({"--colour", "ride.sdx"});
    QTest::newRow("unknown format") << strings({"--format", "xml", "ride.sdx"});
    QTest::newRow("sdx without output") << strings({"--format", "sdx", "ride.sdx"});
    QTest::newRow("fit without output") << strings({"--format", "fit", "ride.sdx"});
    // "GPX" in capitals is refused, so format names are case-sensitive.
    QTest::newRow("format in capitals") << strings({"--format", "GPX", "--output", "x", "r.sdx"});
    QTest::newRow("missing plug-in folder")
        << strings({"--plugins", "/nonexistent/devices", "ride.sdx"});
    // An option at the very end, with no value after it.
    QTest::newRow("option without value") << strings({"ride.sdx", "--device"});
    QTest::newRow("list with files") << strings({"--list-devices", "ride.sdx"});
    QTest::newRow("device check with files") << strings({"--check-devices", "ride.sdx"});
    QTest::newRow("device check and list") << strings({"--check-devices", "--list-devices"});
}

void TestConvert::usageErrors()
{
    QFETCH(QStringList, arguments);
    const Run run = convert(arguments);
    // Usage errors exit with 2, apart from the 1 used when some files fail. Nothing may reach
    // standard output.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("logbridge-convert: "), run.err.constData());
}

// The device check of this machine: one finding a line, the exit status 1 exactly when one of
// them needs mending.
void TestConvert::checksDevices()
{
    // The result depends on the machine's plug-ins, so the test checks the report's form rather
    // than fixed findings.
    const Run run = convert({QStringLiteral("--check-devices")});
    QCOMPARE(run.err, QByteArray());
    const QStringList lines =
        QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // At least six findings are expected.
    QVERIFY2(lines.size() >= 6, run.out.constData());
    bool needsFix = false;
    for (const QString &line : lines) {
        // Each prefix is padded to five characters, so findings line up.
        QVERIFY2(line.startsWith(QLatin1String("OK   ")) ||
                     line.startsWith(QLatin1String("FIX  ")) ||
                     line.startsWith(QLatin1String("NOTE ")),
                 qPrintable(line));
        needsFix = needsFix || line.startsWith(QLatin1String("FIX  "));
    }
    // Exit status 1 exactly when at least one line starts with "FIX".
    QCOMPARE(run.exitCode, needsFix ? 1 : 0);
}

// An empty error marks success. Device names must match exactly, including case.
void TestConvert::deviceOption_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::newRow("the device") << SdxDevice << 0 << QString();
    QTest::newRow("no such device") << "Velantro" << 1 << "no device named \"Velantro\"";
    QTest::newRow("device name in another case")
        << "velantro sdx" << 1 << "no device named \"velantro sdx\"";
}

void TestConvert::deviceOption()
{
    QFETCH(QString, device);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const QString file = write(QStringLiteral("device/ride.sdx"), m_sdx);
    const Run run = convert({QStringLiteral("--device"), device, file});
    QCOMPARE(run.exitCode, exitCode);
    // Read even on failure, because the document is still written with a null device for the file.
    const QJsonObject entry =
        parseDocument(run.out).value(QStringLiteral("files")).toArray().at(0).toObject();
    if (error.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(entry.value(QStringLiteral("device")).toString(), device);
    } else {
        // The whole of standard error must be this one newline-terminated line.
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("logbridge-convert: %1: %2\n").arg(file, error));
        QVERIFY(entry.value(QStringLiteral("device")).isNull());
    }
}

void TestConvert::writesSdxFiles()
{
    // A single workout, built by richWorkout(2). The matching below expects it to equal one of
    // richWorkouts(3).
    std::vector<std::unique_ptr<CSdxWorkout>> third;
    third.push_back(SdxTestFiles::richWorkout(2));
    const QStringList files = {
        write(QStringLiteral("sdx/two.sdx"), m_sdx),
        m_dir.filePath(QStringLiteral("sdx/missing.sdx")),
        write(QStringLiteral("sdx/one.sdx.gz"), SdxTestFiles::gzip(SdxTestFiles::sdxBytes(third))),
    };
    // This folder does not exist yet. Three files must appear in it, so the converter has to
    // create it.
    const QString folder = m_dir.filePath(QStringLiteral("sdx/out/new"));
    const Run run = convert(strings({"--format", "sdx", "--output"}) + QStringList{folder} + files);
    // The missing file gives exit status 1, but the other inputs are still written.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("logbridge-convert: %1: no such file\n").arg(files.at(1)));

    // One file per workout, each holding exactly that workout.
    const QFileInfoList written =
        QDir(folder).entryInfoList({QStringLiteral("*.sdx")}, QDir::Files, QDir::Name);
    // Two workouts from two.sdx plus one from one.sdx.gz.
    QCOMPARE(written.size(), 3);
    std::vector<std::unique_ptr<CSdxWorkout>> expected = SdxTestFiles::richWorkouts(3);
    for (const QFileInfo &info : written) {
        QFile file(info.absoluteFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        SdxParser parser(&file);
        QVERIFY2(parser.parse(), qPrintable(parser.errorString()));
        QCOMPARE(parser.document().WorkoutCount(), 1);
        const CSdxWorkout &workout = *parser.document().WorkoutAt(0);
        // Matched by operator== in any order. Each match is erased, so two files holding the same
        // workout cannot both pass.
        const auto match = std::find_if(expected.begin(), expected.end(),
                                        [&](const auto &want) { return *want == workout; });
        QVERIFY2(match != expected.end(), qPrintable(info.fileName()));
        expected.erase(match);
    }
}

void TestConvert::writesWorkoutsWithoutDocument()
{
    // Both fake devices accept; the first wins even with no workouts at all.
    const QStringList files = {
        write(QStringLiteral("fake/one.fake"), "accept=1,2 workouts=1"),
        write(QStringLiteral("fake/none.fake"), "accept=2 workouts=0"),
    };
    // Fake inputs state which fake devices accept them and how many workouts to give.
    const Run run = convert(strings({"--plugins", FAKE_PLUGIN_DIR}) + files);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QJsonArray converted = parseDocument(run.out).value(QStringLiteral("files")).toArray();
    QCOMPARE(converted.size(), 2);
    QCOMPARE(converted.at(0)[QStringLiteral("device")].toString(), QStringLiteral("Fake One"));
    QCOMPARE(converted.at(1)[QStringLiteral("device")].toString(), QStringLiteral("Fake Two"));
    QCOMPARE(converted.at(1)[QStringLiteral("workouts")].toArray().size(), 0);

    const QJsonArray workouts = converted.at(0)[QStringLiteral("workouts")].toArray();
    QCOMPARE(workouts.size(), 1);
    // The whole object is compared, so any extra or missing key fails. Unset fields show as null,
    // empty text or empty containers, and the duration as -1.
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "start": null, "sport": "", "athlete": "", "comment": "from 1 #0", "duration": -1,
        "distance": null, "channels": "", "device": null, "segments": [], "events": [],
        "summary": {}, "samples": []})")
                                     .object();
    QCOMPARE(workouts.at(0).toObject(), expected);
}

void TestConvert::writesExchangeFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("marker");
    // "lost" is a warning for fields the format drops. "refused" is an error for a workout the
    // format cannot hold.
    QTest::addColumn<QString>("lost");
    QTest::addColumn<QString>("refused");
    // The rides carry torque, which only CSV has a column for; GPX points have no distance,
    // and the second ride has no position in range, which a GPX point needs.
    QTest::newRow("fit") << "fit" << QByteArray(".FIT") << "FIT cannot carry torque" << QString();
    QTest::newRow("tcx") << "tcx" << QByteArray("TrainingCenterDatabase")
                         << "TCX cannot carry torque" << QString();
    QTest::newRow("gpx") << "gpx" << QByteArray("<gpx ") << "GPX cannot carry torque, distance"
                         << "The workout has no positions, which the points of a GPX track need.";
    QTest::newRow("csv") << "csv" << QByteArray("time (s),power (W)") << QString() << QString();
}

void TestConvert::writesExchangeFormats()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, marker);
    QFETCH(QString, lost);
    QFETCH(QString, refused);
    const QString ride = write(QStringLiteral("exchange/two.sdx"), m_sdx);
    const QString folder = m_dir.filePath(QStringLiteral("exchange/") + format);
    // Removed so the file counts below start from zero on every run of the test.
    QDir(folder).removeRecursively();
    const QStringList arguments =
        QStringList{QStringLiteral("--format"), format, QStringLiteral("--output"), folder, ride};

    // Converting twice into the same folder adds files and replaces none.
    for (int round = 1; round <= 2; ++round) {
        const Run run = convert(arguments);
        // Only a refused workout makes the exit status 1. Lost fields only warn.
        QCOMPARE(run.exitCode, refused.isEmpty() ? 0 : 1);
        QCOMPARE(run.out, QByteArray());
        QString err;
        // The refused line is expected before the lost line, matching the order of this list.
        for (const QString &line : {refused, lost}) {
            if (!line.isEmpty())
                err += QStringLiteral("logbridge-convert: %1: %2\n").arg(ride, line);
        }
        QCOMPARE(QString::fromUtf8(run.err), err);
        // Two files per round, or one when GPX refuses a ride. The second round doubles the count,
        // so new names are chosen instead of overwriting.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), (refused.isEmpty() ? 2 : 1) * round);
    }
    const std::vector<std::unique_ptr<CSdxWorkout>> rides = SdxTestFiles::richWorkouts(2);
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        QCOMPARE(info.suffix(), format);
        const QByteArray bytes = testsupport::readFile(info.absoluteFilePath());
        QVERIFY2(bytes.contains(marker), qPrintable(info.fileName()));
        // Only FIT output is parsed back. The other formats are checked only for their marker.
        if (format != QLatin1String("fit"))
            continue;
        std::vector<std::unique_ptr<CSdxWorkout>> back;
        QVERIFY(CFitParser::ParseFitActivity(bytes, back));
        QCOMPARE(int(back.size()), 1);
        // Files are listed by name, not ride order. The expected ride is picked by sport type,
        // which assumes the two rides differ in sport.
        const bool first = back.front()->sportType() == rides.at(0)->sportType();
        QCOMPARE(back.front()->SamplesCount(), rides.at(first ? 0 : 1)->SamplesCount());
        // FIT holds whole seconds, so the expected time is the original rounded to the nearest
        // second. For example, 12.5 s of milliseconds becomes 13.
        QCOMPARE(back.front()->time(),
                 QDateTime::fromSecsSinceEpoch(
                     std::llround(rides.at(first ? 0 : 1)->time().toMSecsSinceEpoch() / 1000.0)));
    }
}

void TestConvert::exchangeFormatsNeedSamples()
{
    // A workout from the fake device has no samples. GPX must refuse it rather than write an empty
    // track.
    const QString file = write(QStringLiteral("fake/for-gpx.fake"), "accept=1 workouts=1");
    const QString folder = m_dir.filePath(QStringLiteral("fake/gpx"));
    const Run run = convert(strings({"--plugins", FAKE_PLUGIN_DIR, "--format", "gpx", "--output"}) +
                            QStringList{folder, file});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(
        QString::fromUtf8(run.err),
        QStringLiteral("logbridge-convert: %1: the workout holds no samples to write\n").arg(file));
    // The folder may not even exist. An absent folder also lists no files.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

// JSON has no numbers for NaN or the infinities, so they must appear as the strings shown below
// while finite values stay numbers.
void TestConvert::valuesThatAreNoNumbers()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    workouts.push_back(std::make_unique<CSdxWorkout>());
    workouts[0]->setTime(QDateTime(QDate(2014, 6, 1), QTime(8, 0)));
    CSdxSample sample;
    sample.AddValue(SdxChannel::Power, nan);
    sample.AddValue(SdxChannel::HeartRate, infinity);
    sample.AddValue(SdxChannel::Cadence, -infinity);
    sample.AddValue(SdxChannel::Speed, 2.5f);
    workouts[0]->SamplesAppend(sample);
    const QString file =
        write(QStringLiteral("special/values.sdx"), SdxTestFiles::sdxBytes(workouts));

    const Run run = convert({file});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray converted = parseDocument(run.out).value(QStringLiteral("files")).toArray();
    const QJsonObject written =
        converted.at(0)[QStringLiteral("workouts")][0][QStringLiteral("samples")][0].toObject();
    // The keys expect Power, HeartRate, Cadence and Speed to be channels 0 to 3.
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "0": "NaN", "1": "Infinity", "2": "-Infinity", "3": 2.5})")
                                     .object();
    QCOMPARE(written, expected);
}

// Runs the slots without a GUI application object, since only processes and files are involved.
QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
