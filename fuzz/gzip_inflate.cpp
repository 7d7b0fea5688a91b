// gzip inflation agrees with zlib's own one-shot decoder, member by member: the same bytes out
// of whatever both accept, and a refusal of whatever zlib cannot decode whole.
#include "FuzzSupport.h"

#include "Gzip.h"

#include <QBuffer>

#include <zlib.h>

namespace {
constexpr qint64 Limit = 1 << 20;

// Inflates every member with one inflate() call each into a buffer one byte larger than the
// limit; false when a member is damaged or cut short, or more than the limit comes out.
bool oneShot(const QByteArray &input, QByteArray &output, bool &overLimit)
{
    overLimit = false;
    output.clear();
    QByteArray buffer(int(Limit) + 1, Qt::Uninitialized);
    int offset = 0;
    if (input.isEmpty())
        return false;
    while (offset < input.size()) {
        z_stream stream{};
        if (inflateInit2(&stream, 15 + 32) != Z_OK)
            return false;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()) + offset);
        stream.avail_in = uInt(input.size() - offset);
        stream.next_out = reinterpret_cast<Bytef *>(buffer.data() + output.size());
        stream.avail_out = uInt(buffer.size() - output.size());
        const int status = inflate(&stream, Z_FINISH);
        output.append(buffer.constData() + output.size(), int(stream.total_out));
        offset += int(stream.total_in);
        inflateEnd(&stream);
        if (output.size() > Limit) {
            overLimit = true;
            return false;
        }
        if (status != Z_STREAM_END)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::initialise();
    const QByteArray input = fuzz::bytes(data, size);
    QBuffer source;
    source.setData(input);
    source.open(QIODevice::ReadOnly);
    QByteArray inflated;
    QBuffer target(&inflated);
    target.open(QIODevice::WriteOnly);
    QString error;
    bool overLimit = false;
    const bool ok = Gzip::inflate(source, target, Limit, &error, &overLimit);

    QByteArray expected;
    bool expectedOverLimit = false;
    const bool expectedOk = oneShot(input, expected, expectedOverLimit);
    fuzz::require(
        ok == expectedOk,
        QStringLiteral("inflate says %1 (%2), zlib says %3").arg(ok).arg(error).arg(expectedOk));
    fuzz::require(overLimit == expectedOverLimit,
                  QStringLiteral("inflate and zlib disagree on the limit"));
    if (ok)
        fuzz::require(inflated == expected, QStringLiteral("inflate differs from zlib"));
    return 0;
}
