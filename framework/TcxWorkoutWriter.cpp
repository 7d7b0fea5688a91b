// Writes a workout as a TCX file.
#include "TcxWorkoutWriter.h"

#include "CSdxWorkout.h"

#include <QIODevice>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

// The default namespace of every TCX element written below.
const QString TcxWorkoutWriter::Namespace =
    QStringLiteral("http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2");
const QString TcxWorkoutWriter::ExtensionNamespace =
    QStringLiteral("http://www.garmin.com/xmlschemas/ActivityExtension/v2");

namespace {
// A lap of the file: where it starts and the samples it holds.
struct Lap
{
    // Seconds from the workout start, the same scale as the sample times it is compared with.
    double start = 0;
    double duration = 0;
    // Absent when neither the segment nor the workout gives a distance; coveredDistance then fills
    // it in.
    std::optional<double> distance;
    // A half-open range [firstSample, endSample) of sample indices; equal values mean a lap
    // without samples.
    int firstSample = 0;
    int endSample = 0;
};

// The laps: one per segment in start order, each holding the samples from its start up to the
// next lap's (the first also those before it); one lap for the whole workout without segments.
std::vector<Lap> lapsOf(const CSdxWorkout &workout, const std::vector<double> &times)
{
    // Each segment's value is taken as the lap distance.
    std::vector<Lap> laps;
    for (const CSdxSegment &segment : workout.Segments())
        laps.push_back({segment.start(), segment.duration(), segment.value(), 0, 0});
    // The sort is stable, so segments with equal starts keep their listed order.
    std::stable_sort(laps.begin(), laps.end(),
                     [](const Lap &a, const Lap &b) { return a.start < b.start; });
    if (laps.empty())
        laps.push_back({0, workout.duration(), workout.distance(), 0, 0});

    int sample = 0;
    const int count = int(times.size());
    for (size_t i = 0; i < laps.size(); ++i) {
        laps[i].firstSample = sample;
        const bool last = i + 1 == laps.size();
        // Times must rise with the index. Each lap takes samples until the first one at or after
        // the next lap's start, and the last lap takes all the rest. Example: starts 0, 60, 120
        // with times 0, 30, 60, 90, 130 give [0,2), [2,4), [4,5); a sample at time -5 would still
        // fall in the first lap.
        while (sample < count && (last || times[sample] < laps[i + 1].start))
            ++sample;
        laps[i].endSample = sample;
    }
    return laps;
}

// A lap's distance when it has none of its own: the distance covered by its samples.
double coveredDistance(const CSdxWorkout &workout, const Lap &lap)
{
    // The result is the last minus the first recorded distance among the lap's samples, e.g. 850 -
    // 100 = 750 m. A lap with no distance values gives 0, and a drop is clamped to 0.
    std::optional<float> first;
    float last = 0;
    for (int i = lap.firstSample; i < lap.endSample; ++i) {
        const CSdxSample &sample = workout.SampleAt(i);
        if (!sample.HasValue(SdxChannel::Distance))
            continue;
        if (!first)
            first = sample.Value(SdxChannel::Distance);
        last = sample.Value(SdxChannel::Distance);
    }
    return first ? std::max(0.0, double(last) - double(*first)) : 0.0;
}
} // namespace

// These are the channels a trackpoint can express; lostChannels reports the workout's other
// channels.
quint32 TcxWorkoutWriter::carriedChannels() const
{
    using namespace SdxChannel;
    return (1u << Power) | (1u << HeartRate) | (1u << Cadence) | (1u << Speed) | (1u << Elevation) |
           (1u << TimeOffset) | (1u << Distance) | (1u << Latitude) | (1u << Longitude);
}

QString TcxWorkoutWriter::sportOf(const QString &sportName)
{
    // Matching is exact and case-sensitive; any other name, including an empty one, becomes Other.
    if (sportName == QLatin1String("Run"))
        return QStringLiteral("Running");
    if (sportName == QLatin1String("Bike") || sportName == QLatin1String("Mtn Bike"))
        return QStringLiteral("Biking");
    return QStringLiteral("Other");
}

bool TcxWorkoutWriter::write(QIODevice *device, const CSdxWorkout &workout)
{
    // Every timestamp in the file is the start plus an offset, so a workout without a start is
    // refused before anything is written.
    if (!requireStart(workout))
        return false;
    using namespace SdxChannel;
    const QDateTime start = workout.time();
    // Sample times are computed once and used both to split the laps and for each Time element.
    std::vector<double> times(workout.SamplesCount());
    for (int i = 0; i < workout.SamplesCount(); ++i)
        times[i] = sampleTime(workout, i);
    const QString sport = sportOf(workout.sportType());
    // Runs keep their cadence in the extension, as the schema's Cadence is a bike's.
    const bool running = sport == QLatin1String("Running");

    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    // Both namespaces are declared before the root element so they appear on it, with extension
    // elements prefixed ns3.
    xml.writeStartDocument();
    xml.writeDefaultNamespace(Namespace);
    xml.writeNamespace(ExtensionNamespace, QStringLiteral("ns3"));
    xml.writeStartElement(Namespace, QStringLiteral("TrainingCenterDatabase"));
    xml.writeStartElement(Namespace, QStringLiteral("Activities"));
    xml.writeStartElement(Namespace, QStringLiteral("Activity"));
    xml.writeAttribute(QStringLiteral("Sport"), sport);
    // The activity Id is the start time itself.
    xml.writeTextElement(Namespace, QStringLiteral("Id"), utcText(start, 0));

    for (const Lap &lap : lapsOf(workout, times)) {
        xml.writeStartElement(Namespace, QStringLiteral("Lap"));
        xml.writeAttribute(QStringLiteral("StartTime"), utcText(start, lap.start));
        xml.writeTextElement(Namespace, QStringLiteral("TotalTimeSeconds"),
                             numberText(std::max(0.0, lap.duration)));
        xml.writeTextElement(Namespace, QStringLiteral("DistanceMeters"),
                             numberText(lap.distance.value_or(coveredDistance(workout, lap))));
        // The schema requires Calories, Intensity and TriggerMethod on every lap, so fixed values
        // fill them.
        xml.writeTextElement(Namespace, QStringLiteral("Calories"), QStringLiteral("0"));
        xml.writeTextElement(Namespace, QStringLiteral("Intensity"), QStringLiteral("Active"));
        xml.writeTextElement(Namespace, QStringLiteral("TriggerMethod"), QStringLiteral("Manual"));
        // Track is opened only when the lap has samples, so an empty lap gets no empty Track. The
        // matching close below tests the same condition.
        if (lap.firstSample < lap.endSample)
            xml.writeStartElement(Namespace, QStringLiteral("Track"));
        for (int i = lap.firstSample; i < lap.endSample; ++i) {
            const CSdxSample &sample = workout.SampleAt(i);
            xml.writeStartElement(Namespace, QStringLiteral("Trackpoint"));
            xml.writeTextElement(Namespace, QStringLiteral("Time"), utcText(start, times[i]));
            // Children follow the order of the schema's Trackpoint sequence. Position needs both
            // coordinates, so a lone latitude or longitude is dropped.
            if (sample.HasValue(Latitude) && sample.HasValue(Longitude)) {
                xml.writeStartElement(Namespace, QStringLiteral("Position"));
                xml.writeTextElement(Namespace, QStringLiteral("LatitudeDegrees"),
                                     numberText(sample.Value(Latitude)));
                xml.writeTextElement(Namespace, QStringLiteral("LongitudeDegrees"),
                                     numberText(sample.Value(Longitude)));
                xml.writeEndElement();
            }
            if (sample.HasValue(Elevation))
                xml.writeTextElement(Namespace, QStringLiteral("AltitudeMeters"),
                                     numberText(sample.Value(Elevation)));
            if (sample.HasValue(Distance))
                xml.writeTextElement(Namespace, QStringLiteral("DistanceMeters"),
                                     numberText(sample.Value(Distance)));
            // wholeNumber rounds the reading and drops values outside 0 to the limit, so an
            // out-of-range reading leaves its element out.
            if (const auto heartRate = wholeNumber(sample, HeartRate, MaxHeartRate)) {
                xml.writeStartElement(Namespace, QStringLiteral("HeartRateBpm"));
                xml.writeTextElement(Namespace, QStringLiteral("Value"),
                                     QString::number(*heartRate));
                xml.writeEndElement();
            }
            const auto cadence = wholeNumber(sample, Cadence, MaxCadence);
            if (cadence && !running)
                xml.writeTextElement(Namespace, QStringLiteral("Cadence"),
                                     QString::number(*cadence));
            const auto watts = wholeNumber(sample, Power, MaxWatts);
            const bool speed = sample.HasValue(Speed);
            // The extension block is written only when it has content: speed, power or a running
            // cadence.
            if (speed || watts || (cadence && running)) {
                xml.writeStartElement(Namespace, QStringLiteral("Extensions"));
                xml.writeStartElement(ExtensionNamespace, QStringLiteral("TPX"));
                if (speed)
                    xml.writeTextElement(ExtensionNamespace, QStringLiteral("Speed"),
                                         numberText(sample.Value(Speed)));
                if (cadence && running)
                    xml.writeTextElement(ExtensionNamespace, QStringLiteral("RunCadence"),
                                         QString::number(*cadence));
                if (watts)
                    xml.writeTextElement(ExtensionNamespace, QStringLiteral("Watts"),
                                         QString::number(*watts));
                xml.writeEndElement();
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        if (lap.firstSample < lap.endSample)
            xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    // hasError reports a failed device write; the device's own error text is passed to fail().
    if (xml.hasError())
        return fail(device->errorString());
    return true;
}
