// The character format and speed of a simulated line.
#include "LineSettings.h"

namespace Sim {

LineSettings LineSettings::fromSerialSettings(const SerialSettings &settings)
{
    LineSettings line;
    line.baudRate = baudRateFromCode(settings.baudRate);
    // Codes 0 to 3 give 5 to 8 data bits; any other code falls back to 8.
    line.dataBits = settings.dataBits >= 0 && settings.dataBits <= 3 ? 5 + settings.dataBits : 8;
    line.parity = settings.parity >= 1 && settings.parity <= 4;
    line.stopHalfBits = settings.stopBits == 1 ? 3 : settings.stopBits == 2 ? 4 : 2;
    return line;
}

qint64 LineSettings::byteTimeUs() const
{
    // Half bits keep 1.5 stop bits whole. At 9600 baud with 8N1 this is 2*(1+8)+2 = 20, and
    // 20*1000000/19200 = 1041 µs.
    const qint64 halfBits = 2 * (1 + dataBits + (parity ? 1 : 0)) + stopHalfBits;
    return baudRate > 0 ? halfBits * 1000000 / (2 * qint64(baudRate)) : 0;
}

} // namespace Sim
