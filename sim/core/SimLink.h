// The wire between the host and a simulated device: carries host bytes to the device model
// and its answers back, each answer byte arriving at its own time, with faults injected.
#pragma once

#include "DeviceModel.h"
#include "FaultPlan.h"
#include "SimClock.h"

#include <QList>
#include <QString>

#include <deque>
#include <memory>

namespace Sim {

class SimLink : private DeviceOutput
{
public:
    // The clock must outlive the link.
    SimLink(std::unique_ptr<DeviceModel> model, const FaultPlan &faults, Clock &clock);

    void setLine(const LineSettings &line);
    LineSettings line() const override { return m_line; }

    // Hands the host's bytes to the device; returns how many it took, or -1 once unplugged.
    qint64 write(const char *data, qint64 length);
    // Waits until `maxSize` answer bytes arrived or `timeoutMs` passed, and returns the count
    // (0 after a time-out). Once the link is unplugged, a read returns what had arrived and
    // every later read returns -1 at once.
    qint64 read(char *data, qint64 maxSize, int timeoutMs);
    // Answer bytes that have arrived and wait to be read.
    qint64 bytesAvailable() const;
    // Drops the answer bytes that have arrived; those still on their way keep coming.
    void purgeReceived();
    // Drops every pending answer and lets the device start over.
    void reset();
    bool isUnplugged() const;
    // Appends a line "step <n>: host <bytes> answer <bytes>" to this file for every step, so
    // that a test can learn a conversation's steps from a clean run before it aims faults.
    void logStepsTo(const QString &path) { m_stepLogPath = path; }

private:
    struct Pending
    {
        char byte;
        qint64 dueUs;
    };
    // An answer the device sent while it took a host write, held until the write's step is
    // over so that a step's faults can see the whole answer.
    struct HeldAnswer
    {
        QByteArray bytes;
        qint64 readyUs;
    };

    void send(const QByteArray &bytes, int delayMs) override;
    qint64 nowMs() const override { return m_clock.nowMs(); }
    qint64 takeArrived(char *data, qint64 maxSize);
    // Puts answer bytes on the wire after the link's faults. `middle` is the position within the
    // step's answer of its first byte, or -1 for bytes sent outside a step.
    void queue(const QByteArray &bytes, qint64 readyUs, qint64 middle, qint64 offset);
    void finishStep(qint64 hostBytes);

    std::unique_ptr<DeviceModel> m_model;
    FaultPlan m_faults;
    Clock &m_clock;
    LineSettings m_line;
    std::deque<Pending> m_pending;
    qint64 m_lastDueUs = 0;
    qint64 m_answerCount = 0; // answer bytes the device sent, dropped ones included
    qint64 m_queuedCount = 0; // answer bytes put on the wire
    qint64 m_hostCount = 0;   // bytes the host wrote
    qint64 m_unplugUs = -1;   // when the link breaks; -1 while it holds
    int m_step = -1;          // the step being taken; -1 outside a host write
    int m_steps = 0;          // steps taken
    QList<HeldAnswer> m_held; // the current step's answer
    QString m_stepLogPath;
};

} // namespace Sim
