// Bounded blocking reads from any QIODevice.
#include "ioutil.h"

#include <QIODevice>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcIoUtil, "logbridge.ioutil", QtInfoMsg)

#define LOG_LINE(message) qCDebug(lcIoUtil).noquote() << deviceLogLine(Source, __LINE__, message)

namespace {
// Passed as the source of every LOG_LINE, so each log line from this file starts with this text
// and the line number of the call.
const char Source[] = "ftd2xx\\ioutil";

// Lets every exit of blocking_read report through one call whether or not the caller passed a
// status pointer.
void setStatus(ReadStatus *status, ReadStatus value)
{
    if (status)
        *status = value;
}
} // namespace

QString deviceLogLine(const char *source, int line, const QString &message)
{
    return QStringLiteral("%1, line %2: %3").arg(QLatin1String(source)).arg(line).arg(message);
}

qint64 blocking_read(QIODevice *device, char *buffer, qint64 offset, qint64 length, int attempts,
                     ReadStatus *status)
{
    // A zero or negative length counts as complete before the device and buffer are checked, so a
    // null device asked for 0 bytes still reports Complete.
    if (length <= 0) {
        setStatus(status, ReadStatus::Complete);
        return 0;
    }
    if (!device || !buffer) {
        setStatus(status, ReadStatus::Failed);
        return 0;
    }

    qint64 received = 0;
    // With attempts of 0 or less the loop never runs, so a positive length ends as TimedOut with 0
    // bytes.
    while (received < length && attempts > 0) {
        // Each read asks only for what is still missing and writes after the bytes already
        // received, so a short read is continued in place.
        const qint64 count = device->read(buffer + offset + received, length - received);
        if (count > 0) {
            received += count;
            continue;
        }
        if (count < 0) {
            // A failed device does not recover by being asked again.
            LOG_LINE(QStringLiteral("blocking_read: error reading from QIODevice: "
                                    "read %1 of %2 bytes: %3")
                         .arg(received)
                         .arg(length)
                         .arg(device->errorString()));
            setStatus(status, ReadStatus::Failed);
            return received;
        }
        // The system's own log text, kept word for word.
        LOG_LINE(QStringLiteral("blocking_read: timeout reading from QIODevice: "
                                "read %1 of %2 bytes")
                     .arg(received)
                     .arg(length));
        // Only an empty read costs an attempt: with 3 attempts, reads of 4, 0, 0, 2 and 0 bytes
        // stop after the fifth read.
        --attempts;
    }
    setStatus(status, received == length ? ReadStatus::Complete : ReadStatus::TimedOut);
    return received;
}

QByteArray blocking_read(QIODevice *device, qint64 length, int attempts, ReadStatus *status)
{
    // The bytes go into a QByteArray sized by int, so a longer request fails before the device is
    // touched.
    if (length > std::numeric_limits<int>::max()) {
        setStatus(status, ReadStatus::Failed);
        return QByteArray();
    }
    // Room is only made for bytes that can arrive.
    const bool canRead = device && attempts > 0 && length > 0;
    QByteArray bytes(canRead ? int(length) : 0, '\0');
    // Truncating to the returned count keeps only the bytes that arrived: 100 asked and 60 read
    // gives 60 bytes.
    bytes.truncate(int(blocking_read(device, bytes.data(), 0, length, attempts, status)));
    return bytes;
}
