// HubMeter decoding speed and memory: a download stream of 1,000,000 records per format.
#include "HubMeterLog.h"
#include "ParseRides.h"

#include "CSdxWorkout.h"
#include "ProgressMonitor.h"

#include <QBuffer>
#include <QDateTime>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>

using namespace hubmeter;

namespace {

// Counts every record, markers included: 50 time records (one per 20,000), 450 settings records at
// the other multiples of 2,000, and 999,500 data records.
constexpr qint64 RecordCount = 1000000;
// A new ride every 20,000 records, a new interval every 2,000.
constexpr qint64 RideRecords = 20000;
constexpr qint64 IntervalRecords = 2000;

// The record layouts of one format, for building a realistic stream.
struct Format
{
    quint8 code;
    quint8 timeMarker;
    Record (*settings)(int intervalNumber);
    Record (*data)(quint32 noise);
};

Record settings6X(int n)
{
    // The interval number goes in the low nibble of the fourth byte, so it wraps after 15:
    // interval 17 is written as 1.
    return {0x40, 0x08, 0x30, quint8(n & 0x0F), 0x00, 0x00};
}

// 2-4 rotations, torque 200-499, wheel period 400-599, cadence and heart rate varying.
Record data6X(quint32 x)
{
    // High bits go in the second byte, torque's in the upper nibble: torque 300 (0x12C) and period
    // 500 (0x1F4) give 0x11, 0x2C, 0xF4.
    const int torque = 200 + int(x % 300);
    const int period = 400 + int((x >> 9) % 200);
    return {quint8(0x80 | (2 + x % 3)),
            quint8(((torque >> 8) << 4) | (period >> 8)),
            quint8(torque),
            quint8(period),
            quint8(80 + x % 20),
            quint8(130 + (x >> 5) % 40)};
}

Record settings80(int n)
{
    return {quint8(n & 0x0F), 0xD2, 100, 0x00, 0x00, 0x00};
}

// 5-9 m, 8-12 m/s, 150-349 W.
Record data80(quint32 x)
{
    // Speed's top eight bits fill the second byte, its low nibble sits above power's ninth bit:
    // speed 1000 (0x3E8), power 300 (0x12C) give 0x3E, 0x81, 0x2C.
    const int speed = 800 + int(x % 400);
    const int power = 150 + int((x >> 9) % 200);
    return {quint8(0x40 | (5 + x % 5)),
            quint8(speed >> 4),
            quint8(((speed & 0x0F) << 4) | (power >> 8)),
            quint8(power),
            quint8(80 + x % 20),
            quint8(130 + (x >> 5) % 40)};
}

Record settings81(int n)
{
    return {0x00, 0x08, 0x30, quint8(n & 0x0F), 100, 0x00};
}

// 3-5 rotations, wheel period 400-599, 150-349 W.
Record data81(quint32 x)
{
    const int period = 400 + int(x % 200);
    const int power = 150 + int((x >> 9) % 200);
    return {quint8(0x40 | (3 + x % 3)),
            quint8(period >> 4),
            quint8(((period & 0x0F) << 4) | (power >> 8)),
            quint8(power),
            quint8(80 + x % 20),
            quint8(130 + (x >> 5) % 40)};
}

// The order fixes the benchmark argument: index 0 is format 0x63 and 4 is 0x81. The first three
// share one layout and time marker.
const std::array<Format, 5> Formats{{
    {0x63, 0x60, settings6X, data6X},
    {0x64, 0x60, settings6X, data6X},
    {0x70, 0x60, settings6X, data6X},
    {0x80, 0x10, settings80, data80},
    {0x81, 0x10, settings81, data81},
}};

Record timeRecord(quint8 marker, const QDateTime &time)
{
    // Seconds are split: top three bits above the day (1-31), low three above the hour (0-23); 45
    // s puts 5 in both, giving day | 0xA0 and hour | 0xA0.
    const QDate d = time.date();
    const QTime t = time.time();
    return {marker,
            quint8(d.year() - 2000),
            quint8(d.month()),
            quint8(d.day() | ((t.second() >> 3) << 5)),
            quint8(t.hour() | ((t.second() & 7) << 5)),
            quint8(t.minute())};
}

// Header, then rides of data records with a time record before each ride and a settings
// record before each interval.
QByteArray makeStream(const Format &format)
{
    QByteArray stream("WVU");
    stream.append(char(format.code)).append(char(1)).append(char(0));
    stream.reserve(int((RecordCount + 1) * RecordSize));
    // Each ride starts one day after the previous one, at the same time of day.
    QDateTime rideStart(QDate(2012, 5, 1), QTime(7, 0));
    quint32 noise = 12345;
    auto append = [&stream](const Record &r) {
        stream.append(reinterpret_cast<const char *>(r.data()), RecordSize);
    };
    for (qint64 i = 0; i < RecordCount; ++i) {
        // Ride boundaries are tested first, so at i = 20,000 the time record wins over the
        // interval; i = 22,000 gets settings for interval 11.
        if (i % RideRecords == 0) {
            append(timeRecord(format.timeMarker, rideStart));
            rideStart = rideStart.addDays(1);
        } else if (i % IntervalRecords == 0) {
            append(format.settings(int(i / IntervalRecords)));
        } else {
            // A 32-bit linear congruential step, wrapping through quint32, with a fixed seed so
            // every run and format sees the same sequence; the shift drops the low bits, whose
            // short periods would repeat visibly.
            noise = noise * 1664525u + 1013904223u;
            append(format.data(noise >> 8));
        }
    }
    return stream;
}

const QByteArray &streamFor(int index)
{
    // One stream per format, built on first use and kept for the process; index must lie in 0 to
    // 4.
    static std::array<QByteArray, Formats.size()> streams;
    if (streams[size_t(index)].isEmpty())
        streams[size_t(index)] = makeStream(Formats[size_t(index)]);
    return streams[size_t(index)];
}

Workouts decode(const QByteArray &stream, ProgressMonitor *monitor)
{
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    Workouts workouts;
    QString error;
    // A decode failure ends the program, so no timing is ever taken of a partial result.
    if (!tryParseRides(&buffer, 3600, monitor, workouts, error))
        qFatal("decoding failed: %s", qPrintable(error));
    return workouts;
}

void setLabel(benchmark::State &state, int index)
{
    // Prints the code in hex, e.g. 0x63 gives "format 0x63".
    state.SetLabel(
        QStringLiteral("format 0x%1").arg(Formats[size_t(index)].code, 0, 16).toStdString());
}

void BM_Decode(benchmark::State &state)
{
    const int index = int(state.range(0));
    const QByteArray &stream = streamFor(index);
    qint64 samples = 0;
    size_t rides = 0;
    // Each pass decodes from scratch and frees its workouts at the end of the pass, so the release
    // is timed too.
    for (auto _ : state) {
        ProgressMonitor monitor;
        monitor.setRange(0, stream.size());
        const Workouts workouts = decode(stream, &monitor);
        rides = workouts.size();
        samples = 0;
        for (const auto &workout : workouts)
            samples += workout->SamplesCount();
    }
    setLabel(state, index);
    state.SetItemsProcessed(state.iterations() * RecordCount);
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.counters["records_per_s"] =
        benchmark::Counter(double(RecordCount), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["samples"] = double(samples);
    state.counters["rides"] = double(rides);
}
BENCHMARK(BM_Decode)->DenseRange(0, int(Formats.size()) - 1)->Unit(benchmark::kMillisecond);

// The same decode with the category's debug lines on but thrown away: what the per-record
// lines would cost if they were not skipped while the category is off.
void discard(QtMsgType, const QMessageLogContext &, const QString &) {}

void BM_DecodeDebugOn(benchmark::State &state)
{
    const QByteArray &stream = streamFor(0);
    // Turns the category's debug lines on for this run only; the rules are cleared and the
    // previous handler restored afterwards, so later benchmarks decode with them off.
    QLoggingCategory::setFilterRules(QStringLiteral("logbridge.hubmeter.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(discard);
    for (auto _ : state)
        benchmark::DoNotOptimize(decode(stream, nullptr).size());
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    setLabel(state, 0);
    state.counters["records_per_s"] =
        benchmark::Counter(double(RecordCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeDebugOn)->Iterations(1)->Unit(benchmark::kMillisecond);

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

long maxRssKiB()
{
    rusage usage{};
    // ru_maxrss is the peak resident set, reported in KiB on Linux.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Samples the heap at every progress report (each 256 records) and keeps the highest.
class HeapWatch : public ProgressMonitor
{
public:
    size_t peak = 0;

protected:
    void report(const QString &, double) override { peak = qMax(peak, heapInUse()); }
};

struct MemoryFigures
{
    double peakRssGrowth = 0; // bytes the process's peak resident set grew by
    double peakHeap = 0;      // highest heap in use seen during the decode, above the start
    double retainedHeap = 0;  // heap the decoded workouts hold at the end
};

// Runs in a fresh child process, so that the peak resident set belongs to this decode alone.
MemoryFigures measureInChild(const QByteArray &stream)
{
    int fds[2];
    // The child sends its figures back as raw struct bytes; both ends are the same program, so the
    // layout matches.
    if (pipe(fds) != 0)
        qFatal("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        malloc_trim(0);
        const long rssBefore = maxRssKiB();
        const size_t heapBefore = heapInUse();
        HeapWatch watch;
        watch.setRange(0, stream.size());
        const Workouts workouts = decode(stream, &watch);
        MemoryFigures figures;
        figures.retainedHeap = double(heapInUse() - heapBefore);
        // Also takes the final heap, since the last progress report can come before the decode's
        // final allocations.
        figures.peakHeap = double(qMax(watch.peak, heapInUse()) - heapBefore);
        figures.peakRssGrowth = double(maxRssKiB() - rssBefore) * 1024;
        const ssize_t written = write(fds[1], &figures, sizeof figures);
        // _exit skips the forked copy's exit handlers and static destructors; the status tells the
        // parent whether the whole struct was written.
        _exit(written == ssize_t(sizeof figures) ? 0 : 1);
    }
    // With its own write end closed, the parent's read returns short if the child dies before
    // writing.
    close(fds[1]);
    MemoryFigures figures;
    const ssize_t got = read(fds[0], &figures, sizeof figures);
    close(fds[0]);
    int status = 0;
    // Any nonzero status, including death by a signal, counts as failure.
    waitpid(child, &status, 0);
    if (got != ssize_t(sizeof figures) || status != 0)
        qFatal("memory measurement failed");
    return figures;
}

void BM_PeakMemory(benchmark::State &state)
{
    const int index = int(state.range(0));
    // The stream is built here, before the fork, so it is part of neither figure.
    const QByteArray &stream = streamFor(index);
    MemoryFigures figures;
    for (auto _ : state)
        figures = measureInChild(stream);
    setLabel(state, index);
    constexpr double MiB = 1024.0 * 1024.0;
    state.counters["input_MiB"] = double(stream.size()) / MiB;
    state.counters["peak_rss_growth_MiB"] = figures.peakRssGrowth / MiB;
    state.counters["peak_heap_MiB"] = figures.peakHeap / MiB;
    state.counters["retained_MiB"] = figures.retainedHeap / MiB;
    // Retained heap divided by all 1,000,000 records, markers included.
    state.counters["retained_B_per_record"] = figures.retainedHeap / double(RecordCount);
}
BENCHMARK(BM_PeakMemory)
    ->DenseRange(0, int(Formats.size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
