// A device that sends back every byte it receives, after an optional delay.
#pragma once

#include "DeviceModel.h"

namespace Sim {

class EchoModel : public DeviceModel
{
public:
    explicit EchoModel(int delayMs = 0)
        : m_delayMs(delayMs)
    {
    }

    void received(const QByteArray &bytes, DeviceOutput &output) override;

private:
    int m_delayMs;
};

} // namespace Sim
