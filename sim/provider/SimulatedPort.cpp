// A serial port with a simulated device on its far end.
#include "SimulatedPort.h"

#include "LineSettings.h"
#include "ModelRegistry.h"

SimulatedPort::SimulatedPort(const Sim::SimConfig &config, const QString &configError,
                             const SerialSettings &settings, QObject *parent)
    : QIODevice(parent)
    , m_config(config)
    , m_configError(configError)
    , m_settings(settings)
{
}

SimulatedPort::~SimulatedPort()
{
    close();
}

bool SimulatedPort::open(OpenMode mode)
{
    // The checks run in this order, and the first failure sets the error string before any model
    // or link is built.
    if (isOpen()) {
        setErrorString(tr("The port is already open"));
        return false;
    }
    if (!m_configError.isEmpty()) {
        setErrorString(m_configError);
        return false;
    }
    if (m_config.faults.fails(QStringLiteral("open"))) {
        setErrorString(tr("The simulated port is busy"));
        return false;
    }
    QString error;
    std::unique_ptr<Sim::DeviceModel> model =
        Sim::ModelRegistry::instance().create(m_config, &error);
    if (!model) {
        setErrorString(error);
        return false;
    }
    // Every open starts afresh: the stall counter is reset, a new clock is scaled by timeScale,
    // and a new link is built around a newly created model.
    m_written = 0;
    m_clock = Sim::SystemClock();
    m_clock.setScale(m_config.timeScale);
    m_link = std::make_unique<Sim::SimLink>(std::move(model), m_config.faults, m_clock);
    m_link->logStepsTo(m_config.stepLogPath);
    m_link->setLine(Sim::LineSettings::fromSerialSettings(m_settings));
    // Unbuffered, so reads go straight to the link rather than through a QIODevice read buffer.
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

void SimulatedPort::close()
{
    QIODevice::close();
    // Destroying the link drops the device model; the next open builds a new one.
    m_link.reset();
}

qint64 SimulatedPort::bytesAvailable() const
{
    return QIODevice::bytesAvailable() + (m_link ? m_link->bytesAvailable() : 0);
}

qint64 SimulatedPort::readData(char *data, qint64 maxSize)
{
    if (!m_link)
        return -1;
    // A negative timeout in the settings counts as zero; a negative count from the link means the
    // device is gone.
    const qint64 count = m_link->read(data, maxSize, qMax(m_settings.timeoutMs, 0));
    if (count < 0)
        setErrorString(tr("The simulated device was unplugged"));
    return count;
}

qint64 SimulatedPort::writeData(const char *data, qint64 length)
{
    if (!m_link)
        return -1;
    const Sim::FaultPlan &faults = m_config.faults;
    // Example: writeChunk 4, writeStallAfter 10, 8 bytes written so far, 6 offered: accept is
    // min(6, 4) = 4, then min(4, 10 - 8) = 2.
    qint64 accept = faults.writeChunk > 0 ? qMin<qint64>(length, faults.writeChunk) : length;
    if (faults.writeStallAfter >= 0) {
        accept = qMin(accept, qMax<qint64>(faults.writeStallAfter - m_written, 0));
        if (accept == 0) {
            // At the stall point the write takes nothing and waits the port's timeout on the
            // simulated clock.
            m_clock.sleepUntilUs(m_clock.nowUs() + qint64(qMax(m_settings.timeoutMs, 0)) * 1000);
            return 0;
        }
    }
    const qint64 count = m_link->write(data, accept);
    if (count < 0)
        setErrorString(tr("The simulated device was unplugged"));
    else
        m_written += count;
    return count;
}
