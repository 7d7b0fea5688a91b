// A QIODevice over one serial port whose reads wait, up to the time-out of the port's
// settings, until the wanted bytes arrived, the way device code expects a link to read.
#pragma once

#include "SerialSettings.h"

#include <QIODevice>

class QSerialPort;

class SerialPortDevice : public QIODevice
{
    Q_OBJECT

public:
    SerialPortDevice(const QString &path, const SerialSettings &settings,
                     QObject *parent = nullptr);
    ~SerialPortDevice() override;

    // Opens the port with the settings; always unbuffered, so a read goes straight to the port.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    // Takes in what the driver holds before counting, so stale bytes can be discarded.
    qint64 bytesAvailable() const override;

protected:
    // The open port's file descriptor, -1 when it is closed.
    int nativeHandle() const;
    // Waits until `maxSize` bytes arrived or the time-out passed; returns what arrived, 0 after a
    // time-out with nothing. A port that fails (unplugged) ends the read with what arrived;
    // later reads return -1.
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 length) override;

private:
    bool failed() const;
    void fail();

    QSerialPort *m_port;
    SerialSettings m_settings;
};
