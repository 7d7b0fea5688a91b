// Sends device progress to the plug-in callbacks as a percentage of the range last set.
#pragma once

#include "IDeviceProgress.h"

#include "ProgressMonitor.h"

namespace Framework {

class DeviceProgressWithMinMax : public IDeviceProgress
{
public:
    explicit DeviceProgressWithMinMax(const DeviceCallbackAdapter &adapter)
        : m_adapter(adapter)
    {
    }

    void setRange(double minimum, double maximum) override;
    // Clamps the value into the range; an empty range reports 0.
    void report(const QString &text, double value) override;
    bool isCancelled() override { return m_adapter.isCancelled(); }

private:
    DeviceCallbackAdapter m_adapter;
    double m_minimum = 0;
    double m_maximum = 100;
};

} // namespace Framework
