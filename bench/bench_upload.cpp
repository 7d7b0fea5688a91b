// Upload of 1,000 queued 50 kB workout files to the local web service, and the CPU time of
// packing them (gzip + Base64) in the program against "gzip -9 | base64" on the same bytes.
#include "ApplicationDatabase.h"
#include "CQueueUploadWorker.h"
#include "ProgramIdentity.h"
#include "SimWebService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>

namespace {

// The counts and byte rates below come from these: 1,000 files of 51,200 bytes, which is
// 51,200,000 bytes per pass.
constexpr int FileCount = 1000;
constexpr int FileSize = 50 * 1024;

// A workout file as the devices give them: one sample a second, several channels.
QByteArray workoutFile(int seed)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workout seed=\"" +
                       QByteArray::number(seed) + "\">\n";
    // Appends whole sample lines until the size reaches 50 kB, then cuts to exactly 51,200 bytes,
    // so the last line is usually cut short. The seed shifts the sine and the remainders, so the
    // files differ from one another.
    for (int t = 0; bytes.size() < FileSize; ++t) {
        // Power stays between 120 and 252: 180, plus a sine of amplitude 60, plus a remainder from
        // 0 to 12.
        const int power = 180 + int(60 * std::sin((t + seed) / 17.0)) + (t * 7 + seed) % 13;
        bytes += "<s t=\"" + QByteArray::number(t) + "\" pwr=\"" + QByteArray::number(power) +
                 "\" hr=\"" + QByteArray::number(120 + (t + seed) % 41) + "\" cad=\"" +
                 QByteArray::number(85 + t % 11) + "\" spd=\"" +
                 QByteArray::number(8.0 + std::sin(t / 60.0), 'f', 3) + "\"/>\n";
    }
    bytes.resize(FileSize);
    return bytes;
}

// A data folder with a database holding one account, and that account's queue folder.
struct Fixture
{
    // root is declared first so it exists before dataFolder is built from its path. The temporary
    // folder and everything in it are removed with the fixture.
    QTemporaryDir root;
    QString dataFolder;
    std::unique_ptr<ApplicationDatabase> database;
    QStringList paths;

    Fixture()
        : dataFolder(root.filePath(QStringLiteral("Logbridge")))
    {
        // The queue folder carries the name of the account that is set in the database below.
        QDir().mkpath(dataFolder + QStringLiteral("/queued/alice"));
        QDir().mkpath(dataFolder + QStringLiteral("/saved"));
        database = std::make_unique<ApplicationDatabase>();
        database->createDatabase(dataFolder);
        database->setUser(QStringLiteral("alice"), QStringLiteral("pw"));
    }

    // Writes ride0000.sdx to ride0999.sdx (i = 7 gives ride0007.sdx) and records their paths. Each
    // pass reuses the same names, so earlier files are overwritten.
    void fillQueue()
    {
        paths.clear();
        for (int i = 0; i < FileCount; ++i) {
            const QString path =
                dataFolder +
                QStringLiteral("/queued/alice/ride%1.sdx").arg(i, 4, 10, QLatin1Char('0'));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(workoutFile(i));
            paths.append(path);
        }
    }
};

// RUSAGE_CHILDREN counts only children that have ended and been waited for, which is why the
// pipeline waits for its shell to finish. User and system time are added together.
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QByteArray runPipeline(const QByteArray &input)
{
    QProcess process;
    // Going through sh, each run starts three processes: the shell, gzip and base64.
    process.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("gzip -9 -c | base64 -w0")});
    process.waitForStarted();
    process.write(input);
    // Closing stdin gives gzip its end of input. Without it gzip would keep waiting, and the
    // unlimited wait below would never return.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

void BM_UploadQueuedFiles(benchmark::State &state)
{
    Fixture fixture;
    SimWebService service;
    service.addAccount(QStringLiteral("alice"), QStringLiteral("pw"));
    // Argument 1 makes the service acknowledge at once; 0 leaves the delayed acknowledgment.
    service.setAcknowledgeAtOnce(state.range(0) != 0);
    service.start();
    // These values are written to the temporary config folder set in main. Host and port come from
    // the service just started, and SSL is off.
    QSettings settings;
    settings.setValue(QStringLiteral("network/host"), service.hostAndPort());
    settings.setValue(QStringLiteral("network/usessl"), false);

    int uploaded = 0;
    for (auto _ : state) {
        // Refilling the queue and clearing the service's records are kept out of the timed part.
        state.PauseTiming();
        fixture.fillQueue();
        service.clearRecords();
        state.ResumeTiming();

        CQueueUploadWorker::Settings workerSettings;
        workerSettings.dataFolder = fixture.dataFolder;
        workerSettings.serviceHost = QStringLiteral("service.logbridge.example");
        CQueueUploadWorker worker({}, workerSettings);
        QObject::connect(&worker, &CQueueUploadWorker::onUploadingFinished,
                         [&](const QString &, int count, int) { uploaded = count; });
        worker.start(QThread::HighestPriority);
        // Waits for the worker thread in 1 ms steps and handles this thread's events in between,
        // so posted events are processed while the upload runs. One more round follows after the
        // thread ends.
        while (!worker.wait(1))
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Checked once, after the last iteration: the worker's own count and the service's records
    // must both reach 1,000.
    if (uploaded != FileCount || service.uploads().size() != FileCount)
        state.SkipWithError("not every file was uploaded");
    state.counters["files_per_s"] =
        benchmark::Counter(double(FileCount), benchmark::Counter::kIsIterationInvariantRate);
    // The total of the worker's pauses over 1,000 files, divided by 1,000 to give the counter in
    // seconds.
    state.counters["pause_s"] = double(FileCount * CQueueUploadWorker::pauseFor(FileCount)) / 1000;
}

void BM_PackInProgram(benchmark::State &state)
{
    Fixture fixture;
    fixture.fillQueue();
    qint64 packedBytes = 0;
    for (auto _ : state) {
        packedBytes = 0;
        for (const QString &path : std::as_const(fixture.paths)) {
            QByteArray packed;
            // packFile does the packing in the program; the Base64 step is done here so the output
            // matches the pipeline's.
            CQueueUploadWorker::packFile(path, packed);
            const QByteArray text = packed.toBase64();
            packedBytes += text.size();
            benchmark::DoNotOptimize(text.constData());
        }
    }
    state.counters["base64_bytes"] = double(packedBytes);
    // Each iteration packs all 1,000 files, 51,200,000 bytes of input.
    state.SetBytesProcessed(state.iterations() * FileCount * FileSize);
}

// The same per file through the shell pipeline; the time is the children's CPU time.
void BM_PackWithGzipPipelinePerFile(benchmark::State &state)
{
    QList<QByteArray> files;
    for (int i = 0; i < FileCount; ++i)
        files.append(workoutFile(i));
    qint64 packedBytes = 0;
    for (auto _ : state) {
        packedBytes = 0;
        const double before = childCpuSeconds();
        for (const QByteArray &file : std::as_const(files))
            packedBytes += runPipeline(file).size();
        // With manual time, the reported time is the CPU used by the shells, gzip and base64, not
        // wall time.
        state.SetIterationTime(childCpuSeconds() - before);
    }
    state.counters["base64_bytes"] = double(packedBytes);
    state.SetBytesProcessed(state.iterations() * FileCount * FileSize);
}

// All 1,000 files as one stream: the pipeline's compression cost without 3,000 process starts.
void BM_PackWithGzipPipelineOneStream(benchmark::State &state)
{
    QByteArray all;
    for (int i = 0; i < FileCount; ++i)
        all += workoutFile(i);
    qint64 packedBytes = 0;
    for (auto _ : state) {
        const double before = childCpuSeconds();
        // One run of the pipeline over all 51,200,000 bytes.
        packedBytes = runPipeline(all).size();
        state.SetIterationTime(childCpuSeconds() - before);
    }
    state.counters["base64_bytes"] = double(packedBytes);
    state.SetBytesProcessed(state.iterations() * FileCount * FileSize);
}

} // namespace

// Argument 0: the service acknowledges like any Linux socket (delayed ACK); 1: at once.
BENCHMARK(BM_UploadQueuedFiles)
    ->ArgName("ack_at_once")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_PackInProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackWithGzipPipelinePerFile)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK(BM_PackWithGzipPipelineOneStream)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char **argv)
{
    // Settings go to a folder of the benchmark's own, never the user's.
    QTemporaryDir config;
    // The folder lives until main returns, so it outlasts every benchmark that writes settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    ProgramIdentity::apply();

    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments end the run with status 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
