/*
 * Plays a Joule unit's packet protocol: received gathers host bytes into packets, handle answers
 * each by command from the JouleMemory, and sendPacket frames, damages and escapes every reply. A
 * packet is 0x10 0x02, a little-endian command and data length, the data and a one-byte sum, with
 * every later 0x10 doubled on the wire. A download starts with a start-ride request that sends
 * page 0. Each page request then sends the next page, until the host acknowledges page 0xFFFF.
 * m_pagesSent numbers each page handed to sendPacket, and the page faults are keyed by that
 * number.
 */
#include "JouleModel.h"

#include "ModelOptions.h"
#include "ModelRegistry.h"

#include <QStringList>
#include <QtEndian>

namespace Sim {

namespace {

constexpr quint16 IdentifyCommand = 0x2000;
constexpr quint16 SummariesCommand = 0x2020;
constexpr quint16 StartRideCommand = 0x2021;
constexpr quint16 PageCommand = 0x2022;
constexpr quint16 ClearCommand = 0x2024;
constexpr quint16 LastPage = 0xFFFF;
constexpr char Escape = 0x10;
constexpr int HeaderSize = 6;
// Pages a ride cut short by the end-early fault sends before its last.
constexpr int EarlyEndPages = 2;

QByteArray frame(quint16 command, const QByteArray &data)
{
    QByteArray packet;
    packet.append(char(0x10)).append(char(0x02));
    packet.append(char(command & 0xFF)).append(char(command >> 8));
    packet.append(char(data.size() & 0xFF)).append(char(data.size() >> 8));
    packet.append(data);
    quint8 sum = 0;
    // The sum skips the start pair and adds command, length and data modulo 256. Command 0x2020
    // with no data gives 0x20 + 0x20 + 0 + 0 = 0x40.
    for (int i = 2; i < packet.size(); ++i)
        sum = quint8(sum + quint8(packet[i]));
    packet.append(char(sum));
    return packet;
}

QByteArray onWire(const QByteArray &packet)
{
    // The start pair is left as is so its 0x10 marks a packet start. Every later 0x10, whether in
    // length, data or checksum, is sent twice.
    QByteArray wire = packet.left(2);
    for (int i = 2; i < packet.size(); ++i) {
        wire.append(packet[i]);
        if (packet[i] == Escape)
            wire.append(Escape);
    }
    return wire;
}

} // namespace

JouleModel::JouleModel(const JouleMemory &memory, const JouleBehaviour &behaviour)
    : m_memory(memory)
    , m_behaviour(behaviour)
{
}

void JouleModel::reset()
{
    m_incoming.clear();
    m_escapePending = false;
    m_ride = -1;
    m_page = 0;
}

void JouleModel::received(const QByteArray &bytes, DeviceOutput &output)
{
    for (char byte : bytes) {
        if (m_escapePending) {
            m_escapePending = false;
            // The second byte of a doubled 0x10 is dropped, leaving a single 0x10 in the packet.
            if (byte == Escape)
                continue;
            // After a 0x10 followed by any other byte, the partial packet is discarded, and this
            // byte and the following ones are skipped until the next 0x10.
            m_incoming.clear(); // a broken escape: start over with this byte
        }
        if (m_incoming.isEmpty() && byte != Escape)
            continue; // wait for a start pattern
        m_incoming.append(byte);
        // The first two bytes are exempt, so the start pair's 0x10 is not taken as an escape.
        if (m_incoming.size() > 2 && byte == Escape)
            m_escapePending = true;
        if (m_incoming.size() < HeaderSize)
            continue;
        // Read from the unescaped buffer, so it counts data bytes only. With length 2 the packet
        // completes at 6 + 2 + 1 = 9 bytes; the last is the checksum, which is not passed on.
        const int length = qFromLittleEndian<quint16>(m_incoming.constData() + 4);
        if (m_incoming.size() < HeaderSize + length + 1)
            continue;
        const quint16 command = qFromLittleEndian<quint16>(m_incoming.constData() + 2);
        const QByteArray data = m_incoming.mid(HeaderSize, length);
        m_incoming.clear();
        // Clearing the pending flag lets the next 0x10 begin a new packet.
        m_escapePending = false;
        handle(command, data, output);
    }
}

void JouleModel::handle(quint16 command, const QByteArray &data, DeviceOutput &output)
{
    switch (command) {
    case IdentifyCommand:
        // With refuse set, the unit sends the identification no reader accepts.
        sendPacket(command, m_memory.identification(!m_behaviour.refuse), output);
        break;
    case SummariesCommand:
        sendPacket(command, m_memory.summaries(), output);
        break;
    case StartRideCommand:
        // A request for a ride the memory lacks gets no reply at all.
        if (data.size() >= 2 &&
            qFromLittleEndian<quint16>(data.constData()) < m_memory.rideCount()) {
            m_ride = qFromLittleEndian<quint16>(data.constData());
            m_page = 0;
            sendPage(output);
        }
        break;
    case PageCommand:
        if (m_ride >= 0 && data.size() >= 2) {
            // The host's page number is checked only for 0xFFFF, which ends the ride. Any other
            // value moves on, so repeating a number never resends a page.
            if (qFromLittleEndian<quint16>(data.constData()) == LastPage) {
                m_ride = -1;
            } else {
                ++m_page;
                sendPage(output);
            }
        }
        break;
    case ClearCommand:
        if (data.size() >= 2) {
            // The empty reply is sent even when the index was out of range and nothing was
            // cleared.
            m_memory.clearRide(qFromLittleEndian<quint16>(data.constData()));
            sendPacket(command, QByteArray(), output);
        }
        break;
    default:
        break;
    }
}

void JouleModel::sendPage(DeviceOutput &output)
{
    const JouleRide &ride = m_memory.ride(m_ride);
    QByteArray data;
    // An end-early ride sends pages 0 and 1, then its 0xFFFF page, whose acknowledgement ends the
    // ride.
    if (m_behaviour.endEarly.contains(m_ride) && m_page >= EarlyEndPages) {
        data = ride.pages.last();
    } else if (m_page < ride.pages.size()) {
        data = ride.pages[m_page];
    } else {
        // Past the last page nothing is sent.
        return;
    }
    // The count before increment is passed, so the session's first page is number 0.
    sendPacket(PageCommand, data, output, m_pagesSent++);
}

void JouleModel::sendPacket(quint16 command, const QByteArray &data, DeviceOutput &output, int page)
{
    // Every page from number silentFrom on is dropped unsent.
    if (m_behaviour.silentFrom >= 0 && page >= m_behaviour.silentFrom)
        return;
    QByteArray kept = data;
    if (m_behaviour.shortPage.contains(page))
        kept = data.left(2 + ShortPageBytes);
    if (m_behaviour.stubPage.contains(page))
        kept = data.left(1);
    QByteArray packet = frame(command, kept);
    if (m_behaviour.badChecksum.contains(page))
        packet[packet.size() - 1] = char(packet[packet.size() - 1] + 1);
    QByteArray wire = onWire(packet);
    if (m_behaviour.missingEscape.contains(page))
        wire.insert(HeaderSize + 2, QByteArray("\x10\x55", 2));
    output.send(wire);
}

namespace {

bool readMemory(JouleKind kind, const SimConfig &config, const ModelOptions &options,
                JouleMemory *memory, QString *error)
{
    if (!config.scenarioPath.isEmpty()) {
        // The scenario file is read as a raw download file of the same kind, and generator options
        // are then not read.
        return options.readScenario(
            config.scenarioPath,
            [kind, memory](const QByteArray &bytes, QString *reason) {
                return JouleMemory::fromRawFile(kind, bytes, memory, reason);
            },
            error);
    }
    JouleMemoryPlan plan;
    if (!options.readInt(QStringLiteral("rides"), 0, &plan.rides, error) ||
        !options.readInt(QStringLiteral("samples"), 0, &plan.samplesPerRide, error) ||
        !options.readInt(QStringLiteral("lap"), 0, &plan.lapSamples, error) ||
        !options.readInt(QStringLiteral("pause"), 0, &plan.pauseSeconds, error))
        return false;
    *memory = JouleMemory::generate(kind, plan);
    return true;
}

std::unique_ptr<DeviceModel> createJoule(JouleKind kind, const SimConfig &config, QString *error)
{
    static const QStringList known = {QStringLiteral("rides"),
                                      QStringLiteral("samples"),
                                      QStringLiteral("lap"),
                                      QStringLiteral("pause"),
                                      QStringLiteral("refuse"),
                                      QStringLiteral("bad-checksum"),
                                      QStringLiteral("missing-escape"),
                                      QStringLiteral("short-page"),
                                      QStringLiteral("stub-page"),
                                      QStringLiteral("silent-from"),
                                      QStringLiteral("end-early")};
    const ModelOptions options(QStringLiteral("joule"), config.options);
    JouleMemory memory;
    if (!options.onlyKnown(known, error) || !readMemory(kind, config, options, &memory, error))
        return nullptr;
    JouleBehaviour behaviour;
    int refuse = 0;
    if (!options.readInt(QStringLiteral("refuse"), 0, &refuse, error) ||
        !options.readSet(QStringLiteral("bad-checksum"), &behaviour.badChecksum, error) ||
        !options.readSet(QStringLiteral("missing-escape"), &behaviour.missingEscape, error) ||
        !options.readSet(QStringLiteral("short-page"), &behaviour.shortPage, error) ||
        !options.readSet(QStringLiteral("stub-page"), &behaviour.stubPage, error) ||
        !options.readInt(QStringLiteral("silent-from"), 0, &behaviour.silentFrom, error) ||
        !options.readSet(QStringLiteral("end-early"), &behaviour.endEarly, error))
        return nullptr;
    // Any non-zero value makes the unit refuse.
    behaviour.refuse = refuse != 0;
    return std::make_unique<JouleModel>(memory, behaviour);
}

// Both registrations call createJoule and differ only in the kind they pass.
const ModelRegistration gpsRegistration({QStringLiteral("joulegps"),
                                         QStringLiteral("Joule GPS head unit"),
                                         [](const SimConfig &config, QString *error) {
                                             return createJoule(JouleKind::Gps, config, error);
                                         }});
const ModelRegistration
    joule10Registration({QStringLiteral("joule10"), QStringLiteral("Joule 1.0 head unit"),
                         [](const SimConfig &config, QString *error) {
                             return createJoule(JouleKind::Joule10, config, error);
                         }});

} // namespace

} // namespace Sim
