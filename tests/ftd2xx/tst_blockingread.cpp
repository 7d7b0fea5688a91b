// Tests the bounded blocking reads over a device whose every read result is scripted, and the
// exception that device code throws.
#include "LogCapture.h"
#include "ScriptedDevice.h"
#include "ioutil.h"

#include <QIODevice>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(ReadStatus)
Q_DECLARE_METATYPE(IOException::Kind)

using testsupport::ScriptedDevice;

namespace {
// Builds the log message expected when a read attempt times out, naming the bytes received so far
// and the bytes wanted.
QString timeoutLine(qint64 received, qint64 length)
{
    return QStringLiteral("blocking_read: timeout reading from QIODevice: read %1 of %2 bytes")
        .arg(received)
        .arg(length);
}

// Builds the log message expected on a device error. The text after the byte counts is the
// scripted device's error text.
QString errorLine(qint64 received, qint64 length)
{
    return QStringLiteral(
               "blocking_read: error reading from QIODevice: read %1 of %2 bytes: cable pulled")
        .arg(received)
        .arg(length);
}
} // namespace

class TestBlockingRead : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void nullDeviceReadsNothing();
    void exceptionRaisesAndClones_data();
    void exceptionRaisesAndClones();
};

void TestBlockingRead::reads_data()
{
    QTest::addColumn<QList<QByteArray>>("plan");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("logLines");
    QTest::addColumn<int>("reads");
    QTest::addColumn<ReadStatus>("status");

    // In each plan, "T" makes a read time out, "E" makes it fail, and any other entry is delivered
    // as bytes. Here the first read brings 4 of 6 bytes, then three time-outs use up the three
    // attempts. "ef" is never read: 4 reads in total, TimedOut.
    QTest::newRow("4 of 6, then three time-outs")
        << QList<QByteArray>{"abcd", "T", "T", "T", "ef"} << qint64(6) << 3 << QByteArray("abcd")
        << QStringList{timeoutLine(4, 6), timeoutLine(4, 6), timeoutLine(4, 6)} << 4
        << ReadStatus::TimedOut;
    // Six reads of one byte each finish the job with a single attempt, because reads that bring
    // bytes cost no attempt.
    QTest::newRow("pieces cost no attempt")
        << QList<QByteArray>{"a", "b", "c", "d", "e", "f"} << qint64(6) << 1 << QByteArray("abcdef")
        << QStringList() << 6 << ReadStatus::Complete;
    QTest::newRow("time-outs between pieces")
        << QList<QByteArray>{"T", "ab", "T", "cdef"} << qint64(6) << 3 << QByteArray("abcdef")
        << QStringList{timeoutLine(0, 6), timeoutLine(2, 6)} << 4 << ReadStatus::Complete;
    // With 2 attempts, the second time-out ends the read even though "ab" arrived in between.
    // "cdef" stays unread after 3 reads.
    QTest::newRow("bytes do not give attempts back")
        << QList<QByteArray>{"T", "ab", "T", "cdef"} << qint64(6) << 2 << QByteArray("ab")
        << QStringList{timeoutLine(0, 6), timeoutLine(2, 6)} << 3 << ReadStatus::TimedOut;
    // An empty plan makes the device return nothing, so every attempt times out with 0 of 6 bytes.
    QTest::newRow("silent device")
        << QList<QByteArray>() << qint64(6) << 3 << QByteArray()
        << QStringList{timeoutLine(0, 6), timeoutLine(0, 6), timeoutLine(0, 6)} << 3
        << ReadStatus::TimedOut;
    // A failing device is not asked again, however many attempts are left.
    QTest::newRow("failing device")
        << QList<QByteArray>{"E", "abc"} << qint64(6) << 3 << QByteArray()
        << QStringList{errorLine(0, 6)} << 1 << ReadStatus::Failed;
    // Bytes received before the error are kept and counted. The read after the error is never
    // made.
    QTest::newRow("error after bytes")
        << QList<QByteArray>{"abc", "E", "def"} << qint64(6) << 3 << QByteArray("abc")
        << QStringList{errorLine(3, 6)} << 2 << ReadStatus::Failed;
    QTest::newRow("time-out, then an error")
        << QList<QByteArray>{"T", "ab", "E", "cdef"} << qint64(6) << 3 << QByteArray("ab")
        << QStringList{timeoutLine(0, 6), errorLine(2, 6)} << 3 << ReadStatus::Failed;
    QTest::newRow("an error on the last attempt")
        << QList<QByteArray>{"T", "E"} << qint64(6) << 2 << QByteArray()
        << QStringList{timeoutLine(0, 6), errorLine(0, 6)} << 2 << ReadStatus::Failed;
    // Only the 3 missing bytes are requested, so one read completes even though the device holds
    // 8.
    QTest::newRow("asks only for what is missing")
        << QList<QByteArray>{"abcdefgh"} << qint64(3) << 1 << QByteArray("abc") << QStringList()
        << 1 << ReadStatus::Complete;
    // Zero or negative attempts read nothing and make no device call, and the status is TimedOut.
    QTest::newRow("no attempts") << QList<QByteArray>{"abc"} << qint64(3) << 0 << QByteArray()
                                 << QStringList() << 0 << ReadStatus::TimedOut;
    QTest::newRow("negative attempts")
        << QList<QByteArray>{"abc"} << qint64(3) << -2 << QByteArray() << QStringList() << 0
        << ReadStatus::TimedOut;
    // Asking for 0 bytes completes at once without a device call, whatever the attempts.
    QTest::newRow("nothing wanted") << QList<QByteArray>{"abc"} << qint64(0) << 3 << QByteArray()
                                    << QStringList() << 0 << ReadStatus::Complete;
}

void TestBlockingRead::reads()
{
    QFETCH(QList<QByteArray>, plan);
    QFETCH(qint64, length);
    QFETCH(int, attempts);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, logLines);
    QFETCH(int, reads);
    QFETCH(ReadStatus, status);

    {
        LogCapture log;
        ScriptedDevice device(plan);
        device.setErrorText(QStringLiteral("cable pulled"));
        // The bytes land from the offset on; the bytes around them stay untouched.
        const int offset = 2;
        // Two '.' guard bytes sit on each side of the target area. For example, a length of 6
        // gives a 10-byte buffer with bytes 2..7 written.
        QByteArray buffer(int(offset + length + 2), '.');
        // The status starts out as no enumerator the call returns, so the comparison below shows
        // that the call set it.
        ReadStatus ended = ReadStatus(-1);
        const qint64 count =
            blocking_read(&device, buffer.data(), offset, length, attempts, &ended);
        QCOMPARE(ended, status);
        QCOMPARE(count, qint64(expected.size()));
        QCOMPARE(buffer.mid(offset, int(count)), expected);
        QCOMPARE(buffer.left(offset), QByteArray(offset, '.'));
        QCOMPARE(buffer.mid(int(offset + length)), QByteArray(2, '.'));
        QCOMPARE(device.reads(), reads);
        QCOMPARE(log.messages(), logLines);
        // Each captured line also carries the source tag before the message.
        for (const QString &line : log.lines())
            QVERIFY2(line.startsWith(QLatin1String("ftd2xx\\ioutil, line ")), qPrintable(line));
    }
    {
        LogCapture log;
        ScriptedDevice device(plan);
        device.setErrorText(QStringLiteral("cable pulled"));
        ReadStatus ended = ReadStatus(-1);
        QCOMPARE(blocking_read(&device, length, attempts, &ended), expected);
        QCOMPARE(ended, status);
        QCOMPARE(device.reads(), reads);
        QCOMPARE(log.messages(), logLines);
    }
    {
        // Callers that only want the bytes need not ask how the read ended.
        ScriptedDevice device(plan);
        device.setErrorText(QStringLiteral("cable pulled"));
        QCOMPARE(blocking_read(&device, length, attempts), expected);
    }
}

void TestBlockingRead::nullDeviceReadsNothing()
{
    char buffer[4] = {};
    ReadStatus status = ReadStatus::Complete;
    // A null device reads 0 bytes and reports Failed. The status is preset to Complete so that the
    // change can be seen.
    QCOMPARE(blocking_read(nullptr, buffer, 0, 4, 3, &status), qint64(0));
    QCOMPARE(status, ReadStatus::Failed);
    status = ReadStatus::Complete;
    QCOMPARE(blocking_read(nullptr, 4, 3, &status), QByteArray());
    QCOMPARE(status, ReadStatus::Failed);
}

void TestBlockingRead::exceptionRaisesAndClones_data()
{
    QTest::addColumn<IOException::Kind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("time-out") << IOException::Kind::Timeout
                              << QStringLiteral("the unit did not answer");
    QTest::newRow("I/O error") << IOException::Kind::IOError << QStringLiteral("the port failed");
    QTest::newRow("bad data") << IOException::Kind::BadData
                              << QStringLiteral("the data was damaged");
}

void TestBlockingRead::exceptionRaisesAndClones()
{
    QFETCH(IOException::Kind, kind);
    QFETCH(QString, reason);
    // The message given to the constructor is kept apart from the reason, which depends only on
    // the kind.
    const IOException original(kind, QStringLiteral("Invalid Header"));
    QCOMPARE(original.reason(), reason);
    // what() matches a plain QException's, so neither the kind nor the message appears in it.
    QCOMPARE(QByteArray(original.what()), QByteArray(QException().what()));

    // Copies thrown through the base class keep what went wrong.
    std::unique_ptr<QException> copy(original.clone());
    try {
        // raise() through the base pointer of a clone must throw the full IOException, with kind,
        // message and reason intact.
        copy->raise();
        QFAIL("raise() returned");
    } catch (const IOException &error) {
        QCOMPARE(error.kind(), kind);
        QCOMPARE(error.message(), QStringLiteral("Invalid Header"));
        QCOMPARE(error.reason(), reason);
    }

    try {
        original.raise();
        QFAIL("raise() returned");
    } catch (const std::exception &error) {
        // Caught as std::exception, the thrown object is still an IOException at run time.
        const auto *thrown = dynamic_cast<const IOException *>(&error);
        QVERIFY(thrown);
        QCOMPARE(thrown->kind(), kind);
    }
}

QTEST_GUILESS_MAIN(TestBlockingRead)
#include "tst_blockingread.moc"
