// The header that starts each FIT file.
#include "FitFileHeader.h"

#include "FitCrc.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr int DataSizeOffset = 4;
constexpr int SignatureOffset = 8;
constexpr char Signature[] = ".FIT";
constexpr int SignatureSize = 4;
constexpr int CrcOffset = 12;
} // namespace

bool FitFileHeader::read(const uchar *bytes, qsizetype available, QString *error)
{
    // Writes the reason only when error is non-null and returns false, so each check below fails
    // in one line.
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (available < ShortSize)
        return fail(tr("too short for a FIT file header (%1 bytes)").arg(available));
    const int size = bytes[0];
    if (size != ShortSize && size != LongSize)
        return fail(tr("FIT header size %1 is neither 12 nor 14").arg(size));
    if (available < size)
        return fail(tr("the FIT header is cut short"));
    // The earlier checks guarantee at least 12 bytes, so the signature at bytes 8 to 11 is in
    // range.
    if (std::memcmp(bytes + SignatureOffset, Signature, SignatureSize) != 0)
        return fail(tr("no \".FIT\" signature"));

    // Members change only after every check passes, so a failed read leaves the previous values in
    // place.
    m_size = size;
    m_dataSize = qFromLittleEndian<quint32>(bytes + DataSizeOffset);
    m_crcMatches = true;
    if (size == LongSize) {
        // A zero checksum means the writer did not set it.
        const quint16 stored = qFromLittleEndian<quint16>(bytes + CrcOffset);
        // The header checksum covers bytes 0 to 11 and is stored in bytes 12 and 13.
        m_crcMatches = stored == 0 || stored == FitCrc::compute(bytes, CrcOffset);
    }
    return true;
}
