// The 16-bit checksum that guards FIT file headers and files (reflected polynomial 0xA001, start
// value 0).
#pragma once

#include <QtGlobal>

class FitCrc
{
public:
    // Continues the checksum crc over size bytes; start with 0.
    static quint16 update(quint16 crc, const uchar *bytes, qsizetype size);
    static quint16 compute(const uchar *bytes, qsizetype size) { return update(0, bytes, size); }
};
