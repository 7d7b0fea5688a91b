// Export speed: a 100,000-sample ride written as FIT, TCX, GPX and CSV, in megabytes of output
// a second.
#include "CSdxWorkout.h"
#include "WorkoutExportWriter.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int SampleCount = 100000;

// A ride recorded once a second by a GPS head unit with power: eleven channels a sample, laps
// every 10 km and a pause.
std::unique_ptr<CSdxWorkout> makeRide()
{
    // Every value is a fixed function of the index i: power 180 + (i % 97) × 1.5 spans 180 to 324,
    // and distance i × 8.13 reaches about 813 km.
    auto workout = std::make_unique<CSdxWorkout>();
    workout->setTime(QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC));
    workout->setDuration(SampleCount);
    workout->setSportType(QStringLiteral("Bike"));
    // Reserved up front for all 100,000 samples.
    workout->SamplesReserve(SampleCount);
    for (int i = 0; i < SampleCount; ++i) {
        CSdxSample sample;
        const float t = float(i);
        sample.AddValue(SdxChannel::Power, 180.0f + float(i % 97) * 1.5f);
        sample.AddValue(SdxChannel::HeartRate, 120.0f + float(i % 41));
        sample.AddValue(SdxChannel::Cadence, 85.0f + float(i % 11));
        sample.AddValue(SdxChannel::Speed, 8.0f + std::sin(t / 60.0f));
        sample.AddValue(SdxChannel::Elevation, 400.0f + std::sin(t / 900.0f) * 150.0f);
        sample.AddValue(SdxChannel::TimeOffset, t);
        sample.AddValue(SdxChannel::Distance, t * 8.13f);
        sample.AddValue(SdxChannel::Latitude, 47.3f + t * 1.3e-6f);
        sample.AddValue(SdxChannel::Longitude, 8.5f + t * 0.9e-6f);
        sample.AddValue(SdxChannel::Temperature, 18.0f + float(i % 600) / 100.0f);
        workout->SamplesAppend(std::move(sample));
    }
    // 1230 samples × 8.13 ≈ 10,000 m a lap; laps start while lap × 1230 < 100,000, giving 82, the
    // last cut to 370.
    for (int lap = 0; lap * 1230 < SampleCount; ++lap)
        workout->SegmentsAppend(CSdxSegment(QStringLiteral("Lap %1").arg(lap + 1), lap * 1230.0,
                                            std::min(1230.0, SampleCount - lap * 1230.0)));
    // A stop at 50,000 and a restart at 50,060 form the one pause, 60 units long.
    workout->EventsAppend(CSdxEvent(0, CSdxEvent::Start));
    workout->EventsAppend(CSdxEvent(50000, CSdxEvent::Stop));
    workout->EventsAppend(CSdxEvent(50060, CSdxEvent::Start));
    return workout;
}

const CSdxWorkout &ride()
{
    // Built on the first call only and shared by every format, outside each timed loop.
    static const std::unique_ptr<CSdxWorkout> workout = makeRide();
    return *workout;
}

void exportRide(benchmark::State &state, const char *format)
{
    const CSdxWorkout &workout = ride();
    const std::unique_ptr<WorkoutExportWriter> writer =
        WorkoutExportWriter::create(QLatin1String(format));
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray output;
        // Reserves the last pass's output size (zero at first), so later passes do not pay for
        // growing the array.
        output.reserve(int(bytes));
        QBuffer buffer(&output);
        buffer.open(QIODevice::WriteOnly);
        // A failing writer skips the benchmark with the writer's own error text.
        if (!writer->write(&buffer, workout)) {
            state.SkipWithError(qPrintable(writer->errorString()));
            return;
        }
        bytes = output.size();
        benchmark::DoNotOptimize(output.constData());
    }
    // Bytes come from the last pass's size; each pass credits 100,000 samples as items.
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * SampleCount);
    state.counters["file_bytes"] = double(bytes);
}

} // namespace

// Registers exportRide as exportRide/fit and so on, passing the format name through.
BENCHMARK_CAPTURE(exportRide, fit, "fit")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportRide, tcx, "tcx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportRide, gpx, "gpx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportRide, csv, "csv")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
