// Link settings handed to FTDI adapters and to serial-port providers; the codes are shared by both.
#pragma once

#include <QtGlobal>

struct SerialSettings
{
    qint32 baudRate = 12;   // baud-rate code; 12 is 9600 baud, unknown codes mean 9600
    qint32 dataBits = 3;    // 0 = 5, 1 = 6, 2 = 7, 3 = 8 bits
    qint32 parity = 0;      // 0 none, 1 odd, 2 even, 3 mark, 4 space
    qint32 stopBits = 0;    // 0 one, 1 one and a half, 2 two
    qint32 flowControl = 0; // 0 none, 1 RTS/CTS, 2 XON/XOFF
    qint32 timeoutMs = 2000;
};
