// What a simulated device is: an object that takes the bytes the host writes and answers
// through its output, at times of its choosing.
#pragma once

#include "LineSettings.h"

#include <QByteArray>

namespace Sim {

// The device's side of the link.
class DeviceOutput
{
public:
    virtual ~DeviceOutput() = default;
    // Sends bytes to the host, leaving `delayMs` after now (after the bytes sent before them).
    virtual void send(const QByteArray &bytes, int delayMs = 0) = 0;
    // The link's clock, for devices whose answer depends on when the host spoke.
    virtual qint64 nowMs() const = 0;
    // The host's current line settings; a device that talks at one speed only can ignore
    // bytes that arrive at another.
    virtual LineSettings line() const = 0;
};

class DeviceModel
{
public:
    virtual ~DeviceModel() = default;
    // The host wrote these bytes (after the link's host-side faults).
    virtual void received(const QByteArray &bytes, DeviceOutput &output) = 0;
    // The host changed the line settings.
    virtual void lineChanged(DeviceOutput &) {}
    // The adapter was reset; a device that keeps a conversation state starts over.
    virtual void reset() {}
};

} // namespace Sim
