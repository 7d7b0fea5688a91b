/*
 * Checks Joule replies and turns decoded sample values into a CSdxSample. identifies tests an
 * identification reply's data length, family byte and minimum version, and summaryEntryOffsets
 * lists where each complete fixed-size summary entry starts after the header. Each model decodes
 * its own record layout elsewhere; toSample adds only the fields that no longer hold their "none"
 * markers.
 */
#include "SampleValues.h"

#include "JoulePacket.h"
#include "PacketFields.h"

namespace Joule {

bool identifies(const QByteArray &packet, int length, quint8 family, quint8 lowestVersion)
{
    const PacketFields fields(packet);
    const int data = JoulePacket::HeaderSize;
    // The length test and fields.holds come before the two byte reads, and && stops there when
    // either fails.
    return JoulePacket::dataLengthOf(packet) == length && fields.holds(data, 2) &&
           quint8(packet[data]) == family && quint8(packet[data + 1]) >= lowestVersion;
}

QList<int> summaryEntryOffsets(const QByteArray &packet, int entrySize)
{
    const PacketFields fields(packet);
    QList<int> offsets;
    // Integer division drops a trailing partial entry: 50 data bytes with entrySize 16 give 3
    // entries. The loop also stops at the first entry the packet does not hold whole.
    const int entries = JoulePacket::dataLengthOf(packet) / entrySize;
    for (int entry = 0; entry < entries; ++entry) {
        const int offset = JoulePacket::HeaderSize + entry * entrySize;
        if (!fields.holds(offset, entrySize))
            break;
        offsets.append(offset);
    }
    return offsets;
}

CSdxSample SampleValues::toSample(qint64 offset) const
{
    CSdxSample sample;
    sample.AddValue(SdxChannel::TimeOffset, float(offset));
    // The three power extensions depend only on the flag bits, so one is appended even when power
    // itself is NoWord.
    if (flags & PowerCalculated)
        sample.ExtensionsAppend(CSdxExtension(QStringLiteral("extpwrcalc"), power));
    if (flags & PowerOld)
        sample.ExtensionsAppend(CSdxExtension(QStringLiteral("extpwrold"), power));
    if (flags & PowerMissing)
        sample.ExtensionsAppend(CSdxExtension(QStringLiteral("extpwrmissing"), power));
    if (cadence != NoByte)
        sample.AddValue(SdxChannel::Cadence, cadence);
    if (heartRate != NoByte)
        sample.AddValue(SdxChannel::HeartRate, heartRate);
    // A PowerOld sample never reaches the Power channel, because hasPower rejects it; its reading
    // appears only as the extpwrold extension.
    if (hasPower())
        sample.AddValue(SdxChannel::Power, power);
    if (torque != NoWord)
        sample.AddValue(SdxChannel::Torque, torque);
    // Tenths of km/h divided by 36 give m/s: 360 (36 km/h) becomes 10.
    if (speed != NoWord)
        sample.AddValue(SdxChannel::Speed, float(speed / 36.0));
    if (elevation != NoSigned)
        sample.AddValue(SdxChannel::Elevation, elevation);
    // Tenths of a degree: 235 becomes 23.5.
    if (temperature != NoSigned)
        sample.AddValue(SdxChannel::Temperature, float(temperature / 10.0));
    return sample;
}

} // namespace Joule
