// SRM PowerControl V: decoding a raw file of 5,000 ride blocks (records per second), and a
// download of 200 blocks from the simulated unit paced at 9600 baud, measured against the time
// its answers need on the wire.
#include "CrankfiveLink.h"
#include "PacketTypes.h"
#include "RawPacketFile.h"
#include "RideParser.h"
#include "crankfive/CrankfiveMemory.h"

#include "ICommProvider.h"
#include "ProgressMonitor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPluginLoader>

#include <benchmark/benchmark.h>

using namespace crankfive;

namespace {

// Spread by rawFileOf over 50 generated rides of 100 blocks, and written as the total into the
// first block.
constexpr int ParsedBlocks = 5000;
constexpr int DownloadedBlocks = 200;
// Feeds only the records counter: 5000 × 11 = 55,000 records credited per parse.
constexpr int RecordsPerBlock = 11;

// Builds the file in memory: the fixed settings packets, then each generated block as a block
// packet. The per-ride count uses integer division, so 5010 blocks still gives 100 a ride.
QByteArray rawFileOf(int blocks)
{
    Sim::CrankfiveMemoryPlan plan;
    plan.rides = 50;
    plan.blocksPerRide = blocks / plan.rides;
    const Sim::CrankfiveMemory memory = Sim::CrankfiveMemory::generate(plan);
    std::vector<CPacket> packets{CPacket(WakePacket, QByteArray("O\x2c\x24")),
                                 CPacket(SlopePacket, QByteArray("D\x01\x15")),
                                 CPacket(OffsetPacket, QByteArray("E\x01\x50")),
                                 CPacket(WheelPacket, QByteArray("F\x08\x30")),
                                 CPacket(InitialsPacket, QByteArray("MABC     "))};
    for (int index = 0; index < memory.blockCount(); ++index) {
        QByteArray block = memory.block(index);
        if (index == 0)
            block.prepend(QByteArray("\0", 1) + char(blocks >> 8) + char(blocks & 0xFF));
        packets.emplace_back(BlockPacket, block);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    RawPacketFile::write(&buffer, packets);
    return buffer.data();
}

void BM_ParseRawFile(benchmark::State &state)
{
    // Built once outside the timed loop, so iterations time only reading and parsing.
    const QByteArray file = rawFileOf(ParsedBlocks);
    std::size_t workouts = 0;
    for (auto _ : state) {
        // QBuffer needs a non-const array, so each pass wraps a local copy.
        QByteArray copy = file;
        QBuffer input(&copy);
        input.open(QIODevice::ReadOnly);
        std::vector<CPacket> packets;
        RawPacketFile::read(&input, packets);
        RideParser parser(3600, QDate::currentDate());
        workouts = parser.parse(packets, nullptr).size();
        benchmark::DoNotOptimize(workouts);
    }
    // The iteration-invariant rate multiplies 55,000 by the iterations and divides by elapsed
    // time, giving records per second.
    state.counters["records"] = benchmark::Counter(double(ParsedBlocks * RecordsPerBlock),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["workouts"] = double(workouts);
}
BENCHMARK(BM_ParseRawFile)->Unit(benchmark::kMillisecond);

void BM_DownloadAt9600(benchmark::State &state)
{
    QPluginLoader loader(QStringLiteral(LOGBRIDGE_SIM_PROVIDER));
    auto *provider = qobject_cast<ICommProvider *>(loader.instance());
    if (!provider) {
        state.SkipWithError("the simulated serial-port provider did not load");
        return;
    }
    // Set before the link is built in the loop: the crankfive unit with one ride of 200 blocks,
    // paced.
    qputenv("LOGBRIDGE_SIM_MODEL", "crankfive");
    qputenv("LOGBRIDGE_SIM_OPTIONS",
            QByteArray("rides=1;blocks=") + QByteArray::number(DownloadedBlocks));
    qputenv("LOGBRIDGE_SIM_FAULTS", "pace");
    // What the unit sends: the plain wake-up and settings answers, the first block with its
    // 3 leading bytes, then 64-byte blocks; 10 bits a byte at 9600 baud.
    const double answerBytes = 3 + 3 * 3 + 9 + 3 + DownloadedBlocks * 64.0;
    const double wireSeconds = answerBytes * 10 / 9600;
    double elapsed = 0;
    int blocks = 0;
    for (auto _ : state) {
        int generation = CrankfiveLink::PlainGeneration;
        CrankfiveLink link(provider, QStringLiteral("sim:crankfive"), generation);
        Framework::PacketList packets;
        QElapsedTimer timer;
        timer.start();
        blocks = link.readDevice(packets, DeviceCallbackAdapter()).blocksRead;
        elapsed = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(elapsed);
    }
    state.counters["blocks"] = blocks;
    state.counters["wire_s"] = wireSeconds;
    // Near 1 means the download kept pace with the wire; above 1 is time spent beyond the bytes'
    // transfer.
    state.counters["elapsed_per_wire"] = elapsed / wireSeconds;
}
BENCHMARK(BM_DownloadAt9600)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
