// Builds SDX workouts and files for the tests of file import.
#include "SdxTestFiles.h"

#include "CSdxWorkout.h"
#include "Gzip.h"
#include "SdxWriter.h"

#include <QBuffer>
#include <QFile>

#include <limits>

namespace SdxTestFiles {

// Every value depends on seed, so workouts built from different seeds differ in each field. The
// day is 17 + seed and the milliseconds are 250 + seed, so seeds 0 to 14 keep the date within May.
std::unique_ptr<CSdxWorkout> richWorkout(int seed)
{
    auto workout = std::make_unique<CSdxWorkout>();
    workout->setTime(QDateTime(QDate(2023, 5, 17 + seed), QTime(6, 30, 15, 250 + seed)));
    workout->setSportType(seed % 2 ? QStringLiteral("Run") : QStringLiteral("Bike"));
    workout->setAthleteName(QStringLiteral("Anna \"Ä\" Berg"));
    workout->setComment(
        QStringLiteral("Hill repeats\\north loop\nsecond line\t%1 \u00e9\u4e2d").arg(seed));
    workout->setDuration(3600.1 + seed);
    // As a double, 0.1 + 0.2 is 0.30000000000000004. For seed 1 the sum is 1e21, where 0.3 lies
    // far below the spacing between doubles and is lost.
    workout->setDistance(0.1 + 0.2 + seed * 1e21);

    auto *device = new CSdxDevice(QStringLiteral("SN-%1").arg(42 + seed),
                                  QStringLiteral("Velantro"), QStringLiteral("Test Unit"));
    // Only seed 0 sets an interval, so a run over several seeds writes both a set and an unset
    // interval.
    device->setInterval(seed ? std::optional<double>() : std::optional<double>(0.5));
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("firmware"), QStringLiteral("1.2.3")));
    // Seed 0 gives 65535, the largest quint16.
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("hwrev"), quint16(65535 - seed)));
    workout->setDevice(device);

    workout->SegmentsAppend(CSdxSegment(QStringLiteral("Lap 1"), 0, 1800.5, 6000.25));
    workout->SegmentsAppend(CSdxSegment(QStringLiteral("Lap 2"), 1800.5, 1799.6 + seed));
    workout->EventsAppend(CSdxEvent(0, CSdxEvent::Start));
    workout->EventsAppend(CSdxEvent(1200.75 + seed, CSdxEvent::Stop));
    workout->summary().addMinMaxAvg(QStringLiteral("Power"), 0, 812.5, 200.0 / 3 + seed);
    workout->summary().addMinMaxAvg(QStringLiteral("HR"), 61, 182, 141.1);

    const float values[] = {0.1f,
                            1.0f / 3,
                            16777217.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -0.0f,
                            51.5074f,
                            -0.1275f,
                            123456.789f};
    const int channels[] = {SdxChannel::Power,    SdxChannel::HeartRate, SdxChannel::Cadence,
                            SdxChannel::Speed,    SdxChannel::Torque,    SdxChannel::Elevation,
                            SdxChannel::Latitude, SdxChannel::Longitude, SdxChannel::Distance};
    // Sample i takes channels from index i in steps of 1 + i: sample 0 takes all nine, sample 1
    // takes 1, 3, 5, 7, sample 2 takes 2, 5, 8, and sample 3 takes 3 and 7, so each sample carries
    // a different channel set.
    for (int i = 0; i < 4; ++i) {
        CSdxSample sample;
        sample.AddValue(SdxChannel::TimeOffset, float(i) + seed);
        // The value index (c + seed + i) % 9 moves the awkward floats across channels. With seed
        // 0, sample 1's Speed (c = 3) gets values[4], the denormal.
        for (int c = i; c < 9; c += 1 + i)
            sample.AddValue(channels[c], values[(c + seed + i) % 9]);
        // Only the third sample carries extensions.
        if (i == 2) {
            sample.ExtensionsAppend(CSdxExtension(QStringLiteral("foot"), quint16(3)));
            sample.ExtensionsAppend(
                CSdxExtension(QStringLiteral("note"), QStringLiteral("gel \"now\"")));
        }
        workout->SamplesAppend(std::move(sample));
    }
    return workout;
}

// A count of 0 or less gives an empty vector.
std::vector<std::unique_ptr<CSdxWorkout>> richWorkouts(int count)
{
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    for (int seed = 0; seed < count; ++seed)
        workouts.push_back(richWorkout(seed));
    return workouts;
}

// The vector keeps ownership and the writer only gets borrowed pointers, in the vector's order. A
// failed write gives an empty array.
QByteArray sdxBytes(const std::vector<std::unique_ptr<CSdxWorkout>> &workouts)
{
    QList<const CSdxWorkout *> list;
    for (const auto &workout : workouts)
        list.append(workout.get());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SdxWriter writer;
    if (!writer.write(&buffer, list, QStringLiteral("test")))
        return QByteArray();
    return buffer.data();
}

QByteArray gzip(const QByteArray &data)
{
    return Gzip::compress(data);
}

} // namespace SdxTestFiles
