// A pseudo-terminal pair for tests: the code under test opens the slave path as a serial port,
// the test plays the device on the master side.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && (grantpt(m_master) != 0 || unlockpt(m_master) != 0))
            closeMaster();
        if (m_master >= 0) {
            char name[128] = {};
            if (ptsname_r(m_master, name, sizeof name) == 0)
                m_slavePath = QString::fromLocal8Bit(name);
        }
    }
    ~PseudoTerminal() { closeMaster(); }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return m_master >= 0 && !m_slavePath.isEmpty(); }
    int master() const { return m_master; }
    QString slavePath() const { return m_slavePath; }

    bool write(const QByteArray &bytes)
    {
        return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Reads up to `count` bytes, waiting at most `timeoutMs` in all.
    QByteArray read(int count, int timeoutMs)
    {
        QByteArray bytes;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (bytes.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd request{m_master, POLLIN, 0};
            if (left.count() <= 0 || poll(&request, 1, int(left.count())) <= 0)
                break;
            char buffer[512];
            const ssize_t got = ::read(
                m_master, buffer, std::min<size_t>(sizeof buffer, size_t(count - bytes.size())));
            if (got <= 0)
                break;
            bytes.append(buffer, int(got));
        }
        return bytes;
    }

    // The far end goes away, as an unplugged adapter does.
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_slavePath;
};

// Runs a device script on its own thread and waits for it when it goes out of scope.
class DeviceThread
{
public:
    template <typename Script>
    explicit DeviceThread(Script script)
        : m_thread(script)
    {
    }
    ~DeviceThread() { m_thread.join(); }

private:
    std::thread m_thread;
};

inline void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
