// The simulated device models, found by name.
#include "ModelRegistry.h"

#include <algorithm>

namespace Sim {

// A function-local static is built on first use, so the static ModelRegistration objects in other
// source files can add to it whatever order they are initialised in.
ModelRegistry &ModelRegistry::instance()
{
    static ModelRegistry registry;
    return registry;
}

// The list is sorted again after every add, so models() and the list of known names stay
// alphabetical. Duplicate names are kept, and find returns the first one.
void ModelRegistry::add(const ModelInfo &info)
{
    m_models.append(info);
    std::sort(m_models.begin(), m_models.end(),
              [](const ModelInfo &a, const ModelInfo &b) { return a.name < b.name; });
}

const ModelInfo *ModelRegistry::find(const QString &name) const
{
    for (const ModelInfo &info : m_models) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}

QList<ModelInfo> ModelRegistry::models() const
{
    return m_models;
}

std::unique_ptr<DeviceModel> ModelRegistry::create(const SimConfig &config, QString *error) const
{
    const ModelInfo *info = find(config.model);
    if (!info) {
        QStringList known;
        for (const ModelInfo &model : m_models)
            known.append(model.name);
        *error = QStringLiteral("unknown simulated device \"%1\" (known: %2)")
                     .arg(config.model, known.join(QStringLiteral(", ")));
        return nullptr;
    }
    // A successful factory leaves no error text behind for the caller.
    std::unique_ptr<DeviceModel> model = info->create(config, error);
    if (model)
        error->clear();
    return model;
}

} // namespace Sim
