// The character format and speed of a simulated line, and how long one byte takes on it.
#pragma once

#include "SerialSettings.h"

#include <QtGlobal>

namespace Sim {

struct LineSettings
{
    qint32 baudRate = 9600;
    int dataBits = 8;
    bool parity = false;
    // In half bits, so that one and a half stop bits stay exact: 2 = one, 3 = one and a half.
    int stopHalfBits = 2;

    // From the codes a serial-port provider receives; unknown codes mean 8 data bits, no
    // parity and one stop bit.
    static LineSettings fromSerialSettings(const SerialSettings &settings);

    // Start bit, data bits, parity bit and stop bits of one byte on the wire, in microseconds.
    qint64 byteTimeUs() const;
};

} // namespace Sim
