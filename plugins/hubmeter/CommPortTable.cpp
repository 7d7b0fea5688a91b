// The serial ports that serial-port provider plug-ins lend, by display name.
#include "CommPortTable.h"

#include "HubMeterLog.h"

#include "ICommProvider.h"
#include "ioutil.h"

#include <QObject>

namespace hubmeter {

namespace {
const char Source[] = "hubmeter\\CommPortTable";
} // namespace

// qobject_cast keeps only the objects that implement the provider interface, in their order; the
// others are skipped.
QList<ICommProvider *> CommPortTable::findProviders(const QList<QObject *> &instances)
{
    qCDebug(lcHubMeter).noquote() << deviceLogLine(
        Source, __LINE__, QStringLiteral("Searching through %1 plugins.").arg(instances.size()));
    QList<ICommProvider *> providers;
    for (QObject *instance : instances) {
        if (auto *provider = qobject_cast<ICommProvider *>(instance))
            providers.append(provider);
    }
    return providers;
}

void CommPortTable::rebuild(const QList<ICommProvider *> &providers)
{
    // Starts empty, so ports of providers no longer listed do not remain.
    m_ports.clear();
    for (ICommProvider *provider : providers) {
        const QStringList ids = provider->portIds();
        for (const QString &id : ids) {
            // The Bluetooth test is a case-insensitive search of the id, not of the display name.
            if (id.isEmpty() || id.contains(QLatin1String("bluetooth"), Qt::CaseInsensitive))
                continue;
            const QString name = provider->portName(id);
            QString unique = name;
            // Counts up from 1 until the name is free: when COM3 and COM3 1 are taken, the next
            // port named COM3 becomes COM3 2.
            for (int suffix = 1; m_ports.contains(unique); ++suffix)
                unique = QStringLiteral("%1 %2").arg(name).arg(suffix);
            m_ports.insert(unique, Port{id, provider});
        }
    }
}

std::optional<CommPortTable::Port> CommPortTable::find(const QString &name) const
{
    const auto it = m_ports.constFind(name);
    // An unknown name gives no port.
    if (it == m_ports.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace hubmeter
