/*
 * Stores a sample's values densely: a 32-bit mask marks the channels present, and each value sits
 * at the position given by the set bits below its channel. Copying deep-copies the extension list.
 * Assignment builds a copy and then moves it in, so a throwing copy leaves the target unchanged.
 */
#include "CSdxSample.h"

namespace {
bool isValidChannel(int channel)
{
    return channel >= 0 && channel < SdxChannel::Count;
}
} // namespace

CSdxSample::CSdxSample(const CSdxSample &other)
    : m_mask(other.m_mask)
    , m_values(other.m_values)
{
    if (other.m_extensions)
        m_extensions = std::make_unique<std::vector<CSdxExtension>>(*other.m_extensions);
}

CSdxSample &CSdxSample::operator=(const CSdxSample &other)
{
    if (this != &other) {
        CSdxSample copy(other);
        *this = std::move(copy);
    }
    return *this;
}

int CSdxSample::indexOf(int channel) const
{
    // Channel 0 is special-cased because shifting by 32 is undefined. Example: mask 0b1011
    // (channels 0, 1 and 3), channel 3 gives below = 0b011, two bits, so index 2.
    const quint32 below = channel == 0 ? 0u : (m_mask & (0xFFFFFFFFu >> (32 - channel)));
    return __builtin_popcount(below);
}

void CSdxSample::AddValue(int channel, float value)
{
    if (!isValidChannel(channel))
        return;
    const int index = indexOf(channel);
    const quint32 bit = 1u << channel;
    if (m_mask & bit) {
        m_values[index] = value;
        return;
    }
    // Inserting at the counted index keeps values ordered by channel id, which indexOf relies on.
    m_values.insert(index, value);
    m_mask |= bit;
}

bool CSdxSample::HasValue(int channel) const
{
    return isValidChannel(channel) && (m_mask & (1u << channel));
}

float CSdxSample::Value(int channel) const
{
    return HasValue(channel) ? m_values[indexOf(channel)] : 0.0f;
}

void CSdxSample::RemoveValue(int channel)
{
    if (!HasValue(channel))
        return;
    m_values.remove(indexOf(channel));
    m_mask &= ~(1u << channel);
}

void CSdxSample::ExtensionsAppend(CSdxExtension *extension)
{
    std::unique_ptr<CSdxExtension> owned(extension);
    if (owned)
        ExtensionsAppend(*owned);
}

void CSdxSample::ExtensionsAppend(const CSdxExtension &extension)
{
    if (!m_extensions)
        m_extensions = std::make_unique<std::vector<CSdxExtension>>();
    m_extensions->push_back(extension);
}

bool CSdxSample::operator==(const CSdxSample &other) const
{
    if (m_mask != other.m_mask || m_values != other.m_values)
        return false;
    if (ExtensionsCount() != other.ExtensionsCount())
        return false;
    // Checking for zero first avoids dereferencing a null extension vector when neither sample has
    // extensions.
    return ExtensionsCount() == 0 || *m_extensions == *other.m_extensions;
}
