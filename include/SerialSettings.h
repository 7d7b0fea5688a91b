// Link settings handed to FTDI adapters and to serial-port providers; the codes are shared by both.
#pragma once

#include <QtGlobal>

// How long a read or write on a device link waits before it counts as a time-out, unless a
// protocol says otherwise: long enough for a head unit that is busy, short enough that a unit
// that is gone is noticed.
inline constexpr qint32 DefaultLinkTimeoutMs = 2000;

struct SerialSettings
{
    qint32 baudRate = 12;   // baud-rate code, see baudRateFromCode(); 12 is 9600 baud
    qint32 dataBits = 3;    // 0 = 5, 1 = 6, 2 = 7, 3 = 8 bits
    qint32 parity = 0;      // 0 none, 1 odd, 2 even, 3 mark, 4 space
    qint32 stopBits = 0;    // 0 one, 1 one and a half, 2 two
    qint32 flowControl = 0; // 0 none, 1 RTS/CTS, 2 XON/XOFF
    qint32 timeoutMs = DefaultLinkTimeoutMs; // read and write time-out
};

// The baud rate in bits per second that a baud-rate code stands for; unknown codes mean 9600.
inline qint32 baudRateFromCode(qint32 code)
{
    static const qint32 rates[] = {50,    75,    110,   134,    150,    200,   300,   600,
                                   1200,  1800,  2400,  4800,   9600,   14400, 19200, 38400,
                                   56000, 57600, 76800, 115200, 128000, 256000};
    if (code < 0 || code >= qint32(sizeof(rates) / sizeof(rates[0])))
        return 9600;
    return rates[code];
}
