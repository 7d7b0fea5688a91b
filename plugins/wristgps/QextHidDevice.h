// The watch's HID device as a QIODevice of 64-byte reports, with bounded, repeated reads.
#pragma once

#include "HidBackend.h"

#include <QIODevice>
#include <QRecursiveMutex>

// Each QIODevice read or write is one HID report, passed through the backend connection it opens.
class QextHidDevice : public QIODevice
{
    Q_OBJECT

public:
    static constexpr int ReadTimeoutMs = 5000;
    static constexpr int LaterReadTimeoutMs = 2000;
    // Reads and writes both use this attempt count.
    static constexpr int Attempts = 3;

    QextHidDevice(IHidBackend *backend, const HidPortInfo &info, QObject *parent = nullptr);
    ~QextHidDevice() override;

    bool open(OpenMode mode) override;
    void close() override;
    // Reports have no position, so the device is sequential and seeking does not apply.
    bool isSequential() const override { return true; }
    const HidPortInfo &info() const { return m_info; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    // Not owned: the destructor only releases the connection, so the backend must outlive the
    // device.
    IHidBackend *m_backend;
    HidPortInfo m_info;
    std::unique_ptr<IHidConnection> m_connection;
    // Serialises open, close, readData and writeData on the one connection.
    QRecursiveMutex m_mutex;
};
