// A serial-port provider whose ports lead to simulated devices.
#include "SimulatedCommProvider.h"

#include "ModelRegistry.h"
#include "SimulatedPort.h"

namespace {
// portName and openPort strip this prefix with mid() to recover the model name.
const QString IdPrefix = QStringLiteral("sim:");
}

SimulatedCommProvider::SimulatedCommProvider(QObject *parent)
    : QObject(parent)
{
}

bool SimulatedCommProvider::isUnavailable()
{
    // Unavailable exactly when no models are registered, which is also when portIds() returns an
    // empty list.
    return Sim::ModelRegistry::instance().models().isEmpty();
}

QStringList SimulatedCommProvider::portIds()
{
    QStringList ids;
    const QList<Sim::ModelInfo> models = Sim::ModelRegistry::instance().models();
    for (const Sim::ModelInfo &model : models)
        ids.append(IdPrefix + model.name);
    return ids;
}

QString SimulatedCommProvider::portName(const QString &id)
{
    // An id without the prefix, or naming no registered model, gives an empty string.
    const Sim::ModelInfo *model = id.startsWith(IdPrefix)
                                      ? Sim::ModelRegistry::instance().find(id.mid(IdPrefix.size()))
                                      : nullptr;
    return model ? QStringLiteral("Simulated %1").arg(model->title) : QString();
}

QIODevice *SimulatedCommProvider::openPort(const QString &id, const SerialSettings &settings)
{
    Sim::SimConfig config;
    QString error;
    Sim::SimConfig::fromEnvironment(&config, &error);
    // An error read from the environment is kept in preference to an unknown-id error; either way
    // a port object is returned and the error only surfaces when it is opened.
    if (error.isEmpty() &&
        (!id.startsWith(IdPrefix) || !Sim::ModelRegistry::instance().find(id.mid(IdPrefix.size()))))
        error = tr("Unknown simulated port %1").arg(id);
    config.model = id.mid(IdPrefix.size());
    return new SimulatedPort(config, error, settings);
}
