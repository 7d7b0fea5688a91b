// A stand-in for the hidapi library that leads to the simulated watch. Built as
// libhidapi-hidraw.so.0 into a folder of its own, so that only a process that puts that folder on
// LD_LIBRARY_PATH talks to the simulated watch instead of real HID devices.
//
// LOGBRIDGE_SIM_WATCH_DRIVE names the folder that appears as the watch's drive,
// LOGBRIDGE_SIM_WATCH_OPTIONS the watch's behaviour (see WatchOptions) and LOGBRIDGE_SIM_TRACE a
// file to which every command received is appended, one line each.
#include "SimulatedWatch.h"

#include <QFile>
#include <QQueue>
#include <QTextStream>

#include <cstdlib>
#include <cstring>
#include <hidapi/hidapi.h>
#include <memory>

#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

struct hid_device_
{
    QQueue<QByteArray> answers;
};

namespace {
constexpr unsigned short WatchVendor = 0x0CC2;
constexpr unsigned short WatchProduct = 0xD703;

struct Simulation
{
    std::unique_ptr<Sim::SimulatedWatch> watch;
    Sim::WatchOptions options;
    QString trace;
};

// The watch of this process, made on first use from the environment; null when no drive is
// configured or the options are malformed.
Simulation *simulation()
{
    static Simulation *current = [] {
        const QString drive = qEnvironmentVariable("LOGBRIDGE_SIM_WATCH_DRIVE");
        if (drive.isEmpty())
            return static_cast<Simulation *>(nullptr);
        auto *made = new Simulation;
        QString error;
        if (!Sim::WatchOptions::parse(qEnvironmentVariable("LOGBRIDGE_SIM_WATCH_OPTIONS"),
                                      &made->options, &error)) {
            qWarning("simulated watch: %s", qPrintable(error));
            delete made;
            return static_cast<Simulation *>(nullptr);
        }
        made->trace = qEnvironmentVariable("LOGBRIDGE_SIM_TRACE");
        if (!Sim::SimulatedWatch::plugIn(drive))
            qWarning("simulated watch: cannot prepare the drive %s", qPrintable(drive));
        made->watch = std::make_unique<Sim::SimulatedWatch>(drive, made->options);
        return made;
    }();
    return current;
}

void trace(const Simulation &sim, const QString &line)
{
    if (sim.trace.isEmpty())
        return;
    QFile file(sim.trace);
    if (file.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&file) << line << '\n';
}
} // namespace

SIM_EXPORT int hid_init(void)
{
    return 0;
}

SIM_EXPORT int hid_exit(void)
{
    return 0;
}

SIM_EXPORT struct hid_device_info *hid_enumerate(unsigned short vendor, unsigned short product)
{
    Simulation *sim = simulation();
    if (!sim || !sim->watch->present() || (vendor && vendor != WatchVendor) ||
        (product && product != WatchProduct))
        return nullptr;
    hid_device_info *first = nullptr;
    for (int index = sim->options.watches; index > 0; --index) {
        auto *info = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(QByteArray("sim-watch-" + QByteArray::number(index)).constData());
        info->vendor_id = WatchVendor;
        info->product_id = WatchProduct;
        info->next = first;
        first = info;
    }
    return first;
}

SIM_EXPORT void hid_free_enumeration(struct hid_device_info *devices)
{
    while (devices) {
        hid_device_info *next = devices->next;
        std::free(devices->path);
        std::free(devices);
        devices = next;
    }
}

SIM_EXPORT hid_device *hid_open_path(const char *path)
{
    Simulation *sim = simulation();
    if (!sim || !sim->watch->present() || std::strncmp(path, "sim-watch-", 10) != 0)
        return nullptr;
    return new hid_device_;
}

SIM_EXPORT int hid_write(hid_device *device, const unsigned char *data, size_t length)
{
    Simulation *sim = simulation();
    if (!device || !sim || !sim->watch->present())
        return -1;
    const QByteArray report(reinterpret_cast<const char *>(data), int(length));
    const QByteArray answer = sim->watch->answer(report);
    trace(*sim, sim->watch->log().constLast());
    if (!answer.isEmpty())
        device->answers.enqueue(answer);
    return int(length);
}

SIM_EXPORT int hid_read_timeout(hid_device *device, unsigned char *data, size_t length, int)
{
    if (!device)
        return -1;
    if (device->answers.isEmpty())
        return 0;
    const QByteArray answer = device->answers.dequeue();
    const size_t count = qMin(length, size_t(answer.size()));
    std::memcpy(data, answer.constData(), count);
    return int(count);
}

SIM_EXPORT int hid_read(hid_device *device, unsigned char *data, size_t length)
{
    return hid_read_timeout(device, data, length, 0);
}

SIM_EXPORT void hid_close(hid_device *device)
{
    delete device;
}

SIM_EXPORT const wchar_t *hid_error(hid_device *)
{
    return L"simulated watch";
}
