// Interface of plug-ins that lend serial ports to device plug-ins.
#pragma once

#include "SerialSettings.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>

class QIODevice;

class ICommProvider
{
public:
    virtual ~ICommProvider() = default;

    // True when the provider cannot offer any port at the moment.
    virtual bool isUnavailable() = 0;
    virtual QStringList portIds() = 0;
    virtual QString portName(const QString &id) = 0;
    // A device for the port, configured with the settings; the caller owns it and opens it.
    virtual QIODevice *openPort(const QString &id, const SerialSettings &settings) = 0;
};

#define ICommProvider_iid "com.corvexa.logbridge/ICommProvider/1.0"
Q_DECLARE_INTERFACE(ICommProvider, ICommProvider_iid)
