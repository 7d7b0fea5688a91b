// A serial port with a simulated device on its far end: reads wait for the device's answers up
// to the time-out of the port's settings, as on a real port.
#pragma once

#include "SerialSettings.h"
#include "SimClock.h"
#include "SimConfig.h"
#include "SimLink.h"

#include <QIODevice>

#include <memory>

class SimulatedPort : public QIODevice
{
    Q_OBJECT

public:
    // `configError` is why the configuration could not be read; opening then fails with it.
    SimulatedPort(const Sim::SimConfig &config, const QString &configError,
                  const SerialSettings &settings, QObject *parent = nullptr);
    ~SimulatedPort() override;

    // Starts a fresh device of the configured model; always unbuffered.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 length) override;

private:
    Sim::SimConfig m_config;
    QString m_configError;
    SerialSettings m_settings;
    Sim::SystemClock m_clock;
    std::unique_ptr<Sim::SimLink> m_link;
    qint64 m_written = 0; // host bytes the device took since the port opened
};
