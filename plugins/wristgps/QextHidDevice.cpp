// The watch's HID device as a QIODevice of 64-byte reports.
#include "QextHidDevice.h"

#include <QMutexLocker>

QextHidDevice::QextHidDevice(IHidBackend *backend, const HidPortInfo &info, QObject *parent)
    : QIODevice(parent)
    , m_backend(backend)
    , m_info(info)
{
}

QextHidDevice::~QextHidDevice()
{
    close();
}

// A device that is already open returns true without being reopened. A failed backend open leaves
// it closed and returns false.
bool QextHidDevice::open(OpenMode mode)
{
    QMutexLocker lock(&m_mutex);
    if (mode == NotOpen || isOpen())
        return isOpen();
    m_connection = m_backend->open(m_info.physName);
    // Unbuffered makes each QIODevice read or write reach readData or writeData directly, one
    // report at a time, instead of passing through QIODevice's buffer.
    if (m_connection)
        QIODevice::open(mode | Unbuffered);
    return isOpen();
}

void QextHidDevice::close()
{
    QMutexLocker lock(&m_mutex);
    if (!isOpen())
        return;
    QIODevice::close();
    m_connection.reset();
}

qint64 QextHidDevice::readData(char *data, qint64 maxSize)
{
    QMutexLocker lock(&m_mutex);
    if (!m_connection)
        return -1;
    // The first read waits ReadTimeoutMs and each retry waits LaterReadTimeoutMs. With three
    // attempts that is at most 5000 + 2000 + 2000 = 9000 ms before returning 0, which means no
    // data, not an error.
    int wait = ReadTimeoutMs;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QByteArray report = m_connection->read(int(maxSize), wait);
        if (!report.isEmpty()) {
            memcpy(data, report.constData(), size_t(report.size()));
            return report.size();
        }
        wait = LaterReadTimeoutMs;
    }
    return 0;
}

qint64 QextHidDevice::writeData(const char *data, qint64 size)
{
    QMutexLocker lock(&m_mutex);
    if (!m_connection)
        return -1;
    const QByteArray report(data, int(size));
    // A write that returns 0 or -1 is tried again, up to Attempts times in all, and then -1 is
    // reported.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int written = m_connection->write(report);
        if (written > 0)
            return written;
    }
    return -1;
}
