// A simulated HubMeter head unit in its USB or RS232 cradle.
#include "HubMeterModel.h"

#include "ModelOptions.h"
#include "ModelRegistry.h"

#include <QStringList>

namespace Sim {

namespace {
// Ends the version reply, and when sent alone tells the host the download is over.
const QByteArray EndMarker("\r\n");
constexpr char StrayByte = char(0xA5);
} // namespace

// The model holds its own copy of the memory, so an erase empties only this unit.
HubMeterModel::HubMeterModel(const HubMeterMemory &memory, const HubMeterBehaviour &behaviour)
    : m_memory(memory)
    , m_behaviour(behaviour)
{
}

void HubMeterModel::reset()
{
    // Only the download position and the armed erase are cleared. The memory and the per-block
    // sending counts stay.
    m_downloading = false;
    m_block = 0;
    m_eraseArmed = false;
}

void HubMeterModel::received(const QByteArray &bytes, DeviceOutput &output)
{
    for (char byte : bytes) {
        // Each byte is echoed before it is acted on, so on an echoing cradle the echo always
        // precedes the reply.
        if (m_behaviour.echo)
            output.send(QByteArray(1, byte));
        command(byte, output);
    }
}

void HubMeterModel::command(char byte, DeviceOutput &output)
{
    // The armed flag is read before this byte sets or clears it, so only "G" directly after "E"
    // erases. "E", "V", "G" does not erase; "E", "E", "G" does.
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
            // "q" acknowledges the current block and moves on to the next. Outside a download it
            // is ignored.
            ++m_block;
            sendCurrent(output);
        }
        break;
    case 'M':
        // A resend counts as a later sending, so first-sending faults miss it.
        if (m_downloading)
            sendCurrent(output);
        break;
    case 'G':
        if (erase) {
            // An erase stops any download in progress. The confirming "q" is handed to the output
            // together with eraseMs.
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
    // One zeroed counter per block, rebuilt on every "D", so each new download meets the
    // first-sending faults again.
    m_sendings = QList<int>();
    for (int block = 0; block < m_memory.blockCount(); ++block)
        m_sendings.append(0);
    // The header goes out before block 0. After an erase blockCount is 0, so CR LF follows the
    // header at once.
    output.send(m_memory.header());
    sendCurrent(output);
}

void HubMeterModel::sendCurrent(DeviceOutput &output)
{
    // Checked before the end test, so a silent unit never sends the closing CR LF either.
    if (m_behaviour.silentFrom >= 0 && m_block >= m_behaviour.silentFrom)
        return;
    if (m_block >= m_memory.blockCount()) {
        m_downloading = false;
        output.send(EndMarker);
        return;
    }
    // The count is read before it is increased, so only a block's first sending counts as first.
    const bool first = m_sendings[m_block]++ == 0;
    QByteArray block = m_memory.block(m_block);
    // Computed from the intact block, so dropped or stray bytes change only the length, not the
    // checksum.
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

bool readMemory(const SimConfig &config, const ModelOptions &options, HubMeterMemory *memory,
                QString *error)
{
    if (!config.scenarioPath.isEmpty()) {
        // A scenario file takes priority, and the generator options are then not read.
        return options.readScenario(
            config.scenarioPath,
            [memory](const QByteArray &bytes, QString *reason) {
                return HubMeterMemory::fromCapture(bytes, memory, reason);
            },
            error);
    }
    HubMeterMemoryPlan plan;
    if (options.contains(QStringLiteral("format"))) {
        bool ok = false;
        // Parsed as hex, so "81" gives 0x81. "100" parses to 256 and is refused.
        const uint code = options.value(QStringLiteral("format")).toUInt(&ok, 16);
        if (!ok || code > 0xFF) {
            *error = options.failure(QStringLiteral("option format must be a hex byte such as 81"));
            return false;
        }
        plan.formatCode = quint8(code);
    }
    if (!options.readInt(QStringLiteral("rides"), 0, &plan.rides, error) ||
        !options.readInt(QStringLiteral("records"), 0, &plan.recordsPerRide, error) ||
        !options.readInt(QStringLiteral("pause"), 0, &plan.pauseMinutes, error))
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
    const ModelOptions options(QStringLiteral("hubmeter"), config.options);
    HubMeterMemory memory;
    // Unknown option names fail before any memory is built.
    if (!options.onlyKnown(known, error) || !readMemory(config, options, &memory, error))
        return nullptr;
    HubMeterBehaviour behaviour;
    if (options.contains(QStringLiteral("version")))
        behaviour.version = options.value(QStringLiteral("version")).toLatin1();
    if (!options.readFlag(QStringLiteral("echo"), &behaviour.echo, error) ||
        !options.readSet(QStringLiteral("bad-checksum"), &behaviour.badChecksum, error) ||
        !options.readSet(QStringLiteral("drop-bytes"), &behaviour.dropBytes, error) ||
        !options.readSet(QStringLiteral("stray-byte"), &behaviour.strayByte, error) ||
        !options.readSet(QStringLiteral("always-bad-checksum"), &behaviour.alwaysBadChecksum,
                         error) ||
        !options.readInt(QStringLiteral("silent-from"), 0, &behaviour.silentFrom, error) ||
        !options.readInt(QStringLiteral("erase-ms"), 0, &behaviour.eraseMs, error) ||
        !options.readFlag(QStringLiteral("erase-confirm"), &behaviour.eraseConfirms, error))
        return nullptr;
    return std::make_unique<HubMeterModel>(memory, behaviour);
}

// Binds the name "hubmeter" and its description to createHubMeter.
const ModelRegistration registration({QStringLiteral("hubmeter"),
                                      QStringLiteral("HubMeter head unit"), createHubMeter});

} // namespace

} // namespace Sim
