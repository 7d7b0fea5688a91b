// One frame of the PowerControl VI/7 link.
#include "CSRM6Frame.h"

#include <QtEndian>

namespace cranksix {

namespace {
// Byte offsets after the two sync bytes: the length at 2 and 3, the command at 4, the sub-command
// at 5.
constexpr int LengthOffset = 2;
constexpr int CommandOffset = 4;
constexpr int SubCommandOffset = 5;
// The length field counts what follows it: the frame less its sync bytes and itself.
constexpr int LengthFieldExcludes = 4;
// A request carries command and sub-command only, so its length field says 3.
constexpr quint16 RequestLengthField = 3;
} // namespace

CSRM6Frame::CSRM6Frame(const QByteArray &bytes)
    : m_bytes(bytes)
{
    // Command and sub-command are read only from a synced frame of at least six bytes.
    if (hasSync() && m_bytes.size() > SubCommandOffset)
        m_command = {quint8(m_bytes[CommandOffset]), quint8(m_bytes[SubCommandOffset])};
}

CSRM6Frame CSRM6Frame::request(SrmCommand command)
{
    QByteArray bytes(RequestSize, '\0');
    bytes[0] = char(SyncByte1);
    bytes[1] = char(SyncByte2);
    // A length field of 3 plus the 4 bytes it excludes gives 7, RequestSize, so announcedSize() of
    // a request equals its size.
    qToBigEndian(RequestLengthField, bytes.data() + LengthOffset);
    bytes[CommandOffset] = char(command.command);
    bytes[SubCommandOffset] = char(command.subCommand);
    // The checksum is the XOR of the six bytes before it.
    bytes[RequestSize - 1] = char(xorOf(bytes.constData(), RequestSize - 1));
    return CSRM6Frame(bytes);
}

quint8 CSRM6Frame::xorOf(const char *bytes, int count)
{
    quint8 sum = 0;
    for (int i = 0; i < count; ++i)
        sum ^= quint8(bytes[i]);
    return sum;
}

bool CSRM6Frame::hasSync() const
{
    return m_bytes.size() >= 2 && quint8(m_bytes[0]) == SyncByte1 &&
           quint8(m_bytes[1]) == SyncByte2;
}

int CSRM6Frame::announcedSize() const
{
    // At least four bytes are needed to read the length field. Example: a length of 10 announces a
    // 14-byte frame.
    if (!hasSync() || m_bytes.size() < CommandOffset)
        return -1;
    return qFromBigEndian<quint16>(m_bytes.constData() + LengthOffset) + LengthFieldExcludes;
}

bool CSRM6Frame::checksumValid() const
{
    const int n = size();
    if (n == 0)
        return false;
    int position = 0;
    if (n >= RequestSize) {
        const int length = qFromBigEndian<qint16>(m_bytes.constData() + LengthOffset);
        // In a frame that matches its length field, length + 3 is the last index. Example: length
        // 3 in a 7-byte request gives index 6. Frames under seven bytes always compare with byte
        // 0.
        position = length + 3;
        if (position >= n || length < -3)
            position = 0;
    }
    return xorOf(m_bytes.constData(), n - 1) == quint8(m_bytes[position]);
}

} // namespace cranksix
