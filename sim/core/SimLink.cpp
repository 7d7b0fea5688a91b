// The wire between the host and a simulated device.
#include "SimLink.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace Sim {

// The first due time starts at now, so the first answer cannot be scheduled in the past. unplug=0
// makes the link unplugged from this moment.
SimLink::SimLink(std::unique_ptr<DeviceModel> model, const FaultPlan &faults, Clock &clock)
    : m_model(std::move(model))
    , m_faults(faults)
    , m_clock(clock)
{
    m_lastDueUs = m_clock.nowUs();
    if (m_faults.unplugAfter == 0)
        m_unplugUs = m_lastDueUs;
}

void SimLink::setLine(const LineSettings &line)
{
    m_line = line;
    m_model->lineChanged(*this);
}

bool SimLink::isUnplugged() const
{
    return m_unplugUs >= 0 && m_clock.nowUs() >= m_unplugUs;
}

// drop-host positions count every byte the host wrote, before any is dropped. A write that loses
// every byte reaches no model and is no step. Otherwise it becomes step m_steps, and the answers
// sent during received are held so finishStep can aim faults at them. While plugged in, the full
// length is reported as written.
qint64 SimLink::write(const char *data, qint64 length)
{
    if (isUnplugged())
        return -1;
    QByteArray delivered;
    for (qint64 i = 0; i < length; ++i) {
        if (!m_faults.dropHost.contains(m_hostCount++))
            delivered.append(data[i]);
    }
    if (delivered.isEmpty())
        return length;
    m_step = m_steps++;
    m_model->received(delivered, *this);
    finishStep(delivered.size());
    return length;
}

// Inside a step the bytes are held for finishStep. Outside one, as from lineChanged, they are
// queued at once and no step fault is aimed at them. The delay fault is added on top of the
// model's own delay, and a negative delay counts as 0.
void SimLink::send(const QByteArray &bytes, int delayMs)
{
    const qint64 readyUs = m_clock.nowUs() + qint64(qMax(delayMs, 0) + m_faults.delayMs) * 1000;
    if (m_step >= 0)
        m_held.append({bytes, readyUs});
    else
        queue(bytes, readyUs, -1, 0);
}

// m_step is cleared first, so sends made later fall outside this step. Example: a step named in
// step-drop whose answers total 7 bytes has middle 3, which is the fourth byte across all its
// answers.
void SimLink::finishStep(qint64 hostBytes)
{
    const int step = m_step;
    m_step = -1;
    const QList<HeldAnswer> held = std::exchange(m_held, {});
    qint64 answerBytes = 0;
    for (const HeldAnswer &answer : held)
        answerBytes += answer.bytes.size();
    if (!m_stepLogPath.isEmpty()) {
        QFile log(m_stepLogPath);
        if (log.open(QIODevice::Append))
            log.write(QStringLiteral("step %1: host %2 answer %3\n")
                          .arg(step)
                          .arg(hostBytes)
                          .arg(answerBytes)
                          .toUtf8());
    }
    // A silent step's bytes never enter the queue, and the return comes before the step-unplug
    // handling below.
    if (m_faults.silentFromStep >= 0 && step >= m_faults.silentFromStep) {
        // Lost answers still count for the faults aimed at byte positions.
        m_answerCount += answerBytes;
        return;
    }
    const bool aimed = m_faults.dropInStep.contains(step) ||
                       m_faults.corruptInStep.contains(step) || step == m_faults.unplugInStep;
    const qint64 middle = aimed ? answerBytes / 2 : -1;
    qint64 offset = 0;
    for (const HeldAnswer &answer : held) {
        queue(answer.bytes, answer.readyUs, middle, offset);
        offset += answer.bytes.size();
    }
    // A step with no answer bytes never reaches a middle byte in queue, so its unplug is set here.
    // It comes right after the write and no earlier than the last queued byte's due time.
    if (step == m_faults.unplugInStep && m_unplugUs < 0)
        m_unplugUs = std::max(m_lastDueUs, m_clock.nowUs());
}

void SimLink::queue(const QByteArray &bytes, qint64 readyUs, qint64 middle, qint64 offset)
{
    // With pace each byte is due one byte time after the one before it; without pace several bytes
    // can share a due time.
    const qint64 byteUs = m_faults.pace ? m_line.byteTimeUs() : 0;
    // m_steps was raised by the write being finished, so this is that step's number; bytes sent
    // outside a step have middle -1 and are never aimed at.
    const int step = m_steps - 1;
    for (char byte : bytes) {
        const qint64 position = m_answerCount++;
        const bool inMiddle = middle >= 0 && offset++ == middle;
        if (inMiddle && step == m_faults.unplugInStep && m_unplugUs < 0)
            m_unplugUs = std::max(m_lastDueUs, m_clock.nowUs());
        // Once an unplug time is set, every later byte is discarded, even one that would have
        // arrived before it.
        if (m_faults.silent || m_faults.dropReply.contains(position) || m_unplugUs >= 0 ||
            (inMiddle && m_faults.dropInStep.contains(step)))
            continue;
        if (m_faults.corruptReply.contains(position) ||
            (inMiddle && m_faults.corruptInStep.contains(step)))
            byte = char(~byte);
        // Bytes leave one after another: none overtakes one sent before it.
        m_lastDueUs = std::max(readyUs, m_lastDueUs) + byteUs;
        m_pending.push_back({byte, m_lastDueUs});
        // Counts queued bytes after drops, so unplug=3 breaks the link at the due time of the
        // third byte actually delivered.
        if (++m_queuedCount == m_faults.unplugAfter)
            m_unplugUs = m_lastDueUs;
    }
}

// Due times never decrease along the queue, so stopping at the first byte not yet due misses none.
qint64 SimLink::takeArrived(char *data, qint64 maxSize)
{
    const qint64 nowUs = m_clock.nowUs();
    qint64 count = 0;
    while (count < maxSize && !m_pending.empty() && m_pending.front().dueUs <= nowUs) {
        data[count++] = m_pending.front().byte;
        m_pending.pop_front();
    }
    return count;
}

// Returns -1 only when unplugged with nothing left to deliver, so bytes that came due before the
// unplug are still handed out. Otherwise it sleeps until the earliest of the deadline, the next
// due byte and the unplug time. With a ManualClock a 100 ms time-out therefore ends without real
// waiting.
qint64 SimLink::read(char *data, qint64 maxSize, int timeoutMs)
{
    if (maxSize <= 0)
        return 0;
    if (isUnplugged() && m_pending.empty())
        return -1;
    const qint64 deadlineUs = m_clock.nowUs() + qint64(qMax(timeoutMs, 0)) * 1000;
    qint64 count = 0;
    for (;;) {
        count += takeArrived(data + count, maxSize - count);
        if (count == maxSize || (isUnplugged() && m_pending.empty()))
            return count;
        const qint64 nowUs = m_clock.nowUs();
        if (nowUs >= deadlineUs)
            return count;
        qint64 wakeUs = deadlineUs;
        if (!m_pending.empty())
            wakeUs = std::min(wakeUs, m_pending.front().dueUs);
        if (m_unplugUs >= 0)
            wakeUs = std::min(wakeUs, std::max(m_unplugUs, nowUs));
        m_clock.sleepUntilUs(wakeUs);
    }
}

qint64 SimLink::bytesAvailable() const
{
    const qint64 nowUs = m_clock.nowUs();
    qint64 count = 0;
    for (const Pending &pending : m_pending) {
        if (pending.dueUs > nowUs)
            break;
        ++count;
    }
    return count;
}

// Only bytes that have already arrived are discarded; those still due later stay queued.
void SimLink::purgeReceived()
{
    const qint64 nowUs = m_clock.nowUs();
    while (!m_pending.empty() && m_pending.front().dueUs <= nowUs)
        m_pending.pop_front();
}

// Queued bytes are discarded whether due or not, and the next answer is scheduled from now. The
// step count and the byte positions keep counting.
void SimLink::reset()
{
    m_pending.clear();
    m_lastDueUs = m_clock.nowUs();
    m_model->reset();
}

} // namespace Sim
