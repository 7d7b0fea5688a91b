// A simulated SRM PowerControl V head unit.
#include "CrankfiveModel.h"

#include "ModelOptions.h"
#include "ModelRegistry.h"

#include <QStringList>

namespace Sim {

namespace {

// Stx and Etx wrap framed commands and answers. Ack serves two roles: the unit sends it to
// acknowledge erase and 'T', and the host sends it to ask for the next download block.
constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
constexpr char Ack = 0x06;

// Bytes that follow each plain command letter.
int plainArguments(char letter)
{
    // plainByte dispatches once the buffer holds the letter plus this many bytes. So 'E' waits for
    // three bytes in all, while 'P' goes out as soon as its letter arrives.
    switch (letter) {
    case 'E':
    case 'F':
    case 'G':
        return 2;
    case 'N':
        return 1;
    default:
        return 0;
    }
}

// Only the last two decimal digits survive, left-padded with '0': 7 gives "07" and 277 gives "77".
QByteArray twoDigits(int number)
{
    return QByteArray::number(number % 100).rightJustified(2, '0');
}

} // namespace

// The model keeps its own copy of the memory, so an erase on 'B' changes only this model's blocks.
CrankfiveModel::CrankfiveModel(const CrankfiveMemory &memory, const CrankfiveBehaviour &behaviour)
    : m_memory(memory)
    , m_behaviour(behaviour)
{
}

// Drops a half-received command and any download in progress. The memory, including an earlier
// erase, is kept.
void CrankfiveModel::reset()
{
    m_pending.clear();
    m_inFrame = false;
    m_downloading = false;
    m_block = 0;
}

void CrankfiveModel::received(const QByteArray &bytes, DeviceOutput &output)
{
    // Bytes at any other baud rate are dropped without a reply, so the unit stays silent there.
    if (output.line().baudRate != m_behaviour.baudRate)
        return;
    // One chunk may hold several commands or only part of one, so the state lives in m_pending and
    // m_inFrame between calls.
    for (char byte : bytes) {
        if (m_behaviour.framed)
            framedByte(byte, output);
        else
            plainByte(byte, output);
    }
}

void CrankfiveModel::plainByte(char byte, DeviceOutput &output)
{
    // Between commands a lone Ack is acted on at once, and a byte that starts no known command is
    // dropped, so noise cannot open a command.
    if (m_pending.isEmpty()) {
        if (byte == Ack) {
            command(QByteArray(1, Ack), output);
            return;
        }
        if (!QByteArray("PEFGNABT").contains(byte))
            return;
    }
    m_pending.append(byte);
    // For example, "E" and two argument bytes give size 3 > 2 on the third byte, so the whole
    // buffer goes to command and is cleared.
    if (m_pending.size() > plainArguments(m_pending.at(0))) {
        command(m_pending, output);
        m_pending.clear();
    }
}

void CrankfiveModel::framedByte(char byte, DeviceOutput &output)
{
    // STX always opens a new frame and discards anything pending, even mid-frame. Outside a frame
    // only Ack has an effect.
    if (byte == Stx) {
        m_inFrame = true;
        m_pending.clear();
    } else if (byte == Etx && m_inFrame) {
        m_inFrame = false;
        command(m_pending, output);
    } else if (m_inFrame) {
        m_pending.append(byte);
    } else if (byte == Ack) {
        command(QByteArray(1, Ack), output);
    }
}

// Plain mode sends the high byte, then the low byte. Framed mode writes each byte as two digits,
// so 2096 (8, 48) becomes "0848" and 277 (1, 21) becomes "0121".
QByteArray CrankfiveModel::value(int number) const
{
    if (m_behaviour.framed)
        return twoDigits(number / 256) + twoDigits(number % 256);
    return QByteArray(1, char(number >> 8)) + char(number & 0xFF);
}

// The stray bytes go after the closing ETX, outside the frame.
void CrankfiveModel::answer(char letter, const QByteArray &payload, DeviceOutput &output)
{
    QByteArray bytes = QByteArray(1, letter) + payload;
    if (m_behaviour.framed)
        bytes = Stx + bytes + Etx;
    output.send(bytes + m_behaviour.stray);
}

void CrankfiveModel::command(const QByteArray &text, DeviceOutput &output)
{
    // Each query is answered with the letter just before it in the alphabet: 'P' with 'O', 'E'
    // with 'D', 'F' with 'E', 'G' with 'F', 'N' with 'M'.
    switch (text.at(0)) {
    case 'P':
        answer('O', value(m_behaviour.firmware), output);
        break;
    case 'E':
        answer('D', value(m_behaviour.slope), output);
        break;
    case 'F':
        answer('E', value(m_behaviour.offset), output);
        break;
    case 'G':
        answer('F', value(m_behaviour.wheelMm), output);
        break;
    case 'N': {
        // Initials are padded with spaces or cut to exactly eight characters. Framed mode then
        // writes each character code as two digits, so 'A' (65) becomes "65".
        QByteArray initials = m_behaviour.initials.leftJustified(8, ' ', true);
        if (m_behaviour.framed) {
            QByteArray digits;
            for (char character : initials)
                digits += twoDigits(quint8(character));
            initials = digits;
        }
        answer('M', initials, output);
        break;
    }
    case 'B':
        // After this, a download finds no blocks and gets the empty-memory answer.
        m_memory.erase();
        if (m_behaviour.framed)
            output.send(QByteArray(1, Stx) + Ack + Etx);
        else
            output.send(QByteArray(1, Ack));
        break;
    case 'T':
        if (m_behaviour.framed)
            output.send(QByteArray(1, Stx) + Ack + Etx);
        else
            output.send(QByteArray(1, Ack));
        break;
    // Starts at block 0; each following Ack advances one block until sendBlock passes the last
    // one.
    case 'A':
        m_downloading = true;
        m_block = 0;
        sendBlock(output);
        break;
    case Ack:
        // An Ack outside a download is ignored.
        if (m_downloading) {
            ++m_block;
            sendBlock(output);
        }
        break;
    default:
        break;
    }
}

void CrankfiveModel::sendBlock(DeviceOutput &output)
{
    // From silentFrom on nothing is sent, though each Ack still advances m_block.
    if (m_behaviour.silentFrom >= 0 && m_block >= m_behaviour.silentFrom)
        return;
    const int count = m_memory.blockCount();
    if (count == 0) {
        // An empty memory: two bytes, the second 0.
        output.send(QByteArray(1, m_behaviour.framed ? Stx : '\0') + '\0');
        return;
    }
    // Clearing m_downloading makes later Acks do nothing. Plain mode ends with no bytes at all.
    if (m_block >= count) {
        // A framed unit announces blocks in pairs; past its last block it ends with ETX.
        m_downloading = false;
        if (m_behaviour.framed)
            output.send(QByteArray(1, Etx));
        return;
    }
    QByteArray bytes = m_memory.block(m_block);
    if (m_block == 0) {
        // Block 0 carries a prefix: a zero byte and the announced count, big-endian, with STX in
        // front when framed. Framed counts pairs rounded up, so 5 blocks announce 3; plain
        // announces 5.
        const int announced = m_behaviour.framed ? (count + 1) / 2 : count;
        QByteArray prefix(1, '\0');
        prefix.append(char(announced >> 8)).append(char(announced & 0xFF));
        if (m_behaviour.framed)
            prefix.prepend(Stx);
        bytes.prepend(prefix);
    }
    // The cut happens before the stray bytes are added, so those still follow whole. On block 0
    // the 20 bytes include the prefix.
    if (m_block == m_behaviour.shortBlock)
        bytes.truncate(ShortBlockBytes);
    bytes += m_behaviour.stray;
    // The first half goes out now and the rest splitMs later; a 64-byte block without stray bytes
    // goes as 32 and 32.
    if (m_block == m_behaviour.splitBlock) {
        const int half = bytes.size() / 2;
        output.send(bytes.left(half));
        output.send(bytes.mid(half), m_behaviour.splitMs);
        return;
    }
    output.send(bytes);
}

namespace {

bool readMemory(const SimConfig &config, const ModelOptions &options, CrankfiveMemory *memory,
                QString *error)
{
    // A scenario path replaces the plan: the raw file decides the blocks, and no ride option is
    // read here.
    if (!config.scenarioPath.isEmpty()) {
        return options.readScenario(
            config.scenarioPath,
            [memory](const QByteArray &bytes, QString *reason) {
                return CrankfiveMemory::fromRawFile(bytes, memory, reason);
            },
            error);
    }
    CrankfiveMemoryPlan plan;
    int tenths = 0;
    // The first option that fails ends the read, with its message in error.
    if (!options.readInt(QStringLiteral("rides"), 0, &plan.rides, error) ||
        !options.readInt(QStringLiteral("blocks"), 1, &plan.blocksPerRide, error) ||
        !options.readInt(QStringLiteral("interval"), 0, &plan.intervalUnits, error) ||
        !options.readInt(QStringLiteral("tenths"), 0, &tenths, error) ||
        !options.readInt(QStringLiteral("pause"), 0, &plan.pauseMinutes, error))
        return false;
    if (plan.intervalUnits > 31) {
        *error = options.failure(QStringLiteral("option interval must be at most 31"));
        return false;
    }
    // Any non-zero value switches the interval unit to tenths of a second.
    plan.intervalInTenths = tenths != 0;
    *memory = CrankfiveMemory::generate(plan);
    return true;
}

bool readBehaviour(const ModelOptions &options, CrankfiveBehaviour *behaviour, QString *error)
{
    int generation = 5;
    int baud = behaviour->baudRate;
    if (!options.readInt(QStringLiteral("generation"), 5, &generation, error) ||
        !options.readInt(QStringLiteral("baud"), 1, &baud, error) ||
        !options.readInt(QStringLiteral("firmware"), 0, &behaviour->firmware, error) ||
        !options.readInt(QStringLiteral("slope"), 0, &behaviour->slope, error) ||
        !options.readInt(QStringLiteral("offset"), 0, &behaviour->offset, error) ||
        !options.readInt(QStringLiteral("wheel"), 0, &behaviour->wheelMm, error) ||
        !options.readInt(QStringLiteral("short-block"), 0, &behaviour->shortBlock, error) ||
        !options.readInt(QStringLiteral("silent-from"), 0, &behaviour->silentFrom, error) ||
        !options.readInt(QStringLiteral("split-block"), 0, &behaviour->splitBlock, error) ||
        !options.readInt(QStringLiteral("split-ms"), 0, &behaviour->splitMs, error))
        return false;
    // Only values above 6 are rejected here; 6 selects framed, any other accepted value plain.
    if (generation > 6) {
        *error =
            options.failure(QStringLiteral("option generation must be 5 (plain) or 6 (framed)"));
        return false;
    }
    behaviour->framed = generation == 6;
    // A framed unit gets its own firmware default unless the option was given.
    if (behaviour->framed && !options.contains(QStringLiteral("firmware")))
        behaviour->firmware = 13316;
    behaviour->baudRate = baud;
    if (options.contains(QStringLiteral("initials")))
        behaviour->initials = options.value(QStringLiteral("initials")).toLatin1();
    if (options.contains(QStringLiteral("stray")))
        behaviour->stray = QByteArray::fromHex(options.value(QStringLiteral("stray")).toLatin1());
    return true;
}

std::unique_ptr<DeviceModel> createCrankfive(const SimConfig &config, QString *error)
{
    static const QStringList known = {
        QStringLiteral("generation"),  QStringLiteral("baud"),        QStringLiteral("firmware"),
        QStringLiteral("slope"),       QStringLiteral("offset"),      QStringLiteral("wheel"),
        QStringLiteral("initials"),    QStringLiteral("rides"),       QStringLiteral("blocks"),
        QStringLiteral("interval"),    QStringLiteral("tenths"),      QStringLiteral("pause"),
        QStringLiteral("short-block"), QStringLiteral("silent-from"), QStringLiteral("stray"),
        QStringLiteral("split-block"), QStringLiteral("split-ms")};
    const ModelOptions options(QStringLiteral("crankfive"), config.options);
    CrankfiveMemory memory;
    CrankfiveBehaviour behaviour;
    // The name check runs first, then memory, then behaviour; the first failure returns nullptr
    // with its message in error.
    if (!options.onlyKnown(known, error) || !readMemory(config, options, &memory, error) ||
        !readBehaviour(options, &behaviour, error))
        return nullptr;
    return std::make_unique<CrankfiveModel>(memory, behaviour);
}

// A namespace-scope object, built at static initialisation with the model's name, its description
// and the creator.
const ModelRegistration registration({QStringLiteral("crankfive"),
                                      QStringLiteral("SRM PowerControl V"), createCrankfive});

} // namespace

} // namespace Sim
