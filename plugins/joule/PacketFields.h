// Little-endian fields of a packet, read only where the packet holds them.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <optional>

namespace Joule {

class PacketFields
{
public:
    // The fields of the data: the packet's bytes before its checksum.
    explicit PacketFields(const QByteArray &packet)
        : m_data(packet.constData())
        , m_size(packet.isEmpty() ? 0 : packet.size() - 1)
    {
    }

    bool holds(int offset, int width) const
    {
        return offset >= 0 && width >= 0 && offset <= m_size - width;
    }

    template <typename T> std::optional<T> read(int offset) const
    {
        if (!holds(offset, int(sizeof(T))))
            return std::nullopt;
        return qFromLittleEndian<T>(m_data + offset);
    }

    const char *at(int offset) const { return m_data + offset; }
    int size() const { return m_size; }

private:
    const char *m_data;
    int m_size;
};

// A little-endian field of a record whose bytes are known to be there.
template <typename T> T field(const char *record, int offset)
{
    return qFromLittleEndian<T>(record + offset);
}

// A BCD byte as its two decimal digits; -1 when a nibble is not a digit.
inline int fromBcd(quint8 byte)
{
    const int high = byte >> 4;
    const int low = byte & 0x0F;
    return high > 9 || low > 9 ? -1 : high * 10 + low;
}

} // namespace Joule
