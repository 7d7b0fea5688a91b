// Bounded blocking reads from any QIODevice.
#include "ioutil.h"

#include <QIODevice>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcIoUtil, "logbridge.ioutil", QtInfoMsg)

namespace {
const char Source[] = "ftd2xx\\ioutil";
}

QString deviceLogLine(const char *source, int line, const QString &message)
{
    return QStringLiteral("%1, line %2: %3").arg(QLatin1String(source)).arg(line).arg(message);
}

qint64 blocking_read(QIODevice *device, char *buffer, qint64 offset, qint64 length, int attempts)
{
    if (!device || !buffer || attempts <= 0 || length <= 0)
        return 0;

    qint64 received = 0;
    while (received < length && attempts > 0) {
        const qint64 count = device->read(buffer + offset + received, length - received);
        if (count > 0) {
            received += count;
            continue;
        }
        qCDebug(lcIoUtil).noquote()
            << deviceLogLine(Source, __LINE__,
                             QStringLiteral("blocking_read: timeout reading from QIODevice: "
                                            "read %1 of %2 bytes")
                                 .arg(received)
                                 .arg(length));
        --attempts;
    }
    return received;
}

QByteArray blocking_read(QIODevice *device, qint64 length, int attempts)
{
    if (attempts <= 0 || length <= 0 || length > std::numeric_limits<int>::max())
        return QByteArray();
    QByteArray bytes(int(length), '\0');
    bytes.truncate(int(blocking_read(device, bytes.data(), 0, length, attempts)));
    return bytes;
}
