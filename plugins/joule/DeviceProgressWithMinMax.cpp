/*
 * Maps each reported value onto the range last set and passes it to the callback adapter as a
 * percentage.
 */
#include "DeviceProgressWithMinMax.h"

#include <QtGlobal>

namespace Framework {

void DeviceProgressWithMinMax::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void DeviceProgressWithMinMax::report(const QString &text, double value)
{
    const double span = m_maximum - m_minimum;
    // For a range of 0 to 40, a value of 10 gives 25 and a value of 50 is clamped to 100.
    const double percent =
        span > 0 ? (qBound(m_minimum, value, m_maximum) - m_minimum) / span * 100.0 : 0.0;
    m_adapter.progress(text, percent);
}

} // namespace Framework
