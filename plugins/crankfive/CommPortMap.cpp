// The serial ports that a provider plug-in lends, by name.
#include "CommPortMap.h"

#include "CrankfiveLog.h"

#include "ICommProvider.h"
#include "PluginLoader.h"
#include "ioutil.h"

#include <QObject>

namespace crankfive {

namespace {
const char Source[] = "crankfive\\CommPortMap";
} // namespace

// The first instance in list order that casts to ICommProvider and is not unavailable wins; any
// later ones are ignored.
ICommProvider *CommPortMap::findProvider(const QList<QObject *> &instances)
{
    qCDebug(lcCrankfive).noquote() << deviceLogLine(
        Source, __LINE__, QStringLiteral("Searching through %1 plugins.").arg(instances.size()));
    for (QObject *instance : instances) {
        auto *provider = qobject_cast<ICommProvider *>(instance);
        if (provider && !provider->isUnavailable())
            return provider;
    }
    return nullptr;
}

ICommProvider *CommPortMap::provider()
{
    // A null result is not kept, so each call searches the plug-ins again until a provider turns
    // up. After that, it is kept.
    if (!m_provider)
        m_provider = findProvider(PluginLoader::instance()->allInstances());
    return m_provider;
}

QStringList CommPortMap::refresh()
{
    ICommProvider *ports = provider();
    if (!ports)
        return QStringList();
    // The old map is cleared only once a provider exists.
    m_ids.clear();
    const QStringList ids = ports->portIds();
    for (const QString &id : ids)
        m_ids.insert(ports->portName(id), id);
    return m_ids.keys();
}

std::optional<QString> CommPortMap::idOf(const QString &name) const
{
    // An exact match against the last refresh; otherwise nullopt.
    const auto it = m_ids.constFind(name);
    if (it == m_ids.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace crankfive
