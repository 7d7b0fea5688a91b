// The watch's settings record: 1502 little-endian bytes, read and changed field by field; the
// older ("BC") layout is converted on loading.
#pragma once

#include <QByteArray>

class SettingsRecord
{
public:
    static constexpr int Size = 1502;
    // A settings file must hold more than this many bytes.
    static constexpr int MinimumFileSize = 1202;

    enum class Load {
        Refused,    // too short, or neither signature
        Loaded,     // a whole current record, or an older one converted
        Incomplete, // a current record shorter than a whole one; the rest reads as zero
    };

    SettingsRecord();

    // Takes a settings file's bytes; on refusal the record stays as it was.
    Load load(const QByteArray &file);
    const QByteArray &bytes() const { return m_bytes; }

    // The current record made from an older one (at least MinimumFileSize bytes).
    static QByteArray convertOlder(const QByteArray &older);

    quint32 value(int offset, int width) const;
    void setValue(int offset, int width, quint32 value);
    // count bits starting at bit first of the field of width bytes at offset; setting them
    // leaves the field's other bits as they are.
    int bits(int offset, int first, int count, int width = 2) const;
    void setBits(int offset, int first, int count, int value, int width = 2);

private:
    QByteArray m_bytes;
};
