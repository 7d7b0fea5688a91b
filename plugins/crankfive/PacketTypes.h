// The packet types under which every answer of a PowerControl V head unit is stored.
#pragma once

#include <QtGlobal>

namespace crankfive {

enum PacketType : quint32 {
    WakePacket = 1,
    SlopePacket = 2,
    OffsetPacket = 3,
    WheelPacket = 4,
    InitialsPacket = 5,
    BlockPacket = 6,
    EraseMemoryPacket = 7,
    EraseIntervalsPacket = 8,
};

// Start and end of a framed command or answer.
constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
constexpr char Ack = 0x06;

// A ride block: a 9-byte header and 11 records of 5 bytes.
constexpr int BlockSize = 64;
// The first block of a download carries 3 bytes before the block (the block count among them);
// a framed unit sends STX in front of those.
constexpr int FirstBlockPrefix = 3;
constexpr int PlainFirstBlockSize = FirstBlockPrefix + BlockSize;
constexpr int FramedFirstBlockSize = 1 + PlainFirstBlockSize;

} // namespace crankfive
