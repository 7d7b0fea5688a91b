// The ride preview of a day-long ride recorded once a second: building what it plots, and the
// time from asking for the preview to its first paint (offscreen). Also the identity key that
// every ride gets as it joins the queue.
#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "RidePreviewModel.h"
#include "RidePreviewPanel.h"
#include "WorkoutKey.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int Seconds = 24 * 3600;

// Power, heart rate, speed, cadence, elevation and position every second, with a ten-minute
// pause every four hours and a lap every hour.
CSdxWorkout *dayLongRide()
{
    auto *workout = new CSdxWorkout;
    workout->setTime(QDateTime(QDate(2024, 6, 1), QTime(6, 0), Qt::UTC));
    workout->setDevice(
        new CSdxDevice(QStringLiteral("1"), QStringLiteral("Unit"), QStringLiteral("Bench")));
    workout->SamplesReserve(Seconds);
    for (int i = 0; i < Seconds; ++i) {
        if (i % (4 * 3600) < 600 && i >= 3600)
            continue;
        const float t = float(i);
        CSdxSample sample;
        sample.AddValue(SdxChannel::TimeOffset, t);
        sample.AddValue(SdxChannel::Power, 180.0f + float(i % 97) * 1.5f);
        sample.AddValue(SdxChannel::HeartRate, 120.0f + float(i % 41));
        sample.AddValue(SdxChannel::Cadence, 85.0f + float(i % 11));
        sample.AddValue(SdxChannel::Speed, 8.0f + std::sin(t / 60.0f));
        sample.AddValue(SdxChannel::Elevation, 400.0f + 200.0f * std::sin(t / 3000.0f));
        sample.AddValue(SdxChannel::Latitude, 47.3f + 0.2f * std::sin(t / 9000.0f));
        sample.AddValue(SdxChannel::Longitude, 8.5f + 0.2f * std::cos(t / 9000.0f));
        workout->SamplesAppend(std::move(sample));
    }
    for (int hour = 0; hour < 24; ++hour)
        workout->SegmentsAppend(
            CSdxSegment(QStringLiteral("Lap %1").arg(hour + 1), hour * 3600.0, 3600));
    return workout;
}

const CLogbridgeSdxWorkout &ride()
{
    static const CLogbridgeSdxWorkout workout(false, dayLongRide());
    return workout;
}

void setSamples(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * ride().workout()->SamplesCount());
}

void BM_PreviewModel(benchmark::State &state)
{
    for (auto _ : state) {
        RidePreviewModel model(*ride().workout());
        benchmark::DoNotOptimize(model.traces().size());
    }
    setSamples(state);
}
BENCHMARK(BM_PreviewModel)->Unit(benchmark::kMillisecond);

// From the request to a painted panel of the window's usual size: the model, the charts and
// one full paint.
void BM_PreviewFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        RidePreviewPanel panel;
        panel.resize(1200, 700);
        panel.showWorkout(&ride());
        const QPixmap painted = panel.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    setSamples(state);
}
BENCHMARK(BM_PreviewFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorkoutKey(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WorkoutKey::of(*ride().workout()));
    setSamples(state);
}
BENCHMARK(BM_WorkoutKey)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
