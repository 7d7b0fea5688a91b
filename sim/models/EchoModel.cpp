// A device that sends back every byte it receives.
#include "EchoModel.h"

#include "ModelRegistry.h"

namespace Sim {

// Each chunk the host wrote comes back as one answer, with the one fixed delay.
void EchoModel::received(const QByteArray &bytes, DeviceOutput &output)
{
    output.send(bytes, m_delayMs);
}

namespace {
std::unique_ptr<DeviceModel> createEcho(const SimConfig &config, QString *error)
{
    bool ok = true;
    // The delay defaults to 0; a non-integer or negative value gives an error and no model.
    const int delayMs =
        config.options.value(QStringLiteral("delay"), QStringLiteral("0")).toInt(&ok);
    if (!ok || delayMs < 0) {
        *error = QStringLiteral("echo: option delay must be a count of milliseconds");
        return nullptr;
    }
    return std::make_unique<EchoModel>(delayMs);
}

const ModelRegistration registration({QStringLiteral("echo"), QStringLiteral("echo device"),
                                      createEcho});
} // namespace

} // namespace Sim
