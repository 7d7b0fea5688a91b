// An FTDI adapter reached through the kernel's serial driver (ftdi_sio) as a serial port such as
// /dev/ttyUSB0, behind the same contract as FTD2XXIODevice: the link settings, reads that wait
// up to the time-out for the wanted bytes, writes bounded by it, buffers purged on open and the
// adapter's short latency.
#pragma once

#include "SerialPortDevice.h"

class FtdiSerialDevice : public SerialPortDevice
{
    Q_OBJECT

public:
    FtdiSerialDevice(const QString &port, const SerialSettings &settings,
                     QObject *parent = nullptr);

    // Opens the port with the settings, purges both directions, asks the driver for low
    // latency and gives the adapter a moment to settle.
    bool open(OpenMode mode) override;

private:
    QString m_path;
};
