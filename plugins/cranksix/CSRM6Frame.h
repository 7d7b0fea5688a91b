// One frame of the PowerControl VI/7 link: two sync bytes, a big-endian length, command,
// sub-command, payload and an XOR checksum.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace cranksix {

// A request of the link: its command and sub-command.
struct SrmCommand
{
    quint8 command;
    quint8 subCommand;

    bool operator==(const SrmCommand &other) const
    {
        return command == other.command && subCommand == other.subCommand;
    }
};

namespace Commands {
inline constexpr SrmCommand FirmwareVersion{1, 1};
inline constexpr SrmCommand TrainingFileCount{4, 1};
inline constexpr SrmCommand TrainingFileHeader{4, 2};
inline constexpr SrmCommand TrainingFileHeaderRetry{4, 3};
inline constexpr SrmCommand DataBlock{4, 4};
inline constexpr SrmCommand DataBlockRetry{4, 5};
inline constexpr SrmCommand EraseMemory{4, 7};
} // namespace Commands

class CSRM6Frame
{
public:
    static constexpr quint8 SyncByte1 = 0xA4;
    static constexpr quint8 SyncByte2 = 0xB0;
    // Sync bytes, length, command and sub-command: where a payload starts.
    static constexpr int PayloadOffset = 6;
    static constexpr int RequestSize = 7;

    CSRM6Frame() = default;
    // A frame of received bytes; command and sub-command stay 0 unless it starts with the sync
    // bytes.
    explicit CSRM6Frame(const QByteArray &bytes);

    // The 7-byte request of a command, with its checksum.
    static CSRM6Frame request(SrmCommand command);
    // The XOR of the bytes, the checksum a frame ends with.
    static quint8 xorOf(const char *bytes, int count);

    quint8 command() const { return m_command.command; }
    quint8 subCommand() const { return m_command.subCommand; }
    SrmCommand code() const { return m_command; }
    const QByteArray &bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

    bool hasSync() const;
    // The frame size the length field announces (length + 4), or -1 without sync and length.
    int announcedSize() const;
    // The checksum test of a received frame: the XOR of every byte but the last equals the
    // byte where the length field puts the checksum (byte 0 when that lies outside the frame).
    bool checksumValid() const;

private:
    SrmCommand m_command{0, 0};
    QByteArray m_bytes;
};

} // namespace cranksix
