// The header that starts each FIT file: its size, the size of the data that follows, and the
// header's own checksum when it has one.
#pragma once

#include <QCoreApplication>
#include <QString>

class FitFileHeader
{
    Q_DECLARE_TR_FUNCTIONS(FitFileHeader)

public:
    static constexpr int ShortSize = 12;
    static constexpr int LongSize = 14;
    // Bytes of the file checksum after the data.
    static constexpr int CrcSize = 2;

    // Reads the header at the start of available bytes. False, with the reason in error, when
    // they hold no FIT header: fewer than 12 bytes, a header size other than 12 or 14, a cut
    // header, or no ".FIT" signature.
    bool read(const uchar *bytes, qsizetype available, QString *error);

    int size() const { return m_size; }
    quint32 dataSize() const { return m_dataSize; }
    // False only for a 14-byte header whose non-zero checksum does not match its bytes.
    bool crcMatches() const { return m_crcMatches; }

private:
    int m_size = 0;
    quint32 m_dataSize = 0;
    bool m_crcMatches = true;
};
