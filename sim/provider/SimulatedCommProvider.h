// A serial-port provider whose ports lead to simulated devices, one port per device model, so
// that plug-ins that borrow serial ports can be tried and tested without hardware.
#pragma once

#include "ICommProvider.h"

#include <QObject>

class SimulatedCommProvider : public QObject, public ICommProvider
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ICommProvider_iid)
    Q_INTERFACES(ICommProvider)

public:
    explicit SimulatedCommProvider(QObject *parent = nullptr);

    bool isUnavailable() override;
    // "sim:" followed by each model's name.
    QStringList portIds() override;
    // "Simulated " followed by the model's title.
    QString portName(const QString &id) override;
    // The model comes from the id; scenario, options and faults from the environment, read now.
    QIODevice *openPort(const QString &id, const SerialSettings &settings) override;
};
