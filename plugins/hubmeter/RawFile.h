// The raw file of a HubMeter download: a fixed 5-byte header, then the download stream.
#pragma once

#include <QByteArray>
#include <QFile>

namespace hubmeter {

class RawFile : public QFile
{
public:
    static const QByteArray Header;

    explicit RawFile(const QString &path)
        : QFile(path)
    {
    }

    // Writes the header at the current position of a file open for writing.
    bool writeHeader() { return write(Header) == Header.size(); }
    // Reads the first bytes of a file open for reading; true when they are the header.
    bool readHeader() { return read(Header.size()) == Header; }
};

} // namespace hubmeter
