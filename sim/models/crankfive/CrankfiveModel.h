// A simulated SRM PowerControl V head unit: plain commands (one letter, binary values) or framed
// ones (STX, text, ETX; decimal digits), at one baud rate and silent at the others; its settings,
// its ride memory block by block, and erasing.
#pragma once

#include "CrankfiveMemory.h"
#include "DeviceModel.h"

namespace Sim {

struct CrankfiveBehaviour
{
    bool framed = false;
    qint32 baudRate = 9600;
    int firmware = 11300;
    // Framed answers send the high and the low byte of a value as two decimal digits each, so
    // the defaults keep both below 100.
    int slope = 277; // tenths
    int offset = 336;
    int wheelMm = 2096;
    QByteArray initials = "ABC";
    // This block goes out cut to a few bytes; -1 for none.
    int shortBlock = -1;
    // This block arrives in two halves, the second `splitMs` after the first; -1 for none.
    int splitBlock = -1;
    int splitMs = 1000;
    // From this block on the unit sends nothing more; -1 while it keeps talking.
    int silentFrom = -1;
    // Bytes the unit sends after each answer, which then wait on the line before the next command.
    QByteArray stray;
};

class CrankfiveModel : public DeviceModel
{
public:
    CrankfiveModel(const CrankfiveMemory &memory, const CrankfiveBehaviour &behaviour);

    void received(const QByteArray &bytes, DeviceOutput &output) override;
    void reset() override;

    // Bytes of the block that the shortBlock fault sends.
    static constexpr int ShortBlockBytes = 20;

private:
    void plainByte(char byte, DeviceOutput &output);
    void framedByte(char byte, DeviceOutput &output);
    void command(const QByteArray &text, DeviceOutput &output);
    void answer(char letter, const QByteArray &payload, DeviceOutput &output);
    QByteArray value(int number) const;
    void sendBlock(DeviceOutput &output);

    CrankfiveMemory m_memory;
    CrankfiveBehaviour m_behaviour;
    QByteArray m_pending; // the command being received
    bool m_inFrame = false;
    int m_block = 0;
    bool m_downloading = false;
};

} // namespace Sim
