// The serial-port provider: lends the machine's serial ports, and the extra port paths named in
// the setting "serial/extraPorts", to the device plug-ins that reach their unit over a port.
#pragma once

#include "ICommProvider.h"

#include <QObject>

class SerialPortProvider : public QObject, public ICommProvider
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ICommProvider_iid)
    Q_INTERFACES(ICommProvider)

public:
    explicit SerialPortProvider(QObject *parent = nullptr);

    // True when there is no port to offer.
    bool isUnavailable() override;
    // The device paths (such as /dev/ttyUSB0) of the serial ports the system reports, then the
    // extra ports of the settings, without repeats.
    QStringList portIds() override;
    // The port's name with the system's description, such as "ttyUSB0 (FT232R USB UART)"; an
    // extra port is named by its path.
    QString portName(const QString &id) override;
    // A device for one of the offered ports; for any other id its open fails.
    QIODevice *openPort(const QString &id, const SerialSettings &settings) override;
};
