// The raw file of a PowerControl VI/7 download: the framework's packet file with the header
// [18, 0] (PowerControl VI) or [21, 0] (PowerControl 7), one packet a stored frame.
#pragma once

#include "CPacket.h"

#include <QString>

#include <vector>

class QIODevice;

namespace cranksix {

class SrmRawFile
{
public:
    static constexpr quint8 PowerControl6Version = 18;
    static constexpr quint8 PowerControl7Version = 21;

    // Replaces the file with the packets; false when it could not be written whole.
    static bool write(const QString &path, const std::vector<CPacket> &packets,
                      bool isPowerControl7);
    // Reads a raw file: false when its magic or version is not one of ours. Otherwise the
    // packets are every whole record, up to the first one cut short by the end of the data,
    // and isPowerControl7 says which model wrote it.
    static bool read(QIODevice &input, std::vector<CPacket> &packets, bool *isPowerControl7);
};

} // namespace cranksix
