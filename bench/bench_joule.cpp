// Joule figures: decoding a packet store of 20,000 pages (records per second, peak memory), and
// a 200-page ride downloaded from the simulated unit paced at 57,600 baud, against the time its
// bytes need on the wire. Run with the simulated libftd2xx.so's folder on LD_LIBRARY_PATH (the
// program sets it and starts itself again when it is missing).
#include "DeviceProgressWithMinMax.h"
#include "JouleDevice.h"
#include "JouleGpsDevice.h"
#include "JoulePacket.h"
#include "JouleParser.h"
#include "joule/JouleMemory.h"

#include "CPacket.h"
#include "FTD2XXIODevice.h"
#include "SimulatedD2xxRestart.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

using namespace Joule;

namespace {

constexpr int StorePages = 20000;
constexpr int RecordsPerPage = 64;
constexpr int DownloadPages = 200;
constexpr double Baud = 57600;
constexpr double BitsPerByte = 10; // start bit, 8 data bits, stop bit

// GPS rides of 100 pages each (a header and 99 pages of records) until the store holds 20,000.
const Framework::PacketList &decodeStore()
{
    static const Framework::PacketList store = [] {
        Sim::JouleMemoryPlan plan;
        plan.rides = StorePages / 100;
        plan.samplesPerRide = 99 * RecordsPerPage;
        plan.lapSamples = 600;
        plan.pauseSeconds = 0;
        const Sim::JouleMemory memory = Sim::JouleMemory::generate(Sim::JouleKind::Gps, plan);
        Framework::PacketList packets;
        for (int ride = 0; ride < memory.rideCount(); ++ride) {
            for (const QByteArray &page : memory.ride(ride).pages)
                packets.add(Command::Page, JoulePacket::build(Command::Page, page));
        }
        return packets;
    }();
    return store;
}

size_t decode(const Framework::PacketList &store)
{
    Framework::DeviceProgressWithMinMax progress{DeviceCallbackAdapter()};
    JouleGpsDevice handler;
    size_t samples = 0;
    for (const auto &workout : JouleParser(&store, &progress, &handler).parse())
        samples += size_t(workout->SamplesCount());
    return samples;
}

void BM_DecodeStore(benchmark::State &state)
{
    const Framework::PacketList &store = decodeStore();
    size_t samples = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(samples = decode(store));
    state.counters["pages"] = double(store.packets().size());
    state.counters["samples"] = double(samples);
    state.counters["records_per_s"] =
        benchmark::Counter(double(store.packets().size()) * RecordsPerPage,
                           benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeStore)->Unit(benchmark::kMillisecond);

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Samples the heap in use at every progress report (once a packet) and keeps the highest.
class HeapWatch : public Framework::IDeviceProgress
{
public:
    size_t peak = 0;
    void setRange(double, double) override {}
    void report(const QString &, double) override { peak = qMax(peak, heapInUse()); }
    bool isCancelled() override { return false; }
};

// The highest heap in use during a decode, above what was in use before it, and what the
// decoded workouts still hold at its end.
void BM_DecodeStorePeakMemory(benchmark::State &state)
{
    const Framework::PacketList &store = decodeStore();
    double peak = 0;
    double retained = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = heapInUse();
        HeapWatch watch;
        JouleGpsDevice handler;
        const Workouts workouts = JouleParser(&store, &watch, &handler).parse();
        peak = double(qMax(watch.peak, heapInUse()) - before);
        retained = double(heapInUse() - before);
    }
    constexpr double MiB = 1024.0 * 1024.0;
    state.counters["store_MiB"] = double(store.total()) / MiB;
    state.counters["peak_heap_MiB"] = peak / MiB;
    state.counters["retained_MiB"] = retained / MiB;
}
BENCHMARK(BM_DecodeStorePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Does nothing but let the link run.
class QuietProgress : public Framework::IDeviceProgress
{
public:
    void setRange(double, double) override {}
    void report(const QString &, double) override {}
    bool isCancelled() override { return false; }
};

void BM_PacedDownload(benchmark::State &state)
{
    const int samples = (DownloadPages - 1) * RecordsPerPage;
    qputenv("LOGBRIDGE_SIM_MODEL", "joulegps");
    qputenv("LOGBRIDGE_SIM_OPTIONS",
            QStringLiteral("rides=1;lap=0;pause=0;samples=%1").arg(samples).toUtf8());
    qputenv("LOGBRIDGE_SIM_FAULTS", "pace");
    double wireBytes = 0;
    double elapsed = 0;
    int pages = 0;
    for (auto _ : state) {
        FTD2XXIODevice port(0, JouleDevice::linkSettings());
        if (!port.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            state.SkipWithError("the simulated adapter does not open");
            return;
        }
        Framework::PacketList store;
        QuietProgress progress;
        JouleGpsDevice handler;
        JouleDevice link(&store, &port, &progress, &handler);
        RideSummaries summaries;
        link.downloadRideSummaries(summaries);
        QElapsedTimer timer;
        timer.start();
        const qint64 before = qint64(store.packets().size());
        link.downloadWorkouts(summaries);
        elapsed = timer.nsecsElapsed() / 1e9;
        wireBytes = 0;
        pages = 0;
        for (size_t i = size_t(before); i < store.packets().size(); ++i) {
            wireBytes += JoulePacket::escape(store.packets()[i].bytes()).size();
            pages += store.packets()[i].type() == Command::Page ? 1 : 0;
        }
        state.SetIterationTime(elapsed);
    }
    const double bound = wireBytes * BitsPerByte / Baud;
    state.counters["pages"] = pages;
    state.counters["wire_bytes"] = wireBytes;
    state.counters["wire_bound_s"] = bound;
    state.counters["elapsed_s"] = elapsed;
    state.counters["elapsed_over_bound"] = elapsed / bound;
}
BENCHMARK(BM_PacedDownload)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    restartWithSimulatedD2xx(argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
