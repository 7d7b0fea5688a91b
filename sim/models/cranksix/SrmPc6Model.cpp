// A simulated SRM PowerControl VI/7 head unit.
#include "SrmPc6Model.h"

#include "ModelOptions.h"
#include "ModelRegistry.h"

#include <QStringList>
#include <QtEndian>

namespace Sim {

namespace {
// Requests are exactly 7 bytes starting with the sync pair; only bytes 4 and 5 choose the answer.
constexpr int RequestSize = 7;
constexpr quint8 Sync1 = 0xA4;
constexpr quint8 Sync2 = 0xB0;
} // namespace

SrmPc6Model::SrmPc6Model(const SrmPc6Memory &memory, const SrmPc6Behaviour &behaviour)
    : m_memory(memory)
    , m_behaviour(behaviour)
{
}

// m_replies is not reset, so fault numbers keep counting across resets; the memory, including an
// erase, is kept too.
void SrmPc6Model::reset()
{
    m_input.clear();
    m_file = -1;
    m_block = -1;
}

void SrmPc6Model::received(const QByteArray &bytes, DeviceOutput &output)
{
    m_input += bytes;
    // Bytes in front of a sync pair are dropped one at a time. An incomplete request waits in
    // m_input for more bytes.
    while (m_input.size() >= RequestSize) {
        if (quint8(m_input[0]) != Sync1 || quint8(m_input[1]) != Sync2) {
            m_input.remove(0, 1);
            continue;
        }
        // The request is kept so that strayEcho can put its bytes in front of the reply.
        m_request = m_input.left(RequestSize);
        m_input.remove(0, RequestSize);
        request(quint8(m_request[4]), quint8(m_request[5]), output);
    }
}

void SrmPc6Model::request(quint8 command, quint8 subCommand, DeviceOutput &output)
{
    QByteArray number(2, '\0');
    // Command 4 with sub-command 2 gives key 0x0402.
    const int key = command << 8 | subCommand;
    switch (key) {
    case 0x0101:
        qToBigEndian(m_behaviour.firmware, number.data());
        reply(command, subCommand, number, output);
        break;
    case 0x0401:
        qToBigEndian(quint16(m_memory.fileCount()), number.data());
        reply(command, subCommand, number, output);
        break;
    case 0x0402:
    case 0x0403:
        // 4/2 moves to the next file and restarts its blocks; 4/3 resends the current header.
        // Before any 4/2 has been seen, 4/3 acts like 4/2.
        if (key == 0x0402 || m_file < 0) {
            ++m_file;
            m_block = -1;
        }
        // Past the last file no reply is sent at all.
        if (m_file < m_memory.fileCount())
            reply(command, subCommand,
                  m_memory.file(m_file).header + QByteArray(HeaderReserved, '\0'), output);
        break;
    case 0x0404:
    case 0x0405:
        // The same scheme as headers: 4/4 advances a block, 4/5 repeats it. Unlike headers, a
        // block request is always answered.
        if (key == 0x0404 || m_block < 0)
            ++m_block;
        reply(command, subCommand, blockPayload(), output);
        break;
    case 0x0407:
        erase(output);
        break;
    default:
        break;
    }
}

QByteArray SrmPc6Model::blockPayload() const
{
    // The checksum takes the place of the block's last byte, which no record uses.
    const int size = SrmPc6Memory::BlockSize - 1;
    // Without a current file, or past its last block, the payload is 257 zero bytes.
    if (m_file < 0 || m_file >= m_memory.fileCount() ||
        m_block >= m_memory.file(m_file).blocks.size())
        return QByteArray(size, '\0');
    return m_memory.file(m_file).blocks[m_block].left(size);
}

void SrmPc6Model::erase(DeviceOutput &output)
{
    m_memory.erase();
    // The memory is cleared first, then each status frame is delayed by erasePollMs. Two busy
    // polls give busy, busy, done. With -1, 100 busy frames go out and no done frame.
    const int busy = m_behaviour.eraseBusyPolls < 0 ? EndlessBusyPolls : m_behaviour.eraseBusyPolls;
    for (int poll = 1; poll <= busy; ++poll)
        reply(4, 7, QByteArray(2, char(EraseBusy)), output, m_behaviour.erasePollMs);
    if (m_behaviour.eraseBusyPolls >= 0)
        reply(4, 7, QByteArray(2, char(EraseDone)), output, m_behaviour.erasePollMs);
}

void SrmPc6Model::reply(quint8 command, quint8 subCommand, const QByteArray &payload,
                        DeviceOutput &output, int delayMs)
{
    // The number is taken before any fault check, so a lost or silenced reply still uses up a
    // number.
    const int number = m_replies++;
    if ((m_behaviour.silentFrom >= 0 && number >= m_behaviour.silentFrom) ||
        m_behaviour.lostReply.contains(number))
        return;
    if (m_behaviour.wrongEcho.contains(number))
        subCommand = quint8(subCommand ^ 0x80);
    const bool cut = m_behaviour.shortReply.contains(number);
    QByteArray bytes =
        SrmPc6Memory::frame(command, subCommand, cut ? payload.left(payload.size() / 2) : payload);
    if (m_behaviour.badChecksum.contains(number))
        bytes[bytes.size() - 1] = char(~bytes[bytes.size() - 1]);
    if (m_behaviour.strayEcho.contains(number))
        bytes.prepend(m_request);
    output.send(bytes, delayMs);
}

namespace {

const QString Name = QStringLiteral("cranksix");

bool readMemory(const SimConfig &config, const ModelOptions &options, SrmPc6Memory *memory,
                QString *error)
{
    if (!config.scenarioPath.isEmpty()) {
        return options.readScenario(
            config.scenarioPath,
            [memory](const QByteArray &bytes, QString *reason) {
                return SrmPc6Memory::fromRawFile(bytes, memory, reason);
            },
            error);
    }
    SrmPc6MemoryPlan plan;
    int interval = plan.recordIntervalMs;
    if (!options.readInt(QStringLiteral("files"), 0, &plan.files, error) ||
        !options.readInt(QStringLiteral("records"), 0, &plan.recordsPerFile, error) ||
        !options.readInt(QStringLiteral("pause"), 0, &plan.pauseMinutes, error) ||
        !options.readInt(QStringLiteral("interval"), 1, &interval, error) ||
        !options.readInt(QStringLiteral("speed"), 0, &plan.speed, error) ||
        !options.readInt(QStringLiteral("heartrate"), 0, &plan.heartRate, error))
        return false;
    // The interval, record count and speed must fit 16-bit words, and the heart rate a single
    // byte.
    if (interval > 0xFFFF || plan.recordsPerFile > 0xFFFF || plan.speed > 0xFFFF ||
        plan.heartRate > 0xFF) {
        *error = options.failure(QStringLiteral("a value is too large for its field"));
        return false;
    }
    plan.recordIntervalMs = quint16(interval);
    *memory = SrmPc6Memory::generate(plan);
    return true;
}

std::unique_ptr<DeviceModel> createUnit(const SimConfig &config, QString *error)
{
    static const QStringList known = {
        QStringLiteral("files"),        QStringLiteral("records"),
        QStringLiteral("pause"),        QStringLiteral("interval"),
        QStringLiteral("speed"),        QStringLiteral("heartrate"),
        QStringLiteral("firmware"),     QStringLiteral("bad-checksum"),
        QStringLiteral("short"),        QStringLiteral("lost"),
        QStringLiteral("wrong-echo"),   QStringLiteral("stray-echo"),
        QStringLiteral("silent-from"),  QStringLiteral("erase-busy"),
        QStringLiteral("erase-poll-ms")};
    const ModelOptions options(Name, config.options);
    SrmPc6Memory memory;
    // Memory is read before any behaviour option, so a bad scenario fails first.
    if (!options.onlyKnown(known, error) || !readMemory(config, options, &memory, error))
        return nullptr;
    SrmPc6Behaviour behaviour;
    int firmware = behaviour.firmware;
    if (!options.readInt(QStringLiteral("firmware"), 0, &firmware, error) ||
        !options.readSet(QStringLiteral("bad-checksum"), &behaviour.badChecksum, error) ||
        !options.readSet(QStringLiteral("short"), &behaviour.shortReply, error) ||
        !options.readSet(QStringLiteral("lost"), &behaviour.lostReply, error) ||
        !options.readSet(QStringLiteral("wrong-echo"), &behaviour.wrongEcho, error) ||
        !options.readSet(QStringLiteral("stray-echo"), &behaviour.strayEcho, error) ||
        !options.readInt(QStringLiteral("silent-from"), 0, &behaviour.silentFrom, error) ||
        !options.readInt(QStringLiteral("erase-busy"), -1, &behaviour.eraseBusyPolls, error) ||
        !options.readInt(QStringLiteral("erase-poll-ms"), 0, &behaviour.erasePollMs, error))
        return nullptr;
    // Firmware values above 0xFFFF are cut to 0xFFFF to fit the 16-bit field.
    behaviour.firmware = quint16(qMin(firmware, 0xFFFF));
    return std::make_unique<SrmPc6Model>(memory, behaviour);
}

const ModelRegistration registration({Name, QStringLiteral("SRM PowerControl VI/7 head unit"),
                                      createUnit});

} // namespace

} // namespace Sim
