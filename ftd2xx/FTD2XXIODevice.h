// A QIODevice over an FTDI USB-serial adapter, driven through the D2XX library "ftd2xx" that is
// loaded at run time, never linked.
#pragma once

#include "D2xxApi.h"
#include "SerialSettings.h"

#include <QIODevice>

#include <memory>

class QLibrary;

class FTD2XXIODevice : public QIODevice
{
    Q_OBJECT

public:
    FTD2XXIODevice(int deviceIndex, const SerialSettings &settings, QObject *parent = nullptr);
    ~FTD2XXIODevice() override;

    // Whether the D2XX library can be loaded; call it before offering or creating a device.
    static bool isAvailable();

    // Opens the adapter (always unbuffered, so every read goes straight to the driver and its
    // time-out) and applies the settings.
    bool open(OpenMode mode) override;
    void close() override;
    // A serial link has no position.
    bool isSequential() const override { return true; }

protected:
    // One driver read: waits until `maxSize` bytes arrived or the read time-out passed.
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 length) override;

private:
    struct EntryPoints
    {
        D2xx::GetLibraryVersionFn getLibraryVersion = nullptr;
        D2xx::OpenFn open = nullptr;
        D2xx::ResetDeviceFn resetDevice = nullptr;
        D2xx::SetBaudRateFn setBaudRate = nullptr;
        D2xx::SetDataCharacteristicsFn setDataCharacteristics = nullptr;
        D2xx::SetFlowControlFn setFlowControl = nullptr;
        D2xx::SetTimeoutsFn setTimeouts = nullptr;
        D2xx::SetLatencyTimerFn setLatencyTimer = nullptr;
        D2xx::PurgeFn purge = nullptr;
        D2xx::GetDriverVersionFn getDriverVersion = nullptr;
        D2xx::ReadFn read = nullptr;
        D2xx::WriteFn write = nullptr;
        D2xx::CloseFn close = nullptr;
    };

    void resolveEntryPoints();
    void logLibraryVersion();
    bool applySettings();

    int m_deviceIndex;
    SerialSettings m_settings;
    D2xx::Handle m_handle = nullptr;
    std::unique_ptr<QLibrary> m_library;
    EntryPoints m_api;
    // True only when every entry point resolved; nothing is called on the driver otherwise.
    bool m_complete = false;
};
