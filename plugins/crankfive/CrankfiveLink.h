// The link to a PowerControl V head unit over a serial port that a provider lends: waking the
// unit and finding its speed and protocol generation, the commands with their answer lengths,
// reading the ride blocks, and erasing. Every answer is kept as a packet.
#pragma once

#include "CPacket.h"
#include "SerialSettings.h"
#include "ioutil.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

class DeviceCallbackAdapter;
class ICommProvider;
class QIODevice;

namespace crankfive {

// How long the link waits; the unit's own figures unless a test shortens them.
struct LinkTiming
{
    // One read or write on the port.
    int portTimeoutMs = 2000;
    // The pauses the unit needs after the port opens and after the wake-up bytes.
    int settleMs = 500;
};

// How a block download ended.
struct BlockDownload
{
    bool ok = false;
    int blocksRead = 0;
    // The blocks the unit announced; 0 when it announced none.
    int total = 0;
    // The blocks the unit announced, for telling the user how far a download came.
    int expected = 0;
    // The unit stopped sending before the blocks it announced were in, or sent a block
    // incomplete (which is left out).
    bool endedEarly = false;
    bool cancelled = false;
    // Empty answers of a framed unit stored as blocks.
    int emptyBlocks = 0;
};

class CrankfiveLink
{
    Q_DECLARE_TR_FUNCTIONS(CrankfiveLink)

public:
    // Protocol generations: plain commands, and the framed ones of later units.
    static constexpr int PlainGeneration = 5;
    static constexpr int FramedGeneration = 6;

    // Opens ports of the provider's port `portId`. The generation is the plug-in's: each wake-up
    // sets it to the generation of the unit that answered.
    CrankfiveLink(ICommProvider *provider, const QString &portId, int &generation,
                  const LinkTiming &timing = LinkTiming());

    static SerialSettings portSettings(int baudCode, int timeoutMs);

    // Wakes the unit and reads its four settings and its ride blocks into packets. False with
    // the reason reported when a step fails; what arrived before is in packets.
    BlockDownload readDevice(Framework::PacketList &packets, const DeviceCallbackAdapter &progress);
    // Opens the port and wakes the unit: framed at 9600 baud, then plain at 19200, 9600 and
    // 4800. The open port, or null when no speed brought an answer.
    std::unique_ptr<QIODevice> wakeDevice(Framework::PacketList &packets);
    // Drops what the port holds, writes the bytes and reads the answer. The answer as it
    // arrived (short ones too), or null when nothing arrived or the write failed; status, when
    // given, says how the read ended (Failed when the write failed).
    std::unique_ptr<CPacket> sendCommand(QIODevice *port, quint32 type, const char *bytes,
                                         int length, int answerLength, int attempts,
                                         ReadStatus *status = nullptr);
    // The same with STX in front of the bytes (which end with their ETX).
    std::unique_ptr<CPacket> sendFramedCommand(QIODevice *port, quint32 type, const char *bytes,
                                               int length, int answerLength, int attempts,
                                               ReadStatus *status = nullptr);
    // Why an answer is missing or unusable, in the user's words: the link broke, nothing came,
    // or what came is short or damaged.
    static QString failureReason(ReadStatus status, qint64 arrived);
    // Reads the ride blocks until the unit's total is in or the unit stops.
    BlockDownload readBlocks(QIODevice *port, Framework::PacketList &packets,
                             const DeviceCallbackAdapter &progress);
    // Wakes the unit and erases its ride memory and its intervals.
    bool erase(const DeviceCallbackAdapter &progress);

    bool isFramed() const { return m_generation > PlainGeneration; }

private:
    // The length of a whole answer to a command of the command table.
    int wholeAnswerLength(quint32 type) const;
    // Sends an erase command; true only when its whole answer arrived, otherwise the reason
    // is in `reason`.
    bool sendEraseCommand(QIODevice *port, quint32 type, QString *reason);
    // Sends a command of the command table in the form of the generation.
    std::unique_ptr<CPacket> sendTableCommand(QIODevice *port, quint32 type,
                                              ReadStatus *status = nullptr);
    std::unique_ptr<QIODevice> openPort(int baudCode, std::unique_ptr<QIODevice> previous);

    ICommProvider *m_provider;
    QString m_portId;
    int &m_generation;
    LinkTiming m_timing;
};

} // namespace crankfive
