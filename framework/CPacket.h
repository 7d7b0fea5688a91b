// Raw download dumps: the packets a device sent, kept in a file so that they can be decoded again.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

class QIODevice;

// The two bytes after the file magic that say which device wrote the file.
struct RawFileType
{
    quint8 first;
    quint8 second;

    bool operator==(const RawFileType &other) const
    {
        return first == other.first && second == other.second;
    }
};

class CPacket
{
public:
    CPacket() = default;
    CPacket(quint32 type, QByteArray bytes)
        : m_type(type)
        , m_bytes(std::move(bytes))
    {
    }

    void setPacket(quint32 type, int length, const char *bytes);
    quint32 type() const { return m_type; }
    int length() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }

    bool operator==(const CPacket &other) const
    {
        return m_type == other.m_type && m_bytes == other.m_bytes;
    }

    // File layout: 0x12 0x01 0x18, the two type bytes, then per packet a 32-bit little-endian
    // size (4 + byte count), a 32-bit little-endian type and the bytes.
    static bool SerializePackets(QIODevice *device, const std::vector<CPacket> &packets,
                                 RawFileType fileType);
    // False when the magic or the type differ, or a packet is cut short or claims more bytes
    // than the file holds; packets is left empty then.
    static bool DeserializePackets(QIODevice *device, std::vector<CPacket> &packets,
                                   RawFileType fileType);
    // False only when the magic or the type differ. Otherwise keeps every whole packet up to
    // the first one cut short or claiming more bytes than the file holds, and says in cutShort
    // (when given) whether the file ended early that way.
    static bool DeserializeCompletePackets(QIODevice *device, std::vector<CPacket> &packets,
                                           RawFileType fileType, bool *cutShort = nullptr);

private:
    quint32 m_type = 0;
    QByteArray m_bytes;
};

namespace Framework {

// Somewhere a download keeps its packets as they arrive.
class IPacketStore
{
public:
    virtual ~IPacketStore() = default;
    virtual void add(const CPacket &packet) = 0;
    virtual const std::vector<CPacket> &packets() const = 0;
};

class PacketList : public IPacketStore
{
public:
    void add(const CPacket &packet) override;
    void add(quint32 type, const QByteArray &bytes) { add(CPacket(type, bytes)); }
    const std::vector<CPacket> &packets() const override { return m_packets; }
    std::vector<CPacket> &packets() { return m_packets; }
    // The sum of the packets' byte counts.
    qint64 total() const { return m_total; }

private:
    std::vector<CPacket> m_packets;
    qint64 m_total = 0;
};

} // namespace Framework
