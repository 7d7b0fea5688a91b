// Chooses the simulated PowerControl VI/7 head unit that the next opened adapter leads to, and
// a transport that reaches the same unit directly on a manual clock, so that the link's 2 s
// time-outs take no real time.
#pragma once

#include "ISRMTransport.h"

#include "ModelRegistry.h"
#include "SimClock.h"
#include "SimConfig.h"
#include "SimLink.h"

#include <QString>

#include <memory>

namespace cranksix::test {

inline const QString ModelName = QStringLiteral("cranksix");

// Options and faults as LOGBRIDGE_SIM_OPTIONS and LOGBRIDGE_SIM_FAULTS take them.
inline void configureUnit(const QString &options, const QString &faults = QString())
{
    qputenv("LOGBRIDGE_SIM_MODEL", ModelName.toUtf8());
    qputenv("LOGBRIDGE_SIM_OPTIONS", options.toUtf8());
    qputenv("LOGBRIDGE_SIM_FAULTS", faults.toUtf8());
}

inline void clearUnit()
{
    qunsetenv("LOGBRIDGE_SIM_MODEL");
    qunsetenv("LOGBRIDGE_SIM_OPTIONS");
    qunsetenv("LOGBRIDGE_SIM_FAULTS");
    qunsetenv("LOGBRIDGE_SIM_SCENARIO");
}

class ManualClockTransport : public ISRMTransport
{
public:
    static constexpr int ReadTimeoutMs = 2000;

    // False with the reason when the options or faults are malformed.
    bool start(const QString &options, const QString &faults, QString *error)
    {
        Sim::SimConfig config;
        config.model = ModelName;
        if (!Sim::SimConfig::parseOptions(options, &config.options, error) ||
            !Sim::FaultPlan::parse(faults, &config.faults, error))
            return false;
        std::unique_ptr<Sim::DeviceModel> model =
            Sim::ModelRegistry::instance().create(config, error);
        if (!model)
            return false;
        m_link = std::make_unique<Sim::SimLink>(std::move(model), config.faults, m_clock);
        return true;
    }

    qint64 write(const char *bytes, qint64 count) override { return m_link->write(bytes, count); }
    qint64 read(char *buffer, qint64 count) override
    {
        return m_link->read(buffer, count, ReadTimeoutMs);
    }
    bool open(const QString &) override { return true; }

    qint64 elapsedMs() const { return m_clock.nowMs(); }

private:
    Sim::ManualClock m_clock;
    std::unique_ptr<Sim::SimLink> m_link;
};

} // namespace cranksix::test
