/*
 * Serves each readData call from the next step of a plan of byte chunks and time-out or error
 * markers, and accepts writes until a byte allowance runs out, keeping what was written.
 */
#include "ScriptedDevice.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

ScriptedDevice::ScriptedDevice(const QList<QByteArray> &plan, AfterPlan afterPlan)
    : m_plan(plan)
    , m_afterPlan(afterPlan)
{
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

qint64 ScriptedDevice::fail()
{
    setErrorString(m_errorText);
    return -1;
}

qint64 ScriptedDevice::readData(char *data, qint64 maxSize)
{
    ++m_reads;
    if (m_plan.isEmpty())
        return m_afterPlan == AfterPlan::Error ? fail() : 0;
    const QByteArray step = m_plan.first();
    if (step == TimeOut || step == Error) {
        m_plan.removeFirst();
        return step == TimeOut ? 0 : fail();
    }
    // A read takes the smallest of the request, the piece size and what is left of the step: with
    // piece 3, a 5-byte step gives 3 bytes now and 2 on the next read.
    const int count = int(std::min({maxSize, m_piece, qint64(step.size())}));
    std::memcpy(data, step.constData(), size_t(count));
    if (count == step.size())
        m_plan.removeFirst();
    else
        m_plan.first() = step.mid(count);
    return count;
}

qint64 ScriptedDevice::writeData(const char *data, qint64 length)
{
    // A write larger than the remaining room fails whole and writes nothing; one that fits exactly
    // succeeds and leaves the room at 0.
    if (length > m_room)
        return fail();
    m_room -= length;
    m_written.append(data, int(length));
    return length;
}

} // namespace testsupport
