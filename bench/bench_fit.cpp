// FIT decoding speed on the six largest real files: the decoder alone, decoding into workouts,
// and a bare checksum pass over the same bytes for scale.
#include "CFitParser.h"
#include "CSdxWorkout.h"
#include "FitActivity.h"
#include "FitCrc.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// Each name is read from the LOGBRIDGE_FIT_FIXTURES folder and becomes three benchmarks, eighteen
// in all.
const char *const Files[] = {
    "Edge810-Vector-2013-08-16-15-35-10.fit",
    "developer-types-sample.fit",
    "running-with-developer-data.fit",
    "activity-small-fenix2-run.fit",
    "event_timestamp.fit",
    "sample_mulitple_header.fit",
};

// An unreadable file yields an empty array, which main treats as fatal; an empty file on disk
// fails the same way.
QByteArray readFixture(const char *name)
{
    QFile file(QStringLiteral(LOGBRIDGE_FIT_FIXTURES "/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rates use the input size and the record count of the last pass, multiplied by the iteration
// count.
void setThroughput(benchmark::State &state, const QByteArray &bytes, qint64 records)
{
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["records"] = double(records);
}

// Decoder alone: the raw message records, with a fresh activity each pass so nothing accumulates.
void decodeMessages(benchmark::State &state, const QByteArray &bytes)
{
    qint64 records = 0;
    for (auto _ : state) {
        FitActivity activity;
        if (!CFitParser::DecodeFitMessages(bytes, activity))
            state.SkipWithError("not a FIT file");
        records = qint64(activity.records.size());
        benchmark::DoNotOptimize(activity.records.data());
    }
    setThroughput(state, bytes, records);
}

// Full decode into workouts; records here are samples summed over every workout.
void decodeWorkouts(benchmark::State &state, const QByteArray &bytes)
{
    qint64 records = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CSdxWorkout>> workouts;
        if (!CFitParser::ParseFitActivity(bytes, workouts))
            state.SkipWithError("not a FIT file");
        records = 0;
        for (const auto &workout : workouts)
            records += workout->SamplesCount();
        benchmark::DoNotOptimize(workouts.data());
    }
    setThroughput(state, bytes, records);
}

// The checksum over all bytes, with no decoding, gives a floor for the two decoders' byte rates.
void checksumOnly(benchmark::State &state, const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    for (auto _ : state)
        benchmark::DoNotOptimize(FitCrc::compute(data, bytes.size()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

// Benchmarks are registered before Initialize, so RunSpecifiedBenchmarks sees them and any name
// filter applies.
int main(int argc, char **argv)
{
    for (const char *name : Files) {
        const QByteArray bytes = readFixture(name);
        // Any missing fixture stops the program with status 1 before a single benchmark runs.
        if (bytes.isEmpty()) {
            fprintf(stderr, "cannot read %s in %s\n", name, LOGBRIDGE_FIT_FIXTURES);
            return 1;
        }
        const std::string file(name);
        benchmark::RegisterBenchmark(("FitMessages/" + file).c_str(), decodeMessages, bytes)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FitWorkouts/" + file).c_str(), decodeWorkouts, bytes)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FitCrc/" + file).c_str(), checksumOnly, bytes)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
