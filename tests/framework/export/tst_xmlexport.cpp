// Tests the TCX and GPX writers: each ride's file is read back with an XML reader and checked
// against the element order, counts and namespaces of the formats' published schemas, and each
// point's values against the ride's samples.
#include "CSdxWorkout.h"
#include "ExportTestRides.h"
#include "GpxWorkoutWriter.h"
#include "TcxWorkoutWriter.h"
#include "XmlTree.h"

#include <QBuffer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>

namespace QTest {
// Lets QCOMPARE print optional floats on failure, showing absent for nullopt; qstrdup allocates
// with new[], which QTest frees after printing.
template <> char *toString(const std::optional<float> &value)
{
    return value ? QTest::toString(*value) : qstrdup("absent");
}
} // namespace QTest

namespace {
// The expected namespaces come from the writers themselves, so the check tests where each
// namespace is used, not its value.
const QString Tcx = TcxWorkoutWriter::Namespace;
const QString Tpx = TcxWorkoutWriter::ExtensionNamespace;
const QString Gpx = GpxWorkoutWriter::Namespace;
const QString GpxTpx = GpxWorkoutWriter::TrackPointNamespace;
const QString GpxPower = GpxWorkoutWriter::PowerNamespace;
// Serves as maxOccurs for a particle that may repeat without limit.
constexpr int Unbounded = -1;

// A particle gives a name, minOccurs and maxOccurs. optional means zero or one, required means
// exactly one, and any means any number of at least minOccurs, so any("Lap", 1) asks for one or
// more.
XmlParticle optional(const char *name)
{
    return {QLatin1String(name), 0, 1};
}
XmlParticle required(const char *name)
{
    return {QLatin1String(name), 1, 1};
}
XmlParticle any(const char *name, int minOccurs = 0)
{
    return {QLatin1String(name), minOccurs, Unbounded};
}

// TrainingCenterDatabase v2 and ActivityExtension v2: the sequences of the types written.
QMap<QString, XmlElementRule> tcxRules()
{
    QMap<QString, XmlElementRule> rules;
    rules[QStringLiteral("TrainingCenterDatabase")] = {Tcx,
                                                       {optional("Folders"), optional("Activities"),
                                                        optional("Workouts"), optional("Courses"),
                                                        optional("Author"), optional("Extensions")},
                                                       {}};
    // The rule lets Activities be empty, but the test later requires an Activity inside it.
    rules[QStringLiteral("Activities")] = {Tcx, {any("Activity"), any("MultiSportSession")}, {}};
    rules[QStringLiteral("Activity")] = {Tcx,
                                         {required("Id"), any("Lap", 1), optional("Notes"),
                                          optional("Training"), optional("Creator"),
                                          optional("Extensions")},
                                         {QStringLiteral("Sport")}};
    rules[QStringLiteral("Lap")] = {
        Tcx,
        {required("TotalTimeSeconds"), required("DistanceMeters"), optional("MaximumSpeed"),
         required("Calories"), optional("AverageHeartRateBpm"), optional("MaximumHeartRateBpm"),
         required("Intensity"), optional("Cadence"), required("TriggerMethod"), any("Track"),
         optional("Notes"), optional("Extensions")},
        {QStringLiteral("StartTime")}};
    rules[QStringLiteral("Track")] = {Tcx, {any("Trackpoint", 1)}, {}};
    rules[QStringLiteral("Trackpoint")] = {Tcx,
                                           {required("Time"), optional("Position"),
                                            optional("AltitudeMeters"), optional("DistanceMeters"),
                                            optional("HeartRateBpm"), optional("Cadence"),
                                            optional("SensorState"), optional("Extensions")},
                                           {}};
    rules[QStringLiteral("Position")] = {
        Tcx, {required("LatitudeDegrees"), required("LongitudeDegrees")}, {}};
    rules[QStringLiteral("HeartRateBpm")] = {Tcx, {required("Value")}, {}};
    // Extensions lists no children and sets the trailing flag, as gpx extensions does, since both
    // schemas leave that content open to other namespaces such as TPX.
    rules[QStringLiteral("Extensions")] = {Tcx, {}, {}, true};
    // TPX content sits in the extension namespace, in schema order: Speed, RunCadence, Watts.
    rules[QStringLiteral("TPX")] = {
        Tpx,
        {optional("Speed"), optional("RunCadence"), optional("Watts"), optional("Extensions")},
        {}};
    return rules;
}

// GPX 1.1, TrackPointExtension v2 and PowerExtension v1.
QMap<QString, XmlElementRule> gpxRules()
{
    QMap<QString, XmlElementRule> rules;
    // The gpx root must carry version and creator, and tracks come after waypoints and routes.
    rules[QStringLiteral("gpx")] = {
        Gpx,
        {optional("metadata"), any("wpt"), any("rte"), any("trk"), optional("extensions")},
        {QStringLiteral("version"), QStringLiteral("creator")}};
    rules[QStringLiteral("metadata")] = {
        Gpx,
        {optional("name"), optional("desc"), optional("author"), optional("copyright"), any("link"),
         optional("time"), optional("keywords"), optional("bounds"), optional("extensions")},
        {}};
    rules[QStringLiteral("trk")] = {Gpx,
                                    {optional("name"), optional("cmt"), optional("desc"),
                                     optional("src"), any("link"), optional("number"),
                                     optional("type"), optional("extensions"), any("trkseg")},
                                    {}};
    rules[QStringLiteral("trkseg")] = {Gpx, {any("trkpt"), optional("extensions")}, {}};
    // Each trkpt carries lat and lon as attributes, and its children follow the schema sequence
    // with extensions last.
    rules[QStringLiteral("trkpt")] = {
        Gpx,
        {optional("ele"), optional("time"), optional("magvar"), optional("geoidheight"),
         optional("name"), optional("cmt"), optional("desc"), optional("src"), any("link"),
         optional("sym"), optional("type"), optional("fix"), optional("sat"), optional("hdop"),
         optional("vdop"), optional("pdop"), optional("ageofdgpsdata"), optional("dgpsid"),
         optional("extensions")},
        {QStringLiteral("lat"), QStringLiteral("lon")}};
    rules[QStringLiteral("extensions")] = {Gpx, {}, {}, true};
    // The children of TrackPointExtension follow the v2 sequence; the checks below use atemp, hr,
    // cad and speed.
    rules[QStringLiteral("TrackPointExtension")] = {
        GpxTpx,
        {optional("atemp"), optional("wtemp"), optional("depth"), optional("hr"), optional("cad"),
         optional("speed"), optional("course"), optional("bearing"), optional("Extensions")},
        {}};
    // PowerInWatts is a leaf holding only text.
    rules[QStringLiteral("PowerInWatts")] = {GpxPower, {}, {}};
    return rules;
}

// As in the FIT test, a failed write is logged and whatever bytes exist are returned, so parsing
// or checking then fails.
QByteArray written(WorkoutExportWriter &writer, const CSdxWorkout &workout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writer.write(&buffer, workout))
        qWarning() << writer.errorString();
    return bytes;
}

// The moment a sample stands for, to the millisecond.
QDateTime momentOf(const CSdxWorkout &workout, int index)
{
    // The start in UTC plus the sample time rounded to whole milliseconds, so a sample at 2.5 s
    // lands 2500 ms after the start.
    return workout.time().toUTC().addMSecs(
        std::llround(WorkoutExportWriter::sampleTime(workout, index) * 1000.0));
}

QDateTime parseTime(const QString &text)
{
    // Only UTC text with a trailing Z is accepted, and any other text gives an invalid time that
    // fails the comparison; fractional seconds are allowed.
    if (!text.endsWith(QLatin1Char('Z')))
        return {};
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

std::optional<float> floatOf(const QString &text)
{
    // A null string, as textAt gives for a missing path, means the value is absent.
    if (text.isNull())
        return std::nullopt;
    bool ok = false;
    const float value = ExportTestRides::parseFloat(text, &ok);
    // Text that does not parse becomes NaN rather than absent, so the comparison fails instead of
    // passing against a missing channel.
    return ok ? std::optional<float>(value) : std::optional<float>(std::nanf(""));
}

std::optional<float> channel(const CSdxSample &sample, int id)
{
    // Gives the channel's value as it is, or absent.
    return sample.HasValue(id) ? std::optional<float>(sample.Value(id)) : std::nullopt;
}

// What a whole-number element holds for a value: the value rounded, when it fits.
std::optional<float> whole(const CSdxSample &sample, int id, double maximum)
{
    if (!sample.HasValue(id))
        return std::nullopt;
    // Values round half away from zero and must lie in 0 to maximum: heart rate 150.5 gives 151,
    // while cadence 300 with maximum 254, or any negative value, gives absent.
    const double rounded = std::round(double(sample.Value(id)));
    return rounded >= 0 && rounded <= maximum ? std::optional<float>(float(rounded)) : std::nullopt;
}

const XmlNode *path(const XmlNode *node, std::initializer_list<const char *> names)
{
    // Walks one named child per step, and a null from any step ends the walk with null.
    for (const char *name : names) {
        if (!node)
            return nullptr;
        node = node->child(QLatin1String(name));
    }
    return node;
}

QString textAt(const XmlNode &node, std::initializer_list<const char *> names)
{
    const XmlNode *found = path(&node, names);
    // A missing element gives a null string, which floatOf turns into absent.
    return found ? found->text : QString();
}
} // namespace

class TestXmlExport : public QObject
{
    Q_OBJECT

private slots:
    void tcxFollowsSchemaAndKeepsEveryPoint_data();
    void tcxFollowsSchemaAndKeepsEveryPoint();
    void gpxFollowsSchemaAndKeepsEveryPositionedPoint_data();
    void gpxFollowsSchemaAndKeepsEveryPositionedPoint();
};

void TestXmlExport::tcxFollowsSchemaAndKeepsEveryPoint_data()
{
    ExportTestRides::addRows();
}

void TestXmlExport::tcxFollowsSchemaAndKeepsEveryPoint()
{
    QFETCH(QString, ride);
    const std::unique_ptr<CSdxWorkout> workout = ExportTestRides::load(ride);
    QVERIFY(workout);
    TcxWorkoutWriter writer;
    XmlNode root;
    QString error;
    // Parses the file first, then checks the whole tree against the TCX rules and reports every
    // fault.
    QVERIFY2(XmlTree::read(written(writer, *workout), root, &error), qPrintable(error));
    const QStringList faults = XmlTree::check(root, tcxRules());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    const XmlNode *activity = path(&root, {"Activities", "Activity"});
    QVERIFY(activity);
    const QString sport = activity->attributes.value(QStringLiteral("Sport")).toString();
    // Only these three sport names are accepted, and the sport must be Running exactly when the
    // ride's sport is Run.
    QVERIFY2(QStringLiteral("Running,Biking,Other").split(QLatin1Char(',')).contains(sport),
             qPrintable(sport));
    // The activity Id is the start time in UTC.
    QCOMPARE(parseTime(activity->childText(QStringLiteral("Id"))), workout->time().toUTC());
    const bool running = workout->sportType() == QLatin1String("Run");
    QCOMPARE(sport == QLatin1String("Running"), running);

    // Laps: one per segment in start order, or one for the whole ride.
    QList<CSdxSegment> segments = workout->Segments();
    // The expected laps are the segments ordered by start, with equal starts kept in stored order.
    std::stable_sort(
        segments.begin(), segments.end(),
        [](const CSdxSegment &a, const CSdxSegment &b) { return a.start() < b.start(); });
    if (segments.isEmpty())
        segments.append(CSdxSegment(QString(), 0, workout->duration(), workout->distance()));
    const std::vector<const XmlNode *> laps = activity->all(QStringLiteral("Lap"));
    QCOMPARE(int(laps.size()), segments.size());

    // One sample index runs across all laps, so points must appear in sample order, each sample
    // once, with none repeated between laps.
    int sample = 0;
    using namespace SdxChannel;
    for (size_t lapIndex = 0; lapIndex < laps.size(); ++lapIndex) {
        const XmlNode &lap = *laps[lapIndex];
        const CSdxSegment &segment = segments.at(int(lapIndex));
        const QDateTime lapStart =
            workout->time().toUTC().addMSecs(std::llround(segment.start() * 1000));
        QCOMPARE(parseTime(lap.attributes.value(QStringLiteral("StartTime")).toString()), lapStart);
        // A missing TotalTimeSeconds becomes -1 and so fails; distance is compared only when the
        // segment has one.
        QCOMPARE(floatOf(lap.childText(QStringLiteral("TotalTimeSeconds"))).value_or(-1),
                 float(segment.duration()));
        if (segment.value())
            QCOMPARE(floatOf(lap.childText(QStringLiteral("DistanceMeters"))).value_or(-1),
                     float(*segment.value()));
        for (const XmlNode *track : lap.all(QStringLiteral("Track"))) {
            for (const XmlNode *point : track->all(QStringLiteral("Trackpoint"))) {
                // Checked before SampleAt, so an extra point fails instead of reading past the
                // samples.
                QVERIFY2(sample < workout->SamplesCount(), "more points than samples");
                const CSdxSample &values = workout->SampleAt(sample);
                const QDateTime moment = momentOf(*workout, sample);
                const QString where = QStringLiteral("point %1").arg(sample);
                // A point belongs to its lap: at or after the lap start, except that the first lap
                // also takes earlier samples, and before the next lap's start unless it is the
                // last lap. With laps starting at 60 s and 120 s, a sample at 119.999 s goes to
                // the lap at 60 s and one at 120 s to the next.
                QVERIFY2(moment >= lapStart || lapIndex == 0, qPrintable(where));
                QVERIFY2(lapIndex + 1 == laps.size() ||
                             moment < workout->time().toUTC().addMSecs(std::llround(
                                          segments.at(int(lapIndex) + 1).start() * 1000)),
                         qPrintable(where));
                QCOMPARE(parseTime(point->childText(QStringLiteral("Time"))), moment);
                // Position is written only when both coordinates are present, so a lone latitude
                // writes neither.
                const bool positioned = values.HasValue(Latitude) && values.HasValue(Longitude);
                QCOMPARE(floatOf(textAt(*point, {"Position", "LatitudeDegrees"})),
                         positioned ? channel(values, Latitude) : std::nullopt);
                QCOMPARE(floatOf(textAt(*point, {"Position", "LongitudeDegrees"})),
                         positioned ? channel(values, Longitude) : std::nullopt);
                QCOMPARE(floatOf(point->childText(QStringLiteral("AltitudeMeters"))),
                         channel(values, Elevation));
                QCOMPARE(floatOf(point->childText(QStringLiteral("DistanceMeters"))),
                         channel(values, Distance));
                // Heart rate is written as a whole number of at most 255.
                QCOMPARE(floatOf(textAt(*point, {"HeartRateBpm", "Value"})),
                         whole(values, HeartRate, 255));
                const auto cadence = whole(values, Cadence, 254);
                // Cadence goes in the Cadence element for other sports and in TPX RunCadence for
                // running, never in both, and is capped at 254.
                QCOMPARE(floatOf(point->childText(QStringLiteral("Cadence"))),
                         running ? std::nullopt : cadence);
                QCOMPARE(floatOf(textAt(*point, {"Extensions", "TPX", "RunCadence"})),
                         running ? cadence : std::nullopt);
                // Speed is written as the raw float, and power as a whole number up to 65535.
                QCOMPARE(floatOf(textAt(*point, {"Extensions", "TPX", "Speed"})),
                         channel(values, Speed));
                QCOMPARE(floatOf(textAt(*point, {"Extensions", "TPX", "Watts"})),
                         whole(values, Power, 65535));
                ++sample;
            }
        }
    }
    // Every sample must appear as a point, positioned or not.
    QCOMPARE(sample, workout->SamplesCount());
}

void TestXmlExport::gpxFollowsSchemaAndKeepsEveryPositionedPoint_data()
{
    // Uses the same rides as the TCX test.
    tcxFollowsSchemaAndKeepsEveryPoint_data();
}

void TestXmlExport::gpxFollowsSchemaAndKeepsEveryPositionedPoint()
{
    QFETCH(QString, ride);
    const std::unique_ptr<CSdxWorkout> workout = ExportTestRides::load(ride);
    QVERIFY(workout);
    using namespace SdxChannel;
    std::vector<int> positioned;
    for (int i = 0; i < workout->SamplesCount(); ++i) {
        const CSdxSample &sample = workout->SampleAt(i);
        // A sample is written only with both coordinates, latitude within plus or minus 90
        // inclusive and longitude strictly within plus or minus 180; a longitude of -180 or a NaN
        // coordinate excludes it.
        if (sample.HasValue(Latitude) && sample.HasValue(Longitude) &&
            std::abs(sample.Value(Latitude)) <= 90 && std::abs(sample.Value(Longitude)) < 180)
            positioned.push_back(i);
    }
    GpxWorkoutWriter writer;
    // A track of no points would be an empty file reported as written.
    if (positioned.empty()) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The write must fail with a no-positions error and leave the buffer empty.
        QVERIFY(!writer.write(&buffer, *workout));
        QVERIFY2(writer.errorString().contains(QLatin1String("no positions")),
                 qPrintable(writer.errorString()));
        QVERIFY(buffer.data().isEmpty());
        return;
    }
    XmlNode root;
    QString error;
    QVERIFY2(XmlTree::read(written(writer, *workout), root, &error), qPrintable(error));
    const QStringList faults = XmlTree::check(root, gpxRules());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The root declares GPX version 1.1, and the metadata time is the ride's start in UTC.
    QCOMPARE(root.attributes.value(QStringLiteral("version")).toString(), QStringLiteral("1.1"));
    QCOMPARE(parseTime(textAt(root, {"metadata", "time"})), workout->time().toUTC());

    // Points are gathered across every track and segment in document order, so the i-th point must
    // match the i-th positioned sample.
    std::vector<const XmlNode *> points;
    for (const XmlNode *track : root.all(QStringLiteral("trk"))) {
        for (const XmlNode *segment : track->all(QStringLiteral("trkseg"))) {
            const auto inSegment = segment->all(QStringLiteral("trkpt"));
            points.insert(points.end(), inSegment.begin(), inSegment.end());
        }
    }
    // Equal counts mean no point is written for a sample without a valid position.
    QCOMPARE(points.size(), positioned.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const XmlNode &point = *points[i];
        const CSdxSample &values = workout->SampleAt(positioned[i]);
        // Latitude and longitude are attributes and are compared as the stored floats.
        QCOMPARE(floatOf(point.attributes.value(QStringLiteral("lat")).toString()),
                 channel(values, Latitude));
        QCOMPARE(floatOf(point.attributes.value(QStringLiteral("lon")).toString()),
                 channel(values, Longitude));
        QCOMPARE(floatOf(point.childText(QStringLiteral("ele"))), channel(values, Elevation));
        QCOMPARE(parseTime(point.childText(QStringLiteral("time"))),
                 momentOf(*workout, positioned[i]));
        // Temperature goes to atemp as it is, while heart rate, cadence and power follow the same
        // whole-number limits as in TCX.
        QCOMPARE(floatOf(textAt(point, {"extensions", "TrackPointExtension", "atemp"})),
                 channel(values, Temperature));
        QCOMPARE(floatOf(textAt(point, {"extensions", "TrackPointExtension", "hr"})),
                 whole(values, HeartRate, 255));
        QCOMPARE(floatOf(textAt(point, {"extensions", "TrackPointExtension", "cad"})),
                 whole(values, Cadence, 254));
        QCOMPARE(floatOf(textAt(point, {"extensions", "TrackPointExtension", "speed"})),
                 channel(values, Speed));
        QCOMPARE(floatOf(textAt(point, {"extensions", "PowerInWatts"})),
                 whole(values, Power, 65535));
    }
}

// Runs the tests without a GUI application; the moc include builds the meta-object code for the
// class declared here.
QTEST_GUILESS_MAIN(TestXmlExport)
#include "tst_xmlexport.moc"
