// Progress as device code reports it: a value within a range it sets, and the user's cancel.
#pragma once

#include <QString>

namespace Framework {

class IDeviceProgress
{
public:
    virtual ~IDeviceProgress() = default;
    virtual void setRange(double minimum, double maximum) = 0;
    virtual void report(const QString &text, double value) = 0;
    virtual bool isCancelled() = 0;
};

} // namespace Framework
