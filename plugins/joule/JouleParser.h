// Replays the packets of a Joule download through a model's decoder into workouts.
#pragma once

#include "IJouleResponseHandler.h"

#include <QCoreApplication>

namespace Framework {
class IDeviceProgress;
class PacketList;
} // namespace Framework

namespace Joule {

class IJouleParser
{
public:
    virtual ~IJouleParser() = default;
    virtual Workouts parse() = 0;
};

class JouleParser : public IJouleParser
{
    Q_DECLARE_TR_FUNCTIONS(Joule::JouleParser)

public:
    JouleParser(const Framework::PacketList *store, Framework::IDeviceProgress *progress,
                IJouleResponseHandler *handler);

    // The workouts of every ride the store holds to its last page, the newest ride first; none
    // when the user cancelled. Throws IOException when an identification names another model.
    Workouts parse() override;

private:
    const Framework::PacketList *m_store;
    Framework::IDeviceProgress *m_progress;
    IJouleResponseHandler *m_handler;
};

// The decoder of a device id: the Joule GPS for its id, the Joule 1.0 for any other.
std::unique_ptr<IJouleResponseHandler> createResponseHandler(int deviceId,
                                                             bool useDeviceSummaryData);

} // namespace Joule
