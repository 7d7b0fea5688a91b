// A simulated HubMeter head unit in its USB or RS232 cradle.
#include "HubMeterModel.h"

#include "ModelRegistry.h"

#include <QFile>
#include <QStringList>

namespace Sim {

namespace {
const QByteArray EndMarker("\r\n");
constexpr char StrayByte = char(0xA5);
} // namespace

HubMeterModel::HubMeterModel(const HubMeterMemory &memory, const HubMeterBehaviour &behaviour)
    : m_memory(memory)
    , m_behaviour(behaviour)
{
}

void HubMeterModel::reset()
{
    m_downloading = false;
    m_block = 0;
    m_eraseArmed = false;
}

void HubMeterModel::received(const QByteArray &bytes, DeviceOutput &output)
{
    for (char byte : bytes) {
        if (m_behaviour.echo)
            output.send(QByteArray(1, byte));
        command(byte, output);
    }
}

void HubMeterModel::command(char byte, DeviceOutput &output)
{
    const bool erase = m_eraseArmed && byte == 'G';
    m_eraseArmed = byte == 'E';
    switch (byte) {
    case 'V':
        output.send(m_behaviour.version + EndMarker);
        break;
    case 'D':
        startDownload(output);
        break;
    case 'q':
        if (m_downloading) {
            ++m_block;
            sendCurrent(output);
        }
        break;
    case 'M':
        if (m_downloading)
            sendCurrent(output);
        break;
    case 'G':
        if (erase) {
            m_downloading = false;
            m_memory.erase();
            if (m_behaviour.eraseConfirms)
                output.send(QByteArray("q"), m_behaviour.eraseMs);
        }
        break;
    default:
        break;
    }
}

void HubMeterModel::startDownload(DeviceOutput &output)
{
    m_downloading = true;
    m_block = 0;
    m_sendings = QList<int>();
    for (int block = 0; block < m_memory.blockCount(); ++block)
        m_sendings.append(0);
    output.send(m_memory.header());
    sendCurrent(output);
}

void HubMeterModel::sendCurrent(DeviceOutput &output)
{
    if (m_behaviour.silentFrom >= 0 && m_block >= m_behaviour.silentFrom)
        return;
    if (m_block >= m_memory.blockCount()) {
        m_downloading = false;
        output.send(EndMarker);
        return;
    }
    const bool first = m_sendings[m_block]++ == 0;
    QByteArray block = m_memory.block(m_block);
    char checksum = HubMeterMemory::checksum(block);
    if ((first && m_behaviour.badChecksum.contains(m_block)) ||
        m_behaviour.alwaysBadChecksum.contains(m_block))
        checksum = char(checksum + 1);
    if (first && m_behaviour.dropBytes.contains(m_block))
        block.remove(block.size() / 2, DroppedBytes);
    if (first && m_behaviour.strayByte.contains(m_block))
        block.prepend(StrayByte);
    output.send(block + checksum);
}

namespace {

bool readInt(const QMap<QString, QString> &options, const QString &key, int minimum, int *value,
             QString *error)
{
    if (!options.contains(key))
        return true;
    bool ok = false;
    const int number = options.value(key).toInt(&ok);
    if (!ok || number < minimum) {
        *error = QStringLiteral("hubmeter: option %1 must be a whole number from %2 on")
                     .arg(key)
                     .arg(minimum);
        return false;
    }
    *value = number;
    return true;
}

bool readFlag(const QMap<QString, QString> &options, const QString &key, bool *value,
              QString *error)
{
    int number = *value ? 1 : 0;
    if (!readInt(options, key, 0, &number, error))
        return false;
    if (number > 1) {
        *error = QStringLiteral("hubmeter: option %1 must be 0 or 1").arg(key);
        return false;
    }
    *value = number == 1;
    return true;
}

bool readBlocks(const QMap<QString, QString> &options, const QString &key, IndexSet *blocks,
                QString *error)
{
    if (!options.contains(key))
        return true;
    QString reason;
    if (!IndexSet::parse(options.value(key), blocks, &reason)) {
        *error = QStringLiteral("hubmeter: option %1: %2").arg(key, reason);
        return false;
    }
    return true;
}

bool readMemory(const SimConfig &config, HubMeterMemory *memory, QString *error)
{
    if (!config.scenarioPath.isEmpty()) {
        QFile capture(config.scenarioPath);
        QString reason;
        if (!capture.open(QIODevice::ReadOnly))
            reason = capture.errorString();
        else if (HubMeterMemory::fromCapture(capture.readAll(), memory, &reason))
            return true;
        *error = QStringLiteral("hubmeter: %1: %2").arg(config.scenarioPath, reason);
        return false;
    }
    const QMap<QString, QString> &options = config.options;
    HubMeterMemoryPlan plan;
    if (options.contains(QStringLiteral("format"))) {
        bool ok = false;
        const uint code = options.value(QStringLiteral("format")).toUInt(&ok, 16);
        if (!ok || code > 0xFF) {
            *error = QStringLiteral("hubmeter: option format must be a hex byte such as 81");
            return false;
        }
        plan.formatCode = quint8(code);
    }
    if (!readInt(options, QStringLiteral("rides"), 0, &plan.rides, error) ||
        !readInt(options, QStringLiteral("records"), 0, &plan.recordsPerRide, error) ||
        !readInt(options, QStringLiteral("pause"), 0, &plan.pauseMinutes, error))
        return false;
    *memory = HubMeterMemory::generate(plan);
    return true;
}

std::unique_ptr<DeviceModel> createHubMeter(const SimConfig &config, QString *error)
{
    static const QStringList known = {QStringLiteral("format"),
                                      QStringLiteral("rides"),
                                      QStringLiteral("records"),
                                      QStringLiteral("pause"),
                                      QStringLiteral("version"),
                                      QStringLiteral("echo"),
                                      QStringLiteral("bad-checksum"),
                                      QStringLiteral("drop-bytes"),
                                      QStringLiteral("silent-from"),
                                      QStringLiteral("erase-ms"),
                                      QStringLiteral("erase-confirm"),
                                      QStringLiteral("stray-byte"),
                                      QStringLiteral("always-bad-checksum")};
    const QMap<QString, QString> &options = config.options;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key())) {
            *error = QStringLiteral("hubmeter: unknown option %1 (known: %2)")
                         .arg(it.key(), known.join(QStringLiteral(", ")));
            return nullptr;
        }
    }

    HubMeterMemory memory;
    if (!readMemory(config, &memory, error))
        return nullptr;
    HubMeterBehaviour behaviour;
    if (options.contains(QStringLiteral("version")))
        behaviour.version = options.value(QStringLiteral("version")).toLatin1();
    if (!readFlag(options, QStringLiteral("echo"), &behaviour.echo, error) ||
        !readBlocks(options, QStringLiteral("bad-checksum"), &behaviour.badChecksum, error) ||
        !readBlocks(options, QStringLiteral("drop-bytes"), &behaviour.dropBytes, error) ||
        !readBlocks(options, QStringLiteral("stray-byte"), &behaviour.strayByte, error) ||
        !readBlocks(options, QStringLiteral("always-bad-checksum"), &behaviour.alwaysBadChecksum,
                    error) ||
        !readInt(options, QStringLiteral("silent-from"), 0, &behaviour.silentFrom, error) ||
        !readInt(options, QStringLiteral("erase-ms"), 0, &behaviour.eraseMs, error) ||
        !readFlag(options, QStringLiteral("erase-confirm"), &behaviour.eraseConfirms, error))
        return nullptr;
    return std::make_unique<HubMeterModel>(memory, behaviour);
}

const ModelRegistration registration({QStringLiteral("hubmeter"),
                                      QStringLiteral("HubMeter head unit"), createHubMeter});

} // namespace

} // namespace Sim
