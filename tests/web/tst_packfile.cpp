// Tests of packFile: the gzip member the upload sends, byte by byte, and what it unpacks to.
#include "CQueueUploadWorker.h"
#include "TestFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

namespace {

// Returns the full path when testsupport::writeFile succeeds and an empty string when it fails, so
// a caller can test the result with isEmpty().
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    return testsupport::writeFile(path, bytes) ? path : QString();
}

// Unpacks with zlib's own gzip reader (window bits 31: gzip only), independent of the code
// under test; false unless exactly one member fills the input.
bool gunzip(const QByteArray &member, QByteArray &out)
{
    // Value-initialising the stream leaves zalloc, zfree and opaque at Z_NULL, so inflateInit2
    // uses zlib's default allocator.
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(member.constData()));
    stream.avail_in = uInt(member.size());
    QByteArray chunk(4096, Qt::Uninitialized);
    int result = Z_OK;
    // Each pass gives inflate a fresh 4096-byte chunk and appends only the part it filled,
    // chunk.size() minus avail_out. Z_BUF_ERROR means no progress was possible, as when a
    // truncated member runs out of input before its end, so the loop stops instead of spinning.
    // Any other error ends the loop through its condition.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        stream.avail_out = uInt(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.constData(), chunk.size() - int(stream.avail_out));
        if (result == Z_BUF_ERROR)
            break;
    }
    // Reaching Z_STREAM_END is not enough on its own: leftover input, such as a second member or
    // trailing junk, leaves avail_in above zero and fails the check.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

// Builds XML-like text that compresses well. The generator is seeded with the size, so the same
// size always gives the same bytes, and the final record is cut so the result is exactly size
// bytes long.
QByteArray sample(int size)
{
    QByteArray bytes;
    QRandomGenerator random(size);
    while (bytes.size() < size) {
        bytes += "<s t=\"" + QByteArray::number(bytes.size()) + "\" p=\"" +
                 QByteArray::number(random.bounded(400)) + "\"/>\n";
    }
    bytes.resize(size);
    return bytes;
}

} // namespace

class TestPackFile : public QObject
{
    Q_OBJECT

private slots:
    void packsOneGzipMember_data();
    void packsOneGzipMember();
    void deflateDataIsZlibLevel9();
    void givesNoDataForEmptyOrMissingFiles();
};

void TestPackFile::packsOneGzipMember_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("text 50 kB") << sample(50 * 1024);
    // Because 7 and 256 share no factor, each 256 consecutive values of i hit every byte value
    // once, so the 4096 bytes cover all 256 values 16 times.
    QTest::newRow("all byte values") << [] {
        QByteArray bytes;
        for (int i = 0; i < 4096; ++i)
            bytes.append(char(i * 7 % 256));
        return bytes;
    }();
    QTest::newRow("incompressible") << [] {
        QByteArray bytes(100000, Qt::Uninitialized);
        QRandomGenerator random(42);
        // fillRange writes size / 4 words. Since 100000 is divisible by 4, every byte is filled,
        // and the fixed seed keeps the data the same on every run.
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        return bytes;
    }();
}

void TestPackFile::packsOneGzipMember()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("ride.sdx"), bytes);
    QVERIFY(!path.isEmpty());

    QByteArray packed;
    QVERIFY(CQueueUploadWorker::packFile(path, packed).isEmpty());
    // The gzip header is 10 bytes and the trailer is 8, so more than 18 bytes means the deflate
    // body is not empty.
    QVERIFY(packed.size() > 18);
    // Magic, deflate, no flags, time 0, extra flags 02 (best compression), system 0B.
    QCOMPARE(packed.left(10).toHex(), QByteArray("1f8b08000000000002"
                                                 "0b"));

    // A gzip member ends with the CRC-32 and then the length of the unpacked data, both
    // little-endian. The inputs here stay far below 2^32 bytes, so the length needs no
    // wrap-around.
    const char *trailer = packed.constData() + packed.size() - 8;
    // crc32(0, Z_NULL, 0) supplies zlib's starting value, and the CRC is then run over the
    // original bytes.
    const quint32 expectedCrc = quint32(crc32(
        crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(bytes.constData()), bytes.size()));
    QCOMPARE(qFromLittleEndian<quint32>(trailer), expectedCrc);
    QCOMPARE(qFromLittleEndian<quint32>(trailer + 4), quint32(bytes.size()));

    QByteArray unpacked;
    QVERIFY(gunzip(packed, unpacked));
    QCOMPARE(unpacked, bytes);
}

void TestPackFile::deflateDataIsZlibLevel9()
{
    // The member carries the deflate data of a zlib stream at level 9 between the zlib
    // stream's 2-byte header and its 4-byte Adler-32 trailer.
    const QByteArray bytes = sample(30000);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("ride.srm"), bytes);
    QByteArray packed;
    CQueueUploadWorker::packFile(path, packed);

    // compressBound gives the worst-case output size, so compress2 cannot run out of room. length
    // goes in as the capacity and comes back as the bytes actually written.
    QByteArray zlibStream(int(compressBound(uLong(bytes.size()))), Qt::Uninitialized);
    uLongf length = uLongf(zlibStream.size());
    QCOMPARE(compress2(reinterpret_cast<Bytef *>(zlibStream.data()), &length,
                       reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()), 9),
             Z_OK);
    zlibStream.resize(int(length));
    // Dropping 10 header and 8 trailer bytes from the member, and 2 header and 4 Adler-32 bytes
    // from the zlib stream, leaves the two raw deflate bodies to compare.
    QCOMPARE(packed.mid(10, packed.size() - 18), zlibStream.mid(2, zlibStream.size() - 6));
}

void TestPackFile::givesNoDataForEmptyOrMissingFiles()
{
    QTemporaryDir dir;
    // Filling the output beforehand proves that packFile empties it and does not just leave
    // earlier contents behind.
    QByteArray packed("left over");
    // An empty file must give an empty error text and no data at all, not even a gzip header.
    QVERIFY(CQueueUploadWorker::packFile(writeFile(dir, QStringLiteral("empty.sdx"), {}), packed)
                .isEmpty());
    QVERIFY(packed.isEmpty());

    packed = "left over";
    CQueueUploadWorker::packFile(dir.filePath(QStringLiteral("missing.sdx")), packed);
    QVERIFY(packed.isEmpty());

    packed = "left over";
    // A directory path is neither an empty file nor a missing one, yet it must also leave no data.
    CQueueUploadWorker::packFile(dir.path(), packed);
    QVERIFY(packed.isEmpty());
}

QTEST_GUILESS_MAIN(TestPackFile)
#include "tst_packfile.moc"
