// A writer of one workout in an exchange format, the formats there are, and what they share.
#include "WorkoutExportWriter.h"

#include "CSdxWorkout.h"
#include "CsvWorkoutWriter.h"
#include "FitWorkoutWriter.h"
#include "GpxWorkoutWriter.h"
#include "TcxWorkoutWriter.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace {
struct ChannelText
{
    int channel;
    const char *name;
    const char *unit;
};
// Display name and unit of each channel the table lists; a channel it does not list gets a generic
// name and no unit.
constexpr ChannelText ChannelTexts[] = {
    {SdxChannel::Power, "power", "W"},
    {SdxChannel::HeartRate, "heart rate", "bpm"},
    {SdxChannel::Cadence, "cadence", "rpm"},
    {SdxChannel::Speed, "speed", "m/s"},
    {SdxChannel::Torque, "torque", "Nm"},
    {SdxChannel::Elevation, "elevation", "m"},
    {SdxChannel::TimeOffset, "time", "s"},
    {SdxChannel::Distance, "distance", "m"},
    {SdxChannel::Latitude, "latitude", "deg"},
    {SdxChannel::Longitude, "longitude", "deg"},
    {SdxChannel::Temperature, "temperature", "C"},
    {SdxChannel::PowerShare, "power share", "W"},
};

// A linear search that returns null when the channel has no entry.
const ChannelText *channelText(int channel)
{
    for (const ChannelText &text : ChannelTexts) {
        if (text.channel == channel)
            return &text;
    }
    return nullptr;
}

template <typename T> QByteArray shortest(T value)
{
    // Non-finite values get the names NaN, Infinity and -Infinity instead of the nan or inf that
    // std::to_chars would produce. Finite ones get the shortest text that reads back exactly.
    if (!std::isfinite(value))
        return std::isnan(value)
                   ? QByteArrayLiteral("NaN")
                   : (value > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity"));
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QByteArray(text, int(end - text));
}
} // namespace

QList<int> WorkoutExportWriter::lostChannels(const CSdxWorkout &workout) const
{
    // Lists the channels the workout has but this format cannot carry, in ascending order.
    // Example: a workout with torque exported as TCX lists Torque, which carriedChannels leaves
    // out.
    const quint32 lost = workout.ChannelMask() & ~carriedChannels();
    QList<int> channels;
    for (int channel = 0; channel < SdxChannel::Count; ++channel) {
        if (lost & (1u << channel))
            channels.append(channel);
    }
    return channels;
}

QStringList WorkoutExportWriter::formats()
{
    // create accepts every name listed here.
    return {QStringLiteral("fit"), QStringLiteral("tcx"), QStringLiteral("gpx"),
            QStringLiteral("csv")};
}

std::unique_ptr<WorkoutExportWriter> WorkoutExportWriter::create(const QString &format)
{
    if (format == QLatin1String("fit"))
        return std::make_unique<FitWorkoutWriter>();
    if (format == QLatin1String("tcx"))
        return std::make_unique<TcxWorkoutWriter>();
    if (format == QLatin1String("gpx"))
        return std::make_unique<GpxWorkoutWriter>();
    if (format == QLatin1String("csv"))
        return std::make_unique<CsvWorkoutWriter>();
    // An unknown format yields null.
    return nullptr;
}

QString WorkoutExportWriter::channelName(int channel)
{
    const ChannelText *text = channelText(channel);
    // Example: an unlisted channel 20 is named "channel 20".
    return text ? QString::fromLatin1(text->name) : QStringLiteral("channel %1").arg(channel);
}

QString WorkoutExportWriter::channelUnit(int channel)
{
    const ChannelText *text = channelText(channel);
    return text ? QString::fromLatin1(text->unit) : QString();
}

double WorkoutExportWriter::sampleTime(const CSdxWorkout &workout, int index)
{
    const CSdxSample &sample = workout.SampleAt(index);
    // A recorded time offset wins. Otherwise the time is the index times the device interval, or
    // times 1 s when there is no device or interval. Example: index 5 at interval 0.5 gives 2.5.
    if (sample.HasValue(SdxChannel::TimeOffset))
        return sample.Value(SdxChannel::TimeOffset);
    const CSdxDevice *device = workout.sdxDevice();
    const double interval = device && device->interval() ? *device->interval() : 1.0;
    return index * interval;
}

QString WorkoutExportWriter::utcText(const QDateTime &start, double offset)
{
    // The offset is rounded to whole milliseconds, and milliseconds appear only when non-zero.
    // Example: offset 12.3456 gives .346, and offset 12 gives no fraction.
    const QDateTime moment = start.toUTC().addMSecs(std::llround(offset * 1000.0));
    const QString format = moment.time().msec() == 0 ? QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'")
                                                     : QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'");
    return QLocale::c().toString(moment, format);
}

QByteArray WorkoutExportWriter::number(float value)
{
    return shortest(value);
}

QByteArray WorkoutExportWriter::number(double value)
{
    return shortest(value);
}

std::optional<int> WorkoutExportWriter::wholeNumber(const CSdxSample &sample, int channel,
                                                    double maximum)
{
    if (!sample.HasValue(channel))
        return std::nullopt;
    const double rounded = std::round(double(sample.Value(channel)));
    // The negated test also rejects NaN, which fails every comparison. Example: 71.6 becomes 72,
    // and -0.3 rounds to -0, which passes as 0.
    if (!(rounded >= 0 && rounded <= maximum))
        return std::nullopt;
    return int(rounded);
}

bool WorkoutExportWriter::requireStart(const CSdxWorkout &workout)
{
    if (workout.time().isValid())
        return true;
    // The message names the format in upper case, e.g. TCX.
    return fail(
        tr("The workout has no start time, which a %1 file needs.").arg(format().toUpper()));
}
