// The raw file of a PowerControl V download: every answer of the unit as a packet, so that the
// download can be decoded again. Two layouts are read: format 24 (a type with every packet, the
// one written) and the older format 23 (the type follows from the packet's first byte).
#pragma once

#include "CPacket.h"

#include <vector>

class QIODevice;

namespace crankfive {

class RawPacketFile
{
public:
    static constexpr quint8 TypedFormat = 24;
    static constexpr quint8 UntypedFormat = 23;
    static constexpr quint16 DeviceType = 6;

    // Reads the whole file from input. False, with no packets, when the header is not that of a
    // PowerControl V raw file. A packet cut short by the end of the file ends the reading; the
    // packets before it are kept.
    static bool read(QIODevice *input, std::vector<CPacket> &packets);
    // Writes the packets in format 24; false when the output refuses them.
    static bool write(QIODevice *output, const std::vector<CPacket> &packets);

    // The packet type that a format 23 packet's first byte stands for; 0 for none.
    static quint32 untypedPacketType(const QByteArray &bytes);
};

} // namespace crankfive
