// SDX write and read speed, and the memory a stored sample value takes.
#include "CSdxWorkout.h"
#include "SdxParser.h"
#include "SdxWriter.h"

#include <QBuffer>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <memory>

namespace {

// Every benchmark builds or reads this many samples, about 27.8 hours at one a second. Item counts
// and per-value figures divide by it.
constexpr int SampleCount = 100000;

// A ride recorded once a second: the eight channels a GPS head unit with power fills.
std::unique_ptr<CSdxWorkout> makeRide(int channels)
{
    auto workout = std::make_unique<CSdxWorkout>();
    workout->setTime(QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC));
    workout->setDuration(SampleCount);
    workout->SamplesReserve(SampleCount);
    // Channels past the eighth cycle through these four ids. With channels 12, c runs from 8 to 11
    // and adds each id once; with 8 the inner loop adds none.
    const int extra[] = {SdxChannel::Torque, SdxChannel::Elevation, SdxChannel::Temperature,
                         SdxChannel::PowerShare};
    for (int i = 0; i < SampleCount; ++i) {
        CSdxSample sample;
        const float t = float(i);
        sample.AddValue(SdxChannel::TimeOffset, t);
        sample.AddValue(SdxChannel::Power, 180.0f + float(i % 97) * 1.5f);
        sample.AddValue(SdxChannel::HeartRate, 120.0f + float(i % 41));
        sample.AddValue(SdxChannel::Cadence, 85.0f + float(i % 11));
        sample.AddValue(SdxChannel::Speed, 8.0f + std::sin(t / 60.0f));
        sample.AddValue(SdxChannel::Distance, t * 8.13f);
        sample.AddValue(SdxChannel::Latitude, 47.3f + t * 1.3e-6f);
        sample.AddValue(SdxChannel::Longitude, 8.5f + t * 0.9e-6f);
        for (int c = 8; c < channels; ++c)
            sample.AddValue(extra[(c - 8) % 4], float(i % 300) * 0.25f);
        workout->SamplesAppend(std::move(sample));
    }
    return workout;
}

// Writes one workout to memory with the same writer and label as the write benchmark, so no file
// is touched. This gives the read and memory benchmarks their input bytes.
QByteArray writeRide(const CSdxWorkout &workout)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SdxWriter writer;
    writer.write(&buffer, {&workout}, QStringLiteral("bench"));
    return buffer.data();
}

// Rates are per iteration: items are 100,000 samples times the iteration count, and bytes are the
// size of one file times it.
void setThroughput(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * SampleCount);
    state.counters["file_bytes"] = double(bytes);
    state.counters["values"] = double(SampleCount) * 8;
}

void BM_SdxWrite(benchmark::State &state)
{
    const auto ride = makeRide(8);
    qint64 bytes = 0;
    for (auto _ : state) {
        // A fresh buffer and writer on each pass, so every iteration writes the whole file from
        // empty and bytes ends as the size of one file.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        SdxWriter writer;
        if (!writer.write(&buffer, {ride.get()}, QStringLiteral("bench")))
            state.SkipWithError("write failed");
        bytes = buffer.size();
        // Keeps the written bytes observable so the write is not optimized away.
        benchmark::DoNotOptimize(buffer.data().constData());
    }
    setThroughput(state, bytes);
}
BENCHMARK(BM_SdxWrite)->Unit(benchmark::kMillisecond);

void BM_SdxRead(benchmark::State &state)
{
    // The input is made once, outside the timed loop, so only parsing is measured.
    const QByteArray bytes = writeRide(*makeRide(8));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        SdxParser parser(&buffer);
        // Skips with an error when parsing fails or the first workout does not come back with all
        // 100,000 samples.
        if (!parser.parse() || parser.document().WorkoutAt(0)->SamplesCount() != SampleCount)
            state.SkipWithError("read failed");
    }
    setThroughput(state, bytes.size());
}
BENCHMARK(BM_SdxRead)->Unit(benchmark::kMillisecond);

// Heap in use, every allocator path included (operator new and Qt's own malloc calls), plus
// the allocator's per-block overhead: what the process really pays.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Memory of a workout of 100,000 samples with the given number of channels, built by a
// decoder (reserve, then append) and as the parser hands it back.
void BM_SampleMemory(benchmark::State &state)
{
    const int channels = int(state.range(0));
    size_t built = 0;
    size_t parsed = 0;
    for (auto _ : state) {
        // Both figures are differences in heap in use, so whatever was already allocated before
        // the step drops out.
        const size_t before = heapInUse();
        auto ride = makeRide(channels);
        built = heapInUse() - before;

        const QByteArray bytes = writeRide(*ride);
        // The built ride is freed before the parse baseline is taken. Its blocks are then back
        // with the allocator, and the parse figure counts only what the parser allocates.
        ride.reset();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const size_t beforeParse = heapInUse();
        SdxParser parser(&buffer);
        parser.parse();
        parsed = heapInUse() - beforeParse;
    }
    // For 12 channels this is 1,200,000 values; 24,000,000 bytes built would then give 20 bytes
    // per value.
    const double values = double(SampleCount) * channels;
    state.counters["sizeof_sample"] = double(sizeof(CSdxSample));
    state.counters["bytes_per_value"] = double(built) / values;
    state.counters["bytes_per_value_parsed"] = double(parsed) / values;
    state.counters["bytes_per_sample"] = double(built) / SampleCount;
}
// Each channel count runs once, and the counters come from that single pass.
BENCHMARK(BM_SampleMemory)->Arg(8)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
