/*
 * Percentages come from ProgressMonitor's value and range. A CallbackProgressMonitor forwards each
 * report through its adapter, which calls a callback only when one was given.
 */
#include "ProgressMonitor.h"

void DeviceCallbackAdapter::progress(const QString &text, double percent) const
{
    if (m_progress)
        m_progress(m_context, text, percent);
}

bool DeviceCallbackAdapter::isCancelled() const
{
    return m_isCancelled && m_isCancelled(m_context);
}

void ProgressMonitor::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void ProgressMonitor::progress(const QString &text, double step)
{
    m_value += step;
    report(text, percent());
}

void ProgressMonitor::progressWithValue(const QString &text, double value)
{
    m_value = value;
    report(text, percent());
}

double ProgressMonitor::percent() const
{
    const double span = m_maximum - m_minimum;
    if (span <= 0)
        return 0;
    // The result is not clamped: with a range of 0 to 200 and a value of 50 this gives 25, and a
    // value past the maximum gives more than 100.
    return (m_value - m_minimum) / span * 100.0;
}

bool CallbackProgressMonitor::isCancelled() const
{
    return ProgressMonitor::isCancelled() || m_adapter.isCancelled();
}

void CallbackProgressMonitor::report(const QString &text, double percent)
{
    m_adapter.progress(text, percent);
}
