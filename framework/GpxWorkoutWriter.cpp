// Writes a workout as a GPX 1.1 track.
#include "GpxWorkoutWriter.h"

#include "CSdxWorkout.h"

#include <QIODevice>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

// The default namespace of every standard element; the two extension namespaces below are bound to
// the gpxtpx and gpxpx prefixes in write().
const QString GpxWorkoutWriter::Namespace = QStringLiteral("http://www.topografix.com/GPX/1/1");
const QString GpxWorkoutWriter::TrackPointNamespace =
    QStringLiteral("http://www.garmin.com/xmlschemas/TrackPointExtension/v2");
const QString GpxWorkoutWriter::PowerNamespace =
    QStringLiteral("http://www.garmin.com/xmlschemas/PowerExtension/v1");

namespace {

// A position needs both channels, latitude in -90 to 90 and longitude from -180 up to but not
// including 180.
bool hasPosition(const CSdxSample &sample)
{
    using namespace SdxChannel;
    if (!sample.HasValue(Latitude) || !sample.HasValue(Longitude))
        return false;
    const float latitude = sample.Value(Latitude);
    const float longitude = sample.Value(Longitude);
    return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude < 180;
}
} // namespace

// The same channels as FIT except Distance, which GPX points do not carry.
quint32 GpxWorkoutWriter::carriedChannels() const
{
    using namespace SdxChannel;
    return (1u << Power) | (1u << HeartRate) | (1u << Cadence) | (1u << Speed) | (1u << Elevation) |
           (1u << TimeOffset) | (1u << Latitude) | (1u << Longitude) | (1u << Temperature);
}

bool GpxWorkoutWriter::write(QIODevice *device, const CSdxWorkout &workout)
{
    if (!requireStart(workout))
        return false;
    const auto &samples = workout.Samples();
    // This check runs before the writer is created, so on this path nothing is written to the
    // device.
    if (std::none_of(samples.begin(), samples.end(), hasPosition))
        return fail(tr("The workout has no positions, which the points of a GPX track need."));
    using namespace SdxChannel;
    const QDateTime start = workout.time();

    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    // The namespaces are declared before the root element so they appear on the gpx element.
    xml.writeDefaultNamespace(Namespace);
    xml.writeNamespace(TrackPointNamespace, QStringLiteral("gpxtpx"));
    xml.writeNamespace(PowerNamespace, QStringLiteral("gpxpx"));
    xml.writeStartElement(Namespace, QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("Logbridge"));
    xml.writeStartElement(Namespace, QStringLiteral("metadata"));
    // The metadata time is the workout start, at offset 0.
    xml.writeTextElement(Namespace, QStringLiteral("time"), utcText(start, 0));
    xml.writeEndElement();
    xml.writeStartElement(Namespace, QStringLiteral("trk"));
    if (!workout.sportType().isEmpty())
        xml.writeTextElement(Namespace, QStringLiteral("type"), workout.sportType());
    xml.writeStartElement(Namespace, QStringLiteral("trkseg"));
    for (int i = 0; i < workout.SamplesCount(); ++i) {
        const CSdxSample &sample = workout.SampleAt(i);
        // Samples without a position are skipped; the others keep the times of their own sample
        // index.
        if (!hasPosition(sample))
            continue;
        xml.writeStartElement(Namespace, QStringLiteral("trkpt"));
        xml.writeAttribute(QStringLiteral("lat"), numberText(sample.Value(Latitude)));
        xml.writeAttribute(QStringLiteral("lon"), numberText(sample.Value(Longitude)));
        if (sample.HasValue(Elevation))
            xml.writeTextElement(Namespace, QStringLiteral("ele"),
                                 numberText(sample.Value(Elevation)));
        xml.writeTextElement(Namespace, QStringLiteral("time"),
                             utcText(start, sampleTime(workout, i)));

        const bool temperature = sample.HasValue(Temperature);
        // Each value is asked of wholeNumber() with its upper limit; a value it gives nothing for
        // is left out of the point.
        const auto heartRate = wholeNumber(sample, HeartRate, MaxHeartRate);
        const auto cadence = wholeNumber(sample, Cadence, MaxCadence);
        const bool speed = sample.HasValue(Speed);
        const auto watts = wholeNumber(sample, Power, MaxWatts);
        // extensions is written only when some value is present, and TrackPointExtension only when
        // one of its four is; power sits directly under extensions, outside TrackPointExtension.
        if (temperature || heartRate || cadence || speed || watts) {
            xml.writeStartElement(Namespace, QStringLiteral("extensions"));
            if (temperature || heartRate || cadence || speed) {
                xml.writeStartElement(TrackPointNamespace, QStringLiteral("TrackPointExtension"));
                if (temperature)
                    xml.writeTextElement(TrackPointNamespace, QStringLiteral("atemp"),
                                         numberText(sample.Value(Temperature)));
                if (heartRate)
                    xml.writeTextElement(TrackPointNamespace, QStringLiteral("hr"),
                                         QString::number(*heartRate));
                if (cadence)
                    xml.writeTextElement(TrackPointNamespace, QStringLiteral("cad"),
                                         QString::number(*cadence));
                if (speed)
                    xml.writeTextElement(TrackPointNamespace, QStringLiteral("speed"),
                                         numberText(sample.Value(Speed)));
                xml.writeEndElement();
            }
            if (watts)
                xml.writeTextElement(PowerNamespace, QStringLiteral("PowerInWatts"),
                                     QString::number(*watts));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    // Errors are checked once at the end; any write error reports the device's error string.
    if (xml.hasError())
        return fail(device->errorString());
    return true;
}
