// One sample of a workout: a value for each channel it carries, and optional extensions.
#pragma once

#include "CSdxExtension.h"

#include <QVarLengthArray>

#include <memory>
#include <vector>

namespace SdxChannel {
enum Id : int {
    Power = 0,
    HeartRate = 1,
    Cadence = 2,
    Speed = 3,
    Torque = 4,
    Elevation = 5,
    TimeOffset = 6,
    Distance = 7,
    Latitude = 10,
    Longitude = 11,
    Temperature = 15,
    PowerShare = 25,
};
constexpr int Count = 32; // channel ids run from 0 to 31
} // namespace SdxChannel

// Values live inline, ordered by channel id, with a bit mask saying which channels are present;
// up to eight channels take no heap memory at all.
class CSdxSample
{
public:
    CSdxSample() = default;
    CSdxSample(const CSdxSample &other);
    CSdxSample &operator=(const CSdxSample &other);
    CSdxSample(CSdxSample &&) noexcept = default;
    CSdxSample &operator=(CSdxSample &&) noexcept = default;

    // Sets the channel's value, replacing an earlier one; ids outside 0..31 are ignored.
    void AddValue(int channel, float value);
    bool HasValue(int channel) const;
    // The channel's value, or 0 when the sample does not carry it.
    float Value(int channel) const;
    void RemoveValue(int channel);
    quint32 ChannelMask() const { return m_mask; }
    int ValueCount() const { return m_values.size(); }

    // Takes ownership of the extension.
    void ExtensionsAppend(CSdxExtension *extension);
    void ExtensionsAppend(const CSdxExtension &extension);
    int ExtensionsCount() const { return m_extensions ? int(m_extensions->size()) : 0; }
    const CSdxExtension &ExtensionAt(int index) const { return (*m_extensions)[index]; }

    bool operator==(const CSdxSample &other) const;
    bool operator!=(const CSdxSample &other) const { return !(*this == other); }

private:
    int indexOf(int channel) const;

    quint32 m_mask = 0;
    QVarLengthArray<float, 8> m_values;
    std::unique_ptr<std::vector<CSdxExtension>> m_extensions;
};
