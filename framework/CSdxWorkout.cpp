/*
 * Implements the workout model. The copy constructor clones the owned device. Appending asks the
 * thread's SampleBudget before storing a sample and grows capacity no further than the budget
 * still allows. Reserving likewise asks the budget how much of the request it grants. Channel
 * summaries OR together every sample's mask, and equality compares devices by value along with
 * every other field.
 */
#include "CSdxWorkout.h"

#include "SampleBudget.h"

#include <QStringList>

#include <algorithm>

CSdxWorkout::CSdxWorkout() = default;
CSdxWorkout::~CSdxWorkout() = default;

CSdxWorkout::CSdxWorkout(const CSdxWorkout &other)
    : m_time(other.m_time)
    , m_duration(other.m_duration)
    , m_distance(other.m_distance)
    , m_comment(other.m_comment)
    , m_sportType(other.m_sportType)
    , m_athleteName(other.m_athleteName)
    , m_athleteWeight(other.m_athleteWeight)
    , m_prefix(other.m_prefix)
    , m_suffix(other.m_suffix)
    , m_notes(other.m_notes)
    , m_device(other.m_device ? std::make_unique<CSdxDevice>(*other.m_device) : nullptr)
    , m_samples(other.m_samples)
    , m_segments(other.m_segments)
    , m_events(other.m_events)
    , m_summary(other.m_summary)
    , m_figures(other.m_figures)
{
}

QString CSdxWorkout::device() const
{
    if (!m_device)
        return QString();
    // Joining and then trimming drops the stray space when one part is empty: make "Acme" with an
    // empty model gives "Acme", and both empty gives an empty string.
    return QStringList({m_device->make(), m_device->model()}).join(QLatin1Char(' ')).trimmed();
}

void CSdxWorkout::setDevice(CSdxDevice *device)
{
    // reset deletes any earlier device; passing null leaves the workout without one.
    m_device.reset(device);
}

void CSdxWorkout::SamplesAppend(CSdxSample sample)
{
    if (!SampleBudget::admitSample())
        return;
    if (m_samples.size() == m_samples.capacity()) {
        // Doubles as the vector would, but never past what the budget still allows.
        const qint64 doubling = std::max<qint64>(qint64(m_samples.size()), 1);
        // Example: 100 samples at full capacity with 30 left in the budget gives growth = min(100,
        // 31) = 31, so capacity becomes 131.
        const qint64 growth = std::min(doubling, SampleBudget::remainingSamples() + 1);
        m_samples.reserve(m_samples.size() + size_t(growth));
    }
    m_samples.push_back(std::move(sample));
}

void CSdxWorkout::SamplesReserve(int count)
{
    // Measured against capacity, not size. Capacity 50 and count 80 give wanted 30, and the budget
    // decides how many of those 30 are reserved; zero or negative counts return early.
    const qint64 wanted = qint64(count) - qint64(m_samples.capacity());
    if (wanted <= 0)
        return;
    m_samples.reserve(m_samples.capacity() + size_t(SampleBudget::reservableSamples(wanted)));
}

void CSdxWorkout::SamplesPopLast()
{
    if (!m_samples.empty())
        m_samples.pop_back();
}

quint32 CSdxWorkout::ChannelMask() const
{
    quint32 mask = 0;
    for (const CSdxSample &sample : m_samples)
        mask |= sample.ChannelMask();
    return mask;
}

QString CSdxWorkout::GetChannelMaskString() const
{
    using namespace SdxChannel;
    static const struct
    {
        quint32 mask;
        const char *name;
    } names[] = {
        {1u << Power, "Power"},
        {1u << HeartRate, "HR"},
        {1u << Cadence, "Cadence"},
        {1u << Speed, "Speed"},
        {1u << Torque, "Torque"},
        {1u << Elevation, "Elevation"},
        {1u << Distance, "Distance"},
        {(1u << Latitude) | (1u << Longitude), "GPS"},
        {1u << Temperature, "Temperature"},
        {1u << PowerShare, "Balance"},
    };
    // Entries are tested against the union of all samples. GPS shows when either latitude or
    // longitude is present, and TimeOffset has no entry, so it never appears.
    const quint32 mask = ChannelMask();
    QStringList present;
    for (const auto &entry : names) {
        if (mask & entry.mask)
            present.append(QLatin1String(entry.name));
    }
    return present.join(QStringLiteral(", "));
}

bool CSdxWorkout::operator==(const CSdxWorkout &other) const
{
    // Devices match when both are absent, or both are present and equal by value.
    const bool sameDevice = (!m_device && !other.m_device) ||
                            (m_device && other.m_device && *m_device == *other.m_device);
    return sameDevice && m_time == other.m_time && m_duration == other.m_duration &&
           m_distance == other.m_distance && m_comment == other.m_comment &&
           m_sportType == other.m_sportType && m_athleteName == other.m_athleteName &&
           m_athleteWeight == other.m_athleteWeight && m_prefix == other.m_prefix &&
           m_suffix == other.m_suffix && m_notes == other.m_notes && m_samples == other.m_samples &&
           m_segments == other.m_segments && m_events == other.m_events &&
           m_summary == other.m_summary && m_figures == other.m_figures;
}
