// PowerControl VI/7 figures: the parse of a raw file of 2,000 training files of 500 records
// (records per second, peak memory), and a download of 100 data blocks from the simulated head
// unit through the simulated D2XX library at the line's real pace, against the time its bytes
// need on the wire.
#include "CSRMPC6.h"
#include "FTD2XXTransport.h"
#include "SrmRawFile.h"
#include "SrmTrainingParser.h"
#include "cranksix/SrmPc6Memory.h"

#include "CSdxDocument.h"
#include "CSdxWorkout.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

using namespace cranksix;

namespace {

constexpr int Files = 2000;
constexpr int RecordsPerFile = 500;
constexpr qint64 RecordCount = qint64(Files) * RecordsPerFile;
constexpr int DownloadBlocks = 100;
// One start bit, eight data bits and one stop bit at 38400 baud.
constexpr double ByteSeconds = 10.0 / 38400.0;

void appendPacket(QByteArray &raw, const QByteArray &frame)
{
    char word[4];
    qToLittleEndian(quint32(frame.size() + 8), word);
    raw.append(word, 4).append(QByteArray(4, '\0'));
    qToLittleEndian(quint32(frame.size()), word);
    raw.append(word, 4).append(frame);
}

// The raw file a download of the generated memory writes: every header and data block reply.
const QByteArray &rawFile()
{
    static QByteArray raw;
    if (!raw.isEmpty())
        return raw;
    Sim::SrmPc6MemoryPlan plan;
    plan.files = Files;
    plan.recordsPerFile = RecordsPerFile;
    plan.pauseMinutes = 120;
    const Sim::SrmPc6Memory memory = Sim::SrmPc6Memory::generate(plan);
    raw = QByteArray::fromHex("1201181200");
    for (int f = 0; f < memory.fileCount(); ++f) {
        const Sim::SrmPc6File &file = memory.file(f);
        appendPacket(raw, Sim::SrmPc6Memory::frame(4, 2, file.header + QByteArray(4, '\0')));
        for (const QByteArray &block : file.blocks)
            appendPacket(raw, Sim::SrmPc6Memory::frame(4, 4, block.left(block.size() - 1)));
    }
    return raw;
}

// Reads the raw file and parses it, as an import does.
int parseRawFile(const QByteArray &raw, CSdxDocument &document)
{
    QBuffer buffer;
    buffer.setData(raw);
    buffer.open(QIODevice::ReadOnly);
    std::vector<CPacket> packets;
    bool isPowerControl7 = false;
    if (!SrmRawFile::read(buffer, packets, &isPowerControl7))
        qFatal("the raw file was refused");
    return SrmTrainingParser(isPowerControl7, 3600).parse(packets, document);
}

void BM_ParseRawFile(benchmark::State &state)
{
    const QByteArray &raw = rawFile();
    qint64 samples = 0;
    int workouts = 0;
    for (auto _ : state) {
        CSdxDocument document;
        workouts = parseRawFile(raw, document);
        samples = 0;
        for (const CSdxWorkout *workout : document.Workouts())
            samples += workout->SamplesCount();
        document.deleteWorkouts();
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
    state.SetBytesProcessed(state.iterations() * raw.size());
    state.counters["records_per_s"] =
        benchmark::Counter(double(RecordCount), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["workouts"] = workouts;
    state.counters["samples"] = double(samples);
}
BENCHMARK(BM_ParseRawFile)->Unit(benchmark::kMillisecond);

long maxRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct MemoryFigures
{
    double peakRssGrowth = 0; // bytes the process's peak resident set grew by
    double retainedHeap = 0;  // heap the parsed workouts hold at the end
};

// Parses in a fresh child process, so that the peak resident set belongs to this parse alone
// (the raw file is built before the fork and counts in neither figure).
MemoryFigures measureInChild(const QByteArray &raw)
{
    int fds[2];
    if (pipe(fds) != 0)
        qFatal("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        malloc_trim(0);
        const long rssBefore = maxRssKiB();
        const size_t heapBefore = mallinfo2().uordblks;
        CSdxDocument document;
        parseRawFile(raw, document);
        MemoryFigures figures;
        figures.retainedHeap = double(mallinfo2().uordblks - heapBefore);
        figures.peakRssGrowth = double(maxRssKiB() - rssBefore) * 1024;
        const ssize_t written = write(fds[1], &figures, sizeof figures);
        _exit(written == ssize_t(sizeof figures) ? 0 : 1);
    }
    close(fds[1]);
    MemoryFigures figures;
    const ssize_t got = read(fds[0], &figures, sizeof figures);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != ssize_t(sizeof figures) || status != 0)
        qFatal("memory measurement failed");
    return figures;
}

void BM_ParsePeakMemory(benchmark::State &state)
{
    const QByteArray &raw = rawFile();
    MemoryFigures figures;
    for (auto _ : state)
        figures = measureInChild(raw);
    constexpr double MiB = 1024.0 * 1024.0;
    state.counters["raw_file_MiB"] = double(raw.size()) / MiB;
    state.counters["peak_rss_growth_MiB"] = figures.peakRssGrowth / MiB;
    state.counters["retained_MiB"] = figures.retainedHeap / MiB;
    state.counters["retained_B_per_record"] = figures.retainedHeap / double(RecordCount);
}
BENCHMARK(BM_ParsePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

class Silent : public ISRMReporter
{
public:
    void report(const QString &, int) override {}
    bool isCancelled() override { return false; }
};

void BM_DownloadAtLinePace(benchmark::State &state)
{
    qputenv("LOGBRIDGE_SIM_MODEL", "cranksix");
    qputenv("LOGBRIDGE_SIM_OPTIONS",
            QByteArray("files=1;records=") + QByteArray::number(DownloadBlocks * 16));
    qputenv("LOGBRIDGE_SIM_FAULTS", "pace");
    // Requests and replies of version, count, header and every block.
    const int wireBytes = (7 + 9) * 2 + (7 + 54) + DownloadBlocks * (7 + 264);
    const double wireSeconds = wireBytes * ByteSeconds;
    double elapsedSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        FTD2XXTransport transport;
        if (!transport.open(QString()))
            qFatal("the simulated adapter did not open: is LD_LIBRARY_PATH set?");
        Silent reporter;
        CSRMPC6 engine(&reporter, &transport);
        if (engine.DownloadTrainingFiles() != SrmResult::Success)
            qFatal("the download failed");
        elapsedSeconds = timer.nsecsElapsed() / 1e9;
    }
    state.counters["elapsed_s"] = elapsedSeconds;
    state.counters["wire_bound_s"] = wireSeconds;
    state.counters["elapsed_per_wire_bound"] = elapsedSeconds / wireSeconds;
}
BENCHMARK(BM_DownloadAtLinePace)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The simulated D2XX library is found through the loader's path, which is read at start.
    const QByteArray folder(LOGBRIDGE_SIM_FTD2XX_DIR);
    if (!qgetenv("LD_LIBRARY_PATH").split(':').contains(folder)) {
        const QByteArray path = qgetenv("LD_LIBRARY_PATH");
        qputenv("LD_LIBRARY_PATH", path.isEmpty() ? folder : folder + ':' + path);
        execv("/proc/self/exe", argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
