// A simulated SRM PowerControl VI/7 head unit: answers the 7-byte requests with its firmware
// revision, its training-file count, each file's header (4/2, again on 4/3) and its data
// blocks (4/4, again on 4/5), and erases its memory on 4/7 with status frames. Replies are
// counted from 0 in the order they are sent; the faults pick replies by that count.
#pragma once

#include "DeviceModel.h"
#include "FaultPlan.h"
#include "SrmPc6Memory.h"

namespace Sim {

struct SrmPc6Behaviour
{
    quint16 firmware = 215;
    // Replies whose checksum byte is wrong.
    IndexSet badChecksum;
    // Replies whose payload is cut to half its length, in a frame that is whole otherwise.
    IndexSet shortReply;
    // Replies that never leave the unit.
    IndexSet lostReply;
    // Replies that echo another sub-command (with a correct checksum).
    IndexSet wrongEcho;
    // Replies preceded by the request's own bytes, as a stray echo on the line.
    IndexSet strayEcho;
    // From this reply on the unit says nothing; -1 while it keeps talking.
    int silentFrom = -1;
    // Status frames that say "busy" before the one that says "erased"; -1 never says it.
    int eraseBusyPolls = 0;
    int erasePollMs = 50;
};

class SrmPc6Model : public DeviceModel
{
public:
    static constexpr int HeaderReserved = 4;
    static constexpr quint8 EraseBusy = 1;
    static constexpr quint8 EraseDone = 2;
    // Busy frames a unit that never finishes sends: more than any host waits for.
    static constexpr int EndlessBusyPolls = 100;

    SrmPc6Model(const SrmPc6Memory &memory, const SrmPc6Behaviour &behaviour);

    void received(const QByteArray &bytes, DeviceOutput &output) override;
    void reset() override;

private:
    void request(quint8 command, quint8 subCommand, DeviceOutput &output);
    void erase(DeviceOutput &output);
    // Sends a reply with the faults chosen for its number.
    void reply(quint8 command, quint8 subCommand, const QByteArray &payload, DeviceOutput &output,
               int delayMs = 0);
    QByteArray blockPayload() const;

    SrmPc6Memory m_memory;
    SrmPc6Behaviour m_behaviour;
    QByteArray m_input;
    QByteArray m_request;
    int m_replies = 0;
    int m_file = -1;
    int m_block = -1;
};

} // namespace Sim
