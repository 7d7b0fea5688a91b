// A simulated Joule GPS or Joule 1.0 on its USB cable: answers the identification and summary
// requests, sends a ride page by page as the host acknowledges each, and clears rides; faults
// spoil chosen pages or end a ride early.
#pragma once

#include "DeviceModel.h"
#include "FaultPlan.h"
#include "JouleMemory.h"

namespace Sim {

struct JouleBehaviour
{
    // The identification names a unit that no reader accepts.
    bool refuse = false;
    // Pages, counted from 0 over every page the unit sends, that go out with a wrong checksum,
    // with a 0x10 whose partner is missing, or cut to their page number and a few bytes (with
    // a checksum that fits).
    IndexSet badChecksum;
    IndexSet missingEscape;
    IndexSet shortPage;
    // Pages sent with a single data byte: no whole page number.
    IndexSet stubPage;
    // From this page on the unit sends nothing more; -1 while it keeps talking.
    int silentFrom = -1;
    // Rides (by position in memory) whose pages end with page 0xFFFF after two pages.
    IndexSet endEarly;
};

class JouleModel : public DeviceModel
{
public:
    JouleModel(const JouleMemory &memory, const JouleBehaviour &behaviour);

    void received(const QByteArray &bytes, DeviceOutput &output) override;
    void reset() override;

    // Data bytes a short page keeps after its page number.
    static constexpr int ShortPageBytes = 6;

    const JouleMemory &memory() const { return m_memory; }

private:
    void handle(quint16 command, const QByteArray &data, DeviceOutput &output);
    void sendPacket(quint16 command, const QByteArray &data, DeviceOutput &output, int page = -1);
    void sendPage(DeviceOutput &output);

    JouleMemory m_memory;
    JouleBehaviour m_behaviour;
    // The host's packet being received, unescaped.
    QByteArray m_incoming;
    bool m_escapePending = false;
    int m_ride = -1;
    int m_page = 0;
    int m_pagesSent = 0;
};

} // namespace Sim
