// A serial-port provider built into the HubMeter port tests as a static plug-in.
#include "FakeCommProviders.h"

#include <QObject>

using namespace hubmeter::test;

// Lends the machine's first serial line as "COM3", and a Bluetooth link and a nameless entry
// that the plug-in must pass over.
class FirstProvider : public QObject, public ICommProvider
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
        return {QStringLiteral("/dev/ttyS2"), QString(), QStringLiteral("/dev/rfcomm-BlueTooth")};
    }
    QString portName(const QString &id) override
    {
        return id.contains(QLatin1String("rfcomm")) ? QStringLiteral("Phone")
                                                    : QStringLiteral("COM3");
    }
    QIODevice *openPort(const QString &id, const SerialSettings &settings) override
    {
        s_requests.append({QStringLiteral("first"), id, settings});
        return new BusyPort;
    }
};

#include "FirstCommProvider.moc"
