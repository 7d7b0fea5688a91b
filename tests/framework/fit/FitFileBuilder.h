// Builds small FIT files byte by byte for the tests: definitions, data messages, headers, CRCs.
#pragma once

#include <QByteArray>
#include <QVector>

class FitFileBuilder
{
public:
    struct Field
    {
        quint8 number;
        quint8 size;
        quint8 baseType;
    };

    // A definition message; developer fields are (number, size, developer data index).
    FitFileBuilder &define(int localType, quint16 global, const QVector<Field> &fields,
                           bool bigEndian = false, const QVector<Field> &developerFields = {});
    // A data message with a normal header.
    FitFileBuilder &data(int localType, const QByteArray &payload);
    // A data message with a compressed-timestamp header.
    FitFileBuilder &compressed(int localType, int timeOffset, const QByteArray &payload);
    FitFileBuilder &raw(const QByteArray &bytes);

    const QByteArray &records() const { return m_records; }
    // Header, records and file checksum. A 14-byte header carries its checksum unless told not to.
    QByteArray file(int headerSize = 14, bool headerCrc = true) const;

    static quint16 crc(const QByteArray &bytes);
    static QByteArray u8(quint8 value) { return QByteArray(1, char(value)); }
    static QByteArray u16(quint16 value, bool bigEndian = false);
    static QByteArray u32(quint32 value, bool bigEndian = false);

private:
    QByteArray m_records;
};
