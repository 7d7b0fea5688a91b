// A transport that reaches the simulated PowerControl VI/7 head unit directly, on a manual
// clock, so that the link's 2 s time-outs take no real time.
#pragma once

#include "SimulatedUnit.h"

#include "ISRMTransport.h"

#include "ModelRegistry.h"
#include "SimClock.h"
#include "SimConfig.h"
#include "SimLink.h"

#include <memory>

namespace cranksix::test {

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
