// The serial ports that serial-port provider plug-ins lend, by the names the port box shows.
#pragma once

#include <QList>
#include <QMap>
#include <QStringList>

#include <optional>

class ICommProvider;
class QObject;

namespace hubmeter {

class CommPortTable
{
public:
    struct Port
    {
        QString id;
        ICommProvider *provider = nullptr;
    };

    // Every object of instances that is a serial-port provider, in order.
    static QList<ICommProvider *> findProviders(const QList<QObject *> &instances);

    // Lists every port of the providers, except empty and Bluetooth ones; a name that two
    // ports share gets " 1", " 2" ... on its later ports.
    void rebuild(const QList<ICommProvider *> &providers);
    // The port names, sorted.
    QStringList names() const { return m_ports.keys(); }
    std::optional<Port> find(const QString &name) const;

private:
    QMap<QString, Port> m_ports;
};

} // namespace hubmeter
