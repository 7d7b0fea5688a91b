// What the detail records of both Joule models share: the identification test, the summary
// entries of a reply, and the values of a sample record with their "none" markers.
#pragma once

#include "CSdxSample.h"

#include <QByteArray>
#include <QList>

namespace Joule {

// The identification reply has `length` data bytes, the family byte and at least the version.
bool identifies(const QByteArray &packet, int length, quint8 family, quint8 lowestVersion);

// The offsets of the whole summary entries of `entrySize` bytes in a summary reply.
QList<int> summaryEntryOffsets(const QByteArray &packet, int entrySize);

// The values of a sample record, read by each model from its own layout.
struct SampleValues
{
    static constexpr quint8 NoByte = 0xFF;
    static constexpr quint16 NoWord = 0xFFFF;
    static constexpr qint16 NoSigned = -32768;
    // Flag bits of a sample record.
    static constexpr quint8 PowerCalculated = 0x08;
    static constexpr quint8 PowerOld = 0x80;
    static constexpr quint8 PowerMissing = 0x40;

    quint8 flags = 0;
    quint8 cadence = NoByte;
    quint8 heartRate = NoByte;
    quint16 power = NoWord;
    quint16 torque = NoWord;
    quint16 speed = NoWord; // 0.1 km/h
    qint16 elevation = NoSigned;
    qint16 temperature = NoSigned; // 0.1 degrees

    bool hasPower() const { return power != NoWord && !(flags & PowerOld); }
    // The sample at `offset` seconds with the power extensions and every value present.
    CSdxSample toSample(qint64 offset) const;
};

} // namespace Joule
