// Reads the answers to the wake and settings commands into the device record.
#include "SettingsDecoder.h"

#include "PacketTypes.h"

#include "CSdxDevice.h"

namespace crankfive {

namespace {

// After STX: a letter, then the value.
constexpr int PlainValueEnd = 3;
// A framed value is a letter and four digits.
constexpr int FramedValueEnd = 5;
constexpr int InitialsLength = 8;

// The bytes after a leading STX, or all of them.
QByteArray unframed(const QByteArray &packet)
{
    return SettingsDecoder::isFramed(packet) ? packet.mid(1) : packet;
}

// Two ASCII digits give 0 to 99, and any other byte gives none. The caller must make sure at + 1
// lies inside bytes.
std::optional<int> decimalPair(const QByteArray &bytes, int at)
{
    const char tens = bytes.at(at);
    const char units = bytes.at(at + 1);
    if (tens < '0' || tens > '9' || units < '0' || units > '9')
        return std::nullopt;
    return (tens - '0') * 10 + (units - '0');
}

} // namespace

bool SettingsDecoder::isFramed(const QByteArray &packet)
{
    return !packet.isEmpty() && packet.at(0) == Stx;
}

std::optional<int> SettingsDecoder::value(const QByteArray &packet)
{
    const QByteArray bytes = unframed(packet);
    // The test uses the original packet, because bytes no longer holds STX.
    if (!isFramed(packet)) {
        if (bytes.size() < PlainValueEnd)
            return std::nullopt;
        // Example: a plain answer whose bytes after the letter are 0x01 0x2C gives 300.
        return quint8(bytes.at(1)) * 256 + quint8(bytes.at(2));
    }
    if (bytes.size() < FramedValueEnd)
        return std::nullopt;
    const std::optional<int> high = decimalPair(bytes, 1);
    const std::optional<int> low = decimalPair(bytes, 3);
    if (!high || !low)
        return std::nullopt;
    // The digit pairs are joined by 256, not 100. Example: "1234" gives 12 * 256 + 34 = 3106.
    return *high * 256 + *low;
}

QString SettingsDecoder::initials(const QByteArray &packet)
{
    const QByteArray bytes = unframed(packet);
    QString text;
    if (!isFramed(packet)) {
        for (int at = 1; at < bytes.size() && text.size() < InitialsLength; ++at) {
            if (bytes.at(at) == '\0')
                break;
            text.append(QChar::fromLatin1(bytes.at(at)));
        }
        return text;
    }
    // Each digit pair is a character code from 0 to 99. A pair that is not two digits, or an odd
    // byte at the end, stops the text.
    for (int at = 1; at + 1 < bytes.size() && text.size() < InitialsLength; at += 2) {
        const std::optional<int> code = decimalPair(bytes, at);
        if (!code)
            break;
        text.append(QChar(*code));
    }
    return text;
}

CSdxDevice *SettingsDecoder::newDevice()
{
    return new CSdxDevice(QString(), QStringLiteral("SRM"), QStringLiteral("Powercontrol V"));
}

bool SettingsDecoder::addExtension(CSdxDevice &device, quint32 type, const QByteArray &packet,
                                   std::optional<int> *firmware)
{
    // Initials are handled before value(), so an initials answer too short for a value is still
    // stored. A repeated answer is appended again.
    if (type == InitialsPacket) {
        device.ExtensionsAppend(CSdxExtension(QStringLiteral("riderinitials"), initials(packet)));
        return true;
    }
    const std::optional<int> number = value(packet);
    if (!number)
        return false;
    switch (type) {
    case WakePacket:
        *firmware = number;
        device.ExtensionsAppend(CSdxExtension(
            QStringLiteral("id"), QStringLiteral("%1%2").arg(QStringLiteral("rev.")).arg(*number)));
        return true;
    case SlopePacket:
        device.ExtensionsAppend(
            CSdxExtension(QStringLiteral("slope"), QString::number(*number / 10.0, 'g', 6)));
        return true;
    case OffsetPacket:
        device.ExtensionsAppend(CSdxExtension(QStringLiteral("offset"), QString::number(*number)));
        return true;
    case WheelPacket:
        device.ExtensionsAppend(CSdxExtension(QStringLiteral("wheelmm"), QString::number(*number)));
        return true;
    default:
        return false;
    }
}

} // namespace crankfive
