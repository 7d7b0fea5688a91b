// The serial ports that a provider plug-in lends, by the names the port box shows. The provider
// is looked for on each use until one is found, and then kept.
#pragma once

#include <QMap>
#include <QStringList>

#include <optional>

class ICommProvider;
class QObject;

namespace crankfive {

class CommPortMap
{
public:
    // The first provider among instances that has ports to offer, or null.
    static ICommProvider *findProvider(const QList<QObject *> &instances);

    // The provider in use, looking among the loaded plug-ins while there is none.
    ICommProvider *provider();
    // Rebuilds the map from the provider's ports; the names, sorted. Empty without a provider.
    QStringList refresh();
    std::optional<QString> idOf(const QString &name) const;

private:
    ICommProvider *m_provider = nullptr;
    QMap<QString, QString> m_ids;
};

} // namespace crankfive
