// A cursor over bytes in memory that never reads past their end.
#pragma once

#include <QtEndian>

class FitByteReader
{
public:
    FitByteReader(const uchar *bytes, qsizetype size)
        : m_bytes(bytes)
        , m_size(size)
    {
    }

    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_size - m_position; }
    bool atEnd() const { return m_position >= m_size; }
    bool has(qsizetype count) const { return count >= 0 && count <= remaining(); }

    // The callers check has() first; these read at the cursor and move it on.
    quint8 peek() const { return m_bytes[m_position]; }
    quint8 u8() { return m_bytes[m_position++]; }
    quint16 u16(bool bigEndian)
    {
        const uchar *at = take(2);
        return bigEndian ? qFromBigEndian<quint16>(at) : qFromLittleEndian<quint16>(at);
    }
    quint32 u32(bool bigEndian)
    {
        const uchar *at = take(4);
        return bigEndian ? qFromBigEndian<quint32>(at) : qFromLittleEndian<quint32>(at);
    }
    // The next count bytes; the cursor moves past them.
    const uchar *take(qsizetype count)
    {
        const uchar *at = m_bytes + m_position;
        m_position += count;
        return at;
    }

private:
    const uchar *m_bytes;
    qsizetype m_size;
    qsizetype m_position = 0;
};
