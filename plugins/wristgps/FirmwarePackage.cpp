// Reads and checks a firmware file for the watch.
#include "FirmwarePackage.h"

#include <QtEndian>

namespace {
// The version is two ASCII digits at bytes 4 and 5, and the first section header starts right
// after them at byte 6. Byte 3 is never checked.
constexpr int VersionOffset = 4;
constexpr int FirstSectionOffset = 6;
constexpr int SectionHeaderSize = 6; // type (2) and length (4), big-endian
constexpr quint16 MainImage = 0x0000;
constexpr quint16 SecondImage = 0x0100;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

QString FirmwarePackage::Section::fileName() const
{
    return type == MainImage ? QStringLiteral("M255F000.bin") : QStringLiteral("M255C000.bin");
}

bool FirmwarePackage::read(const QByteArray &file)
{
    // At least six bytes are needed before the version digits at offsets 4 and 5 can be read.
    if (file.size() < FirstSectionOffset || !file.startsWith("255") ||
        !isDigit(file.at(VersionOffset)) || !isDigit(file.at(VersionOffset + 1)))
        return false;
    // Two digits give the version. For example, "3" then "1" gives 3 * 10 + 1 = 31.
    m_version = (file.at(VersionOffset) - '0') * 10 + (file.at(VersionOffset + 1) - '0');
    if (m_version < OldestInstallable)
        return false;

    const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
    qint64 offset = FirstSectionOffset;
    // Exactly two sections are read, in order. Each has a 2-byte type, a 4-byte length and then
    // that many image bytes.
    for (Section &section : m_sections) {
        if (offset + SectionHeaderSize > file.size())
            return false;
        section.type = qFromBigEndian<quint16>(bytes + offset);
        const qint64 length = qFromBigEndian<quint32>(bytes + offset + 2);
        offset += SectionHeaderSize;
        // A zero length, or a length that runs past the end of the file, rejects the whole file.
        if (length == 0 || offset + length > file.size())
            return false;
        section.image = file.mid(int(offset), int(length));
        offset += length;
    }
    const quint16 first = m_sections[0].type;
    const quint16 second = m_sections[1].type;
    // The file is rejected if bytes are left after the second section, if both sections have the
    // same type, or if either type is not one of the two known images.
    return offset == file.size() && first != second &&
           (first == MainImage || first == SecondImage) &&
           (second == MainImage || second == SecondImage);
}
