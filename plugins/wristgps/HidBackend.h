// The HID access the watch link needs, behind a small interface: the hidapi library in the
// program, a simulated watch in tests.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// One HID device found by enumeration.
struct HidPortInfo
{
    QString portName;
    QString physName; // the device path to open
    QString friendName;
    QString enumName;
    int vendorID = 0;
    int productID = 0;
};

// An open HID device: whole reports out and in.
class IHidConnection
{
public:
    virtual ~IHidConnection() = default;
    // Writes one report (byte 0 is the report id); the bytes written, -1 on error.
    virtual int write(const QByteArray &report) = 0;
    // Reads one report of at most size bytes, waiting up to timeoutMs; empty when none came.
    virtual QByteArray read(int size, int timeoutMs) = 0;
};

class IHidBackend
{
public:
    virtual ~IHidBackend() = default;
    virtual QList<HidPortInfo> enumerate(int vendor, int product) = 0;
    // Null when the device cannot be opened.
    virtual std::unique_ptr<IHidConnection> open(const QString &path) = 0;
};
