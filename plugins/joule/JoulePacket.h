// Joule packets: the start pattern, command id, data length, data and checksum of every request
// and reply, and the checks a received packet must pass.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Joule {

namespace Command {
constexpr quint16 Identify = 0x2000;
constexpr quint16 RideSummaries = 0x2020;
constexpr quint16 StartRide = 0x2021;
constexpr quint16 Page = 0x2022;
constexpr quint16 ClearRide = 0x2024;
} // namespace Command

// Bit 31 of a stored packet's type marks a packet the host sent.
constexpr quint32 SentPacketFlag = 0x80000000u;
// The page number that marks the last page of a ride.
constexpr quint16 LastPage = 0xFFFF;

namespace JoulePacket {

constexpr int HeaderSize = 6;
// Header and checksum: a packet is this much longer than its data.
constexpr int Overhead = HeaderSize + 1;
constexpr quint16 StartPattern = 0x0210;
constexpr char Escape = 0x10;

// A request with its data, length and checksum filled in.
QByteArray build(quint16 command, const QByteArray &data = QByteArray());
// The sum modulo 256 of the command id, length and data of a packet of `size` bytes.
quint8 checksum(const char *packet, int size);

quint16 commandOf(const QByteArray &packet);
// The length field; 0 for a packet shorter than the header.
int dataLengthOf(const QByteArray &packet);
// The page number of a page packet (the first two data bytes).
quint16 pageNumberOf(const QByteArray &packet);

// The packet as it goes on the wire: after the start pattern, every 0x10 is sent twice.
QByteArray escape(const QByteArray &packet);

// Checks, in order, the header size, start pattern, command id, length and checksum, logging
// the first that fails; a page packet must also carry its page number.
bool isValid(const QByteArray &packet, quint16 expectedCommand);
// The same against the packet's own command id.
bool isValid(const QByteArray &packet);

} // namespace JoulePacket

} // namespace Joule
