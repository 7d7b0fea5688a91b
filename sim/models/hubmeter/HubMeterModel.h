// A simulated HubMeter head unit in its cradle: answers "V" with its version line, streams its
// ride memory in checksummed blocks after "D" (the next block on "q", the same again on "M", CR LF
// after the last), and erases the memory on "E" "G". An RS232 cradle echoes every byte.
#pragma once

#include "DeviceModel.h"
#include "FaultPlan.h"
#include "HubMeterMemory.h"

namespace Sim {

struct HubMeterBehaviour
{
    QByteArray version = "VER 2.30";
    // The cradle sends every byte the host writes straight back (the RS232 cradle).
    bool echo = false;
    // Blocks whose first sending carries a wrong checksum.
    IndexSet badChecksum;
    // Blocks whose first sending loses bytes on the way.
    IndexSet dropBytes;
    // Blocks whose first sending starts with one stray byte (line noise) before the block.
    IndexSet strayByte;
    // Blocks whose every sending carries a wrong checksum.
    IndexSet alwaysBadChecksum;
    // From this block on the unit sends nothing more; -1 while it keeps talking.
    int silentFrom = -1;
    // How long the unit takes to erase before it confirms with "q".
    int eraseMs = 500;
    bool eraseConfirms = true;
};

class HubMeterModel : public DeviceModel
{
public:
    HubMeterModel(const HubMeterMemory &memory, const HubMeterBehaviour &behaviour);

    void received(const QByteArray &bytes, DeviceOutput &output) override;
    void reset() override;

    // Bytes of a block's first sending that the dropBytes fault loses.
    static constexpr int DroppedBytes = 16;

private:
    void command(char byte, DeviceOutput &output);
    void startDownload(DeviceOutput &output);
    // Sends the current block with its checksum, or CR LF when every block went out.
    void sendCurrent(DeviceOutput &output);

    HubMeterMemory m_memory;
    HubMeterBehaviour m_behaviour;
    bool m_downloading = false;
    int m_block = 0;
    // How often each block went out, so that a fault hits its first sending only.
    QList<int> m_sendings;
    bool m_eraseArmed = false;
};

} // namespace Sim
