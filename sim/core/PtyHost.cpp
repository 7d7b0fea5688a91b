// Runs a simulated device behind a pseudo-terminal.
#include "PtyHost.h"

#include "ModelRegistry.h"
#include "SimClock.h"
#include "SimLink.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace Sim {

namespace {

// How often the host thread looks for bytes from the program and answers that are due.
constexpr int PollMs = 2;

// The line speed the program set on the terminal.
LineSettings lineOf(int master)
{
    // The defaults are returned when the settings cannot be read. A speed missing from the table
    // keeps the default 9600 baud, and any character size other than CS7 counts as 8 data bits.
    LineSettings line;
    termios settings{};
    if (tcgetattr(master, &settings) != 0)
        return line;
    static const struct
    {
        speed_t code;
        qint32 baud;
    } speeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
                  {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
    const speed_t code = cfgetospeed(&settings);
    for (const auto &speed : speeds) {
        if (speed.code == code)
            line.baudRate = speed.baud;
    }
    line.dataBits = (settings.c_cflag & CSIZE) == CS7 ? 7 : 8;
    line.parity = (settings.c_cflag & PARENB) != 0;
    line.stopHalfBits = (settings.c_cflag & CSTOPB) != 0 ? 4 : 2;
    return line;
}

bool sameLine(const LineSettings &a, const LineSettings &b)
{
    return a.baudRate == b.baudRate && a.dataBits == b.dataBits && a.parity == b.parity &&
           a.stopHalfBits == b.stopHalfBits;
}

} // namespace

// The model is built first, so an unknown name fails before any terminal is opened. The master is
// then granted and unlocked so that another program can open the slave path. If any of these steps
// fails, the host is destroyed on return and its destructor closes a master that was already
// opened.
std::unique_ptr<PtyHost> PtyHost::start(const SimConfig &config, QString *error)
{
    std::unique_ptr<DeviceModel> model = ModelRegistry::instance().create(config, error);
    if (!model)
        return nullptr;
    std::unique_ptr<PtyHost> host(new PtyHost);
    host->m_master = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (host->m_master < 0 || grantpt(host->m_master) != 0 || unlockpt(host->m_master) != 0 ||
        ptsname_r(host->m_master, name, sizeof name) != 0) {
        *error = QStringLiteral("no pseudo-terminal could be made");
        return nullptr;
    }
    host->m_slavePath = QString::fromLocal8Bit(name);
    auto clock = std::make_shared<SystemClock>();
    auto link = std::make_unique<SimLink>(std::move(model), config.faults, *clock);
    // The thread owns the link and shares ownership of the clock the link refers to, so both live
    // as long as the thread. It reaches the host through a raw pointer that stays valid because
    // the destructor joins the thread before the host goes away.
    host->m_thread = std::thread([raw = host.get(), clock, movedLink = std::move(link)]() mutable {
        raw->run(std::move(movedLink));
    });
    return host;
}

PtyHost::~PtyHost()
{
    // The loop sees the flag within one poll interval. The master is closed only after the thread
    // has stopped using it.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
}

// Each pass waits up to PollMs for bytes from the program and hands them to the link. It then
// writes to the master whatever answer bytes are due by now. The link read uses a zero time-out,
// so this thread never sleeps inside the link.
void PtyHost::run(std::unique_ptr<SimLink> link)
{
    LineSettings line = lineOf(m_master);
    link->setLine(line);
    char buffer[512];
    while (!m_stop) {
        pollfd request{m_master, POLLIN, 0};
        const int ready = poll(&request, 1, PollMs);
        if (ready > 0 && (request.revents & POLLIN) != 0) {
            const ssize_t count = ::read(m_master, buffer, sizeof buffer);
            if (count > 0) {
                // The program may have changed the speed before it wrote these bytes.
                const LineSettings now = lineOf(m_master);
                if (!sameLine(now, line)) {
                    line = now;
                    link->setLine(line);
                }
                link->write(buffer, count);
            }
        } else if (ready > 0) {
            // No program has the slave side open: wait for one.
            usleep(PollMs * 1000);
        }
        const qint64 due = link->read(buffer, sizeof buffer, 0);
        if (due > 0 && ::write(m_master, buffer, size_t(due)) != due)
            continue;
    }
}

} // namespace Sim
