// A simulated SRM PowerControl VI/7 head unit.
#include "SrmPc6Model.h"

#include "ModelRegistry.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace Sim {

namespace {
constexpr int RequestSize = 7;
constexpr quint8 Sync1 = 0xA4;
constexpr quint8 Sync2 = 0xB0;
} // namespace

SrmPc6Model::SrmPc6Model(const SrmPc6Memory &memory, const SrmPc6Behaviour &behaviour)
    : m_memory(memory)
    , m_behaviour(behaviour)
{
}

void SrmPc6Model::reset()
{
    m_input.clear();
    m_file = -1;
    m_block = -1;
}

void SrmPc6Model::received(const QByteArray &bytes, DeviceOutput &output)
{
    m_input += bytes;
    while (m_input.size() >= RequestSize) {
        if (quint8(m_input[0]) != Sync1 || quint8(m_input[1]) != Sync2) {
            m_input.remove(0, 1);
            continue;
        }
        m_request = m_input.left(RequestSize);
        m_input.remove(0, RequestSize);
        request(quint8(m_request[4]), quint8(m_request[5]), output);
    }
}

void SrmPc6Model::request(quint8 command, quint8 subCommand, DeviceOutput &output)
{
    QByteArray number(2, '\0');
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
        if (key == 0x0402 || m_file < 0) {
            ++m_file;
            m_block = -1;
        }
        if (m_file < m_memory.fileCount())
            reply(command, subCommand,
                  m_memory.file(m_file).header + QByteArray(HeaderReserved, '\0'), output);
        break;
    case 0x0404:
    case 0x0405:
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
    if (m_file < 0 || m_file >= m_memory.fileCount() ||
        m_block >= m_memory.file(m_file).blocks.size())
        return QByteArray(size, '\0');
    return m_memory.file(m_file).blocks[m_block].left(size);
}

void SrmPc6Model::erase(DeviceOutput &output)
{
    m_memory.erase();
    const int busy = m_behaviour.eraseBusyPolls < 0 ? EndlessBusyPolls : m_behaviour.eraseBusyPolls;
    for (int poll = 1; poll <= busy; ++poll)
        reply(4, 7, QByteArray(2, char(EraseBusy)), output, m_behaviour.erasePollMs);
    if (m_behaviour.eraseBusyPolls >= 0)
        reply(4, 7, QByteArray(2, char(EraseDone)), output, m_behaviour.erasePollMs);
}

void SrmPc6Model::reply(quint8 command, quint8 subCommand, const QByteArray &payload,
                        DeviceOutput &output, int delayMs)
{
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

bool readInt(const QMap<QString, QString> &options, const QString &key, int minimum, int *value,
             QString *error)
{
    if (!options.contains(key))
        return true;
    bool ok = false;
    const int number = options.value(key).toInt(&ok);
    if (!ok || number < minimum) {
        *error = QStringLiteral("%1: option %2 must be a whole number from %3 on")
                     .arg(Name, key)
                     .arg(minimum);
        return false;
    }
    *value = number;
    return true;
}

bool readReplies(const QMap<QString, QString> &options, const QString &key, IndexSet *replies,
                 QString *error)
{
    if (!options.contains(key))
        return true;
    QString reason;
    if (!IndexSet::parse(options.value(key), replies, &reason)) {
        *error = QStringLiteral("%1: option %2: %3").arg(Name, key, reason);
        return false;
    }
    return true;
}

bool readMemory(const SimConfig &config, SrmPc6Memory *memory, QString *error)
{
    if (!config.scenarioPath.isEmpty()) {
        QFile raw(config.scenarioPath);
        QString reason;
        if (!raw.open(QIODevice::ReadOnly))
            reason = raw.errorString();
        else if (SrmPc6Memory::fromRawFile(raw.readAll(), memory, &reason))
            return true;
        *error = QStringLiteral("%1: %2: %3").arg(Name, config.scenarioPath, reason);
        return false;
    }
    const QMap<QString, QString> &options = config.options;
    SrmPc6MemoryPlan plan;
    int interval = plan.recordIntervalMs;
    if (!readInt(options, QStringLiteral("files"), 0, &plan.files, error) ||
        !readInt(options, QStringLiteral("records"), 0, &plan.recordsPerFile, error) ||
        !readInt(options, QStringLiteral("pause"), 0, &plan.pauseMinutes, error) ||
        !readInt(options, QStringLiteral("interval"), 1, &interval, error) ||
        !readInt(options, QStringLiteral("speed"), 0, &plan.speed, error) ||
        !readInt(options, QStringLiteral("heartrate"), 0, &plan.heartRate, error))
        return false;
    if (interval > 0xFFFF || plan.recordsPerFile > 0xFFFF || plan.speed > 0xFFFF ||
        plan.heartRate > 0xFF) {
        *error = QStringLiteral("%1: a value is too large for its field").arg(Name);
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
    const QMap<QString, QString> &options = config.options;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key())) {
            *error = QStringLiteral("%1: unknown option %2 (known: %3)")
                         .arg(Name, it.key(), known.join(QStringLiteral(", ")));
            return nullptr;
        }
    }
    SrmPc6Memory memory;
    if (!readMemory(config, &memory, error))
        return nullptr;
    SrmPc6Behaviour behaviour;
    int firmware = behaviour.firmware;
    if (!readInt(options, QStringLiteral("firmware"), 0, &firmware, error) ||
        !readReplies(options, QStringLiteral("bad-checksum"), &behaviour.badChecksum, error) ||
        !readReplies(options, QStringLiteral("short"), &behaviour.shortReply, error) ||
        !readReplies(options, QStringLiteral("lost"), &behaviour.lostReply, error) ||
        !readReplies(options, QStringLiteral("wrong-echo"), &behaviour.wrongEcho, error) ||
        !readReplies(options, QStringLiteral("stray-echo"), &behaviour.strayEcho, error) ||
        !readInt(options, QStringLiteral("silent-from"), 0, &behaviour.silentFrom, error) ||
        !readInt(options, QStringLiteral("erase-busy"), -1, &behaviour.eraseBusyPolls, error) ||
        !readInt(options, QStringLiteral("erase-poll-ms"), 0, &behaviour.erasePollMs, error))
        return nullptr;
    behaviour.firmware = quint16(qMin(firmware, 0xFFFF));
    return std::make_unique<SrmPc6Model>(memory, behaviour);
}

const ModelRegistration registration({Name, QStringLiteral("SRM PowerControl VI/7 head unit"),
                                      createUnit});

} // namespace

} // namespace Sim
