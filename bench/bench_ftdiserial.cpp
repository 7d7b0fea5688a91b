// A paced HubMeter download over the two back ends of the FTDI adapter, side by side: the D2XX
// library (the simulated one) and the kernel's serial driver (a pseudo-terminal with the
// simulated unit on its master side). Each reports its elapsed time over the wire-time bound,
// the time the bytes the unit sent need at 9600 baud.
#include "FTD2XXIODevice.h"
#include "FtdiSerialDevice.h"
#include "HubMeter.h"
#include "PtyHost.h"
#include "SimulatedD2xxRestart.h"

#include "ProgressMonitor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

using hubmeter::HubMeter;

namespace {

constexpr double Baud = 9600;
constexpr double BitsPerByte = 10; // start bit, 8 data bits, stop bit
// One ride of 700 records: three blocks of the ride memory.
const char UnitOptions[] = "rides=1;records=700";

enum Backend { D2xx, KernelSerial };

// Passes reads and writes through to the adapter, counting the bytes the unit sent.
class CountingDevice : public QIODevice
{
public:
    explicit CountingDevice(QIODevice *inner)
        : m_inner(inner)
    {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 received = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = m_inner->read(data, maxSize);
        received += qMax<qint64>(got, 0);
        return got;
    }
    qint64 writeData(const char *data, qint64 length) override
    {
        return m_inner->write(data, length);
    }

private:
    QIODevice *m_inner;
};

class QuietMonitor : public ProgressMonitor
{
protected:
    void report(const QString &, double) override {}
};

void BM_PacedHubMeterDownload(benchmark::State &state)
{
    const Backend backend = Backend(state.range(0));
    std::unique_ptr<Sim::PtyHost> unit;
    double elapsed = 0;
    double wireBytes = 0;
    for (auto _ : state) {
        std::unique_ptr<QIODevice> port;
        if (backend == D2xx) {
            qputenv("LOGBRIDGE_SIM_MODEL", "hubmeter");
            qputenv("LOGBRIDGE_SIM_OPTIONS", UnitOptions);
            qputenv("LOGBRIDGE_SIM_FAULTS", "pace");
            port = std::make_unique<FTD2XXIODevice>(0, HubMeter::linkSettings());
        } else {
            Sim::SimConfig config;
            config.model = QStringLiteral("hubmeter");
            QString error;
            Sim::SimConfig::parseOptions(QLatin1String(UnitOptions), &config.options, &error);
            Sim::FaultPlan::parse(QStringLiteral("pace"), &config.faults, &error);
            unit = Sim::PtyHost::start(config, &error);
            if (!unit) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            port = std::make_unique<FtdiSerialDevice>(unit->slavePath(), HubMeter::linkSettings());
        }
        if (!port->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            state.SkipWithError(qPrintable(port->errorString()));
            return;
        }
        CountingDevice counted(port.get());
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        QuietMonitor monitor;
        QElapsedTimer timer;
        timer.start();
        HubMeter link(&counted, true);
        const qint64 bytes = link.downloadRides(&output, monitor);
        elapsed = timer.nsecsElapsed() / 1e9;
        if (bytes <= 0 || link.endedEarly()) {
            state.SkipWithError("the download did not complete");
            return;
        }
        wireBytes = double(counted.received);
        state.SetIterationTime(elapsed);
    }
    const double bound = wireBytes * BitsPerByte / Baud;
    state.SetLabel(backend == D2xx ? "D2XX library (simulated)"
                                   : "kernel serial (pseudo-terminal)");
    state.counters["wire_bytes"] = wireBytes;
    state.counters["wire_bound_s"] = bound;
    state.counters["elapsed_s"] = elapsed;
    state.counters["elapsed_over_bound"] = elapsed / bound;
}
BENCHMARK(BM_PacedHubMeterDownload)
    ->Arg(D2xx)
    ->Arg(KernelSerial)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    restartWithSimulatedD2xx(argv);
    // The serial port watches its descriptor with notifiers, which need the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
