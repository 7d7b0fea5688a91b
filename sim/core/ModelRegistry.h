// The simulated device models, found by name; each model registers itself.
#pragma once

#include "DeviceModel.h"
#include "SimConfig.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace Sim {

struct ModelInfo
{
    // Chosen with LOGBRIDGE_SIM_MODEL, e.g. "echo".
    QString name;
    // Shown to users, e.g. "Echo device"; the simulated serial ports are "Simulated " + title.
    QString title;
    // Builds a fresh device; on failure returns null and says why.
    std::function<std::unique_ptr<DeviceModel>(const SimConfig &, QString *error)> create;
};

class ModelRegistry
{
public:
    static ModelRegistry &instance();

    void add(const ModelInfo &info);
    const ModelInfo *find(const QString &name) const;
    // Every registered model, sorted by name.
    QList<ModelInfo> models() const;
    // A fresh device of the configured model, or null with the reason.
    std::unique_ptr<DeviceModel> create(const SimConfig &config, QString *error) const;

private:
    QList<ModelInfo> m_models;
};

// A model source file registers its model with one static object of this type.
struct ModelRegistration
{
    explicit ModelRegistration(const ModelInfo &info) { ModelRegistry::instance().add(info); }
};

} // namespace Sim
