// A serial-port provider built into the HubMeter port tests as a static plug-in.
#include "FakeCommProviders.h"

#include <QObject>

using namespace hubmeter::test;

// Lends a USB serial adapter that also calls itself "COM3", and one more port.
class SecondProvider : public QObject, public ICommProvider
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ICommProvider_iid)
    Q_INTERFACES(ICommProvider)

public:
    bool isUnavailable() override { return false; }
    QStringList portIds() override
    {
        if (!s_offering)
            return {};
        return {QStringLiteral("usb-adapter-1"), QStringLiteral("usb-adapter-2"),
                QStringLiteral("bluetooth-headset")};
    }
    QString portName(const QString &id) override
    {
        return id.endsWith(QLatin1Char('1')) ? QStringLiteral("COM3") : QStringLiteral("Adapter");
    }
    QIODevice *openPort(const QString &id, const SerialSettings &settings) override
    {
        s_requests.append({QStringLiteral("second"), id, settings});
        return nullptr;
    }
};

#include "SecondCommProvider.moc"
