/*
 * Streams gzip data between Qt devices through zlib in 64 KiB chunks. ZStream owns one zlib state
 * and ends it when it leaves scope, so every early return in inflate and deflate frees that state.
 * inflate reads until the source is empty. It resets the state between concatenated members and
 * refuses output past the caller's limit. deflate writes the fixed header itself and lets zlib
 * produce raw deflate data. As it reads, it computes the CRC-32 and the length for the trailer.
 * compress runs deflate over in-memory buffers.
 */
#include "Gzip.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

namespace {
constexpr int ChunkSize = 64 * 1024;
// zlib window bits: the largest window, with automatic gzip or zlib header detection.
constexpr int GzipOrZlibWindowBits = 15 + 32;
// Raw deflate data, without zlib's own header and trailer: the member's are written here.
constexpr int RawDeflateWindowBits = -MAX_WBITS;
constexpr int BestCompression = 9;
constexpr int DefaultMemoryLevel = 8;

// The fixed member header: magic, deflate, no flags, no time, best compression, system 0B.
const char MemberHeader[] = {'\x1f', '\x8b', '\x08', '\x00', '\x00',
                             '\x00', '\x00', '\x00', '\x02', '\x0b'};

// Stores the reason when the caller asked for one. It always returns false, so a caller can return
// its result directly.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Owns a zlib stream for the length of one pass, inflating or deflating.
class ZStream
{
public:
    enum Direction { Inflating, Deflating };

    explicit ZStream(Direction direction)
        : m_direction(direction)
    {
        m_ok = direction == Inflating
                   ? inflateInit2(&m_stream, GzipOrZlibWindowBits) == Z_OK
                   : deflateInit2(&m_stream, BestCompression, Z_DEFLATED, RawDeflateWindowBits,
                                  DefaultMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    // A failed init leaves nothing to end. Only a stream that started is ended, with the end call
    // that matches its direction.
    ~ZStream()
    {
        if (!m_ok)
            return;
        if (m_direction == Inflating)
            inflateEnd(&m_stream);
        else
            deflateEnd(&m_stream);
    }
    // Not copyable: two copies would end the same zlib state twice.
    ZStream(const ZStream &) = delete;
    ZStream &operator=(const ZStream &) = delete;

    bool isValid() const { return m_ok; }
    z_stream *operator->() { return &m_stream; }
    z_stream *get() { return &m_stream; }

private:
    z_stream m_stream{};
    Direction m_direction;
    bool m_ok = false;
};

bool writeAll(QIODevice &target, const char *data, qint64 length)
{
    // A short write counts as failure, and so does the -1 a device returns on error.
    return target.write(data, length) == length;
}
} // namespace

bool Gzip::inflate(QIODevice &source, QIODevice &target, qint64 limit, QString *error,
                   bool *overLimit)
{
    if (overLimit)
        *overLimit = false;
    ZStream stream(ZStream::Inflating);
    if (!stream.isValid())
        return fail(error, tr("cannot decompress: out of memory"));

    QByteArray input(ChunkSize, Qt::Uninitialized);
    QByteArray output(ChunkSize, Qt::Uninitialized);
    qint64 written = 0;
    bool memberEnded = false;
    for (;;) {
        // New input is read only after zlib has used everything it had. A member can end part-way
        // through a chunk, and the unread rest then stays in avail_in for the next member.
        if (stream->avail_in == 0) {
            const qint64 count = source.read(input.data(), input.size());
            if (count < 0)
                return fail(error, tr("cannot read: %1").arg(source.errorString()));
            // The end of the source stops reading. Whether it was a clean end is decided after the
            // loop.
            if (count == 0)
                break;
            stream->next_in = reinterpret_cast<Bytef *>(input.data());
            stream->avail_in = uInt(count);
        }
        // More input after the end of a member starts the next member.
        if (memberEnded) {
            // The state is reset only once more input is known to follow. Each trailing member
            // then gets fresh header detection, and a source that ends right after a member still
            // counts as complete.
            inflateReset(stream.get());
            memberEnded = false;
        }
        // Runs again while zlib fills the whole output buffer, because a full buffer means more
        // output may be waiting for the same input.
        do {
            stream->next_out = reinterpret_cast<Bytef *>(output.data());
            stream->avail_out = uInt(output.size());
            const int status = ::inflate(stream.get(), Z_NO_FLUSH);
            if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_STREAM_ERROR)
                return fail(error, tr("corrupt compressed data"));
            if (status == Z_MEM_ERROR)
                return fail(error, tr("cannot decompress: out of memory"));
            const qint64 produced = output.size() - qint64(stream->avail_out);
            // The check compares against the room left, so written plus produced is never summed.
            // With limit 100 and 90 bytes written, a 20-byte chunk fails here, and none of it
            // reaches target.
            if (produced > limit - written) {
                if (overLimit)
                    *overLimit = true;
                return fail(error, tr("decompressed data exceeds %1 bytes").arg(limit));
            }
            if (!writeAll(target, output.constData(), produced))
                return fail(error,
                            tr("cannot write the decompressed data: %1").arg(target.errorString()));
            written += produced;
            if (status == Z_STREAM_END) {
                memberEnded = true;
                break;
            }
        } while (stream->avail_out == 0);
    }
    // Both an empty source and one that stops inside a member never reach Z_STREAM_END, so both
    // are reported as truncated.
    if (!memberEnded)
        return fail(error, tr("truncated compressed data"));
    return true;
}

bool Gzip::deflate(QIODevice &source, QIODevice &target, QString *error)
{
    ZStream stream(ZStream::Deflating);
    if (!stream.isValid())
        return fail(error, tr("cannot compress: out of memory"));
    if (!writeAll(target, MemberHeader, sizeof(MemberHeader)))
        return fail(error, tr("cannot write the compressed data: %1").arg(target.errorString()));

    QByteArray input(ChunkSize, Qt::Uninitialized);
    QByteArray output(ChunkSize, Qt::Uninitialized);
    uLong crc = crc32(0L, Z_NULL, 0);
    quint64 size = 0;
    int flush = Z_NO_FLUSH;
    // A read of zero bytes switches to Z_FINISH. That pass feeds nothing new but drains zlib, and
    // the loop stops after it.
    while (flush != Z_FINISH) {
        const qint64 count = source.read(input.data(), input.size());
        if (count < 0)
            return fail(error, tr("cannot read: %1").arg(source.errorString()));
        flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A zero count leaves the checksum unchanged, so the final empty read does no harm.
        crc = crc32(crc, reinterpret_cast<const Bytef *>(input.constData()), uInt(count));
        size += quint64(count);
        stream->next_in = reinterpret_cast<Bytef *>(input.data());
        stream->avail_in = uInt(count);
        // Repeats while zlib fills the whole output buffer, so no compressed data stays inside
        // zlib before the next read or the trailer.
        do {
            stream->next_out = reinterpret_cast<Bytef *>(output.data());
            stream->avail_out = uInt(output.size());
            if (::deflate(stream.get(), flush) == Z_STREAM_ERROR)
                return fail(error, tr("cannot compress"));
            const qint64 produced = output.size() - qint64(stream->avail_out);
            if (!writeAll(target, output.constData(), produced))
                return fail(error,
                            tr("cannot write the compressed data: %1").arg(target.errorString()));
        } while (stream->avail_out == 0);
    }

    char trailer[8];
    qToLittleEndian(quint32(crc), trailer);
    // Only the low 32 bits of the size are stored: a source of 5 GiB records 1 GiB here.
    qToLittleEndian(quint32(size & 0xffffffffu), trailer + 4);
    if (!writeAll(target, trailer, sizeof(trailer)))
        return fail(error, tr("cannot write the compressed data: %1").arg(target.errorString()));
    return true;
}

QByteArray Gzip::compress(const QByteArray &bytes)
{
    // Even empty input yields a full member (header, a short deflate end, trailer), so an empty
    // result can only mean failure.
    QBuffer source;
    source.setData(bytes);
    QByteArray packed;
    QBuffer target(&packed);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) ||
        !deflate(source, target, nullptr))
        return QByteArray();
    return packed;
}
