// The watch's settings record and the conversion of the older layout.
#include "SettingsRecord.h"

#include <QtEndian>

namespace {
constexpr char CurrentSignature[] = "CC";
constexpr char OlderSignature[] = "BC";
constexpr int DisplayLinesBegin = 6;
constexpr int DisplayLinesEnd = 36; // five groups of six screens; the line counts follow
constexpr int StopResumeOffset = 252;
constexpr int StopResumeBits = 0x0C;
constexpr int Timers = 8;
constexpr int OlderTimers = 6;

struct Move
{
    int current;
    int older;
    int length;
};

// Fields moved whole from the older record.
constexpr Move Moves[] = {
    {2, 2, 60},       // sensors, chrono zones, display screens
    {252, 202, 26},   // hands free and nutrition
    {502, 402, 2},    // not used by the dialog
    {578, 458, 3},    // repeats, vibrate, alert
    {752, 602, 4},    // recovery
    {1002, 802, 7},   // time flags and alarm
    {1252, 1002, 19}, // units, user, watch, maximum heart rate, language
};

struct TimerArray
{
    int current;
    int older;
    int width; // bytes per timer
    quint32 warmupAndCooldown;
};

// The per-timer arrays: the older six timers become timers 0 to 5, the warm-up (6) and the
// cool-down (7) get the watch's own defaults.
constexpr TimerArray TimerArrays[] = {
    {504, 404, 1, 0},    {514, 410, 4, 300000}, {546, 434, 4, 160934}, {581, 461, 1, 120},
    {589, 467, 1, 130},  {597, 473, 1, 60},     {605, 479, 1, 70},     {614, 486, 2, 3352},
    {630, 498, 2, 3799}, {646, 510, 4, 335545}, {678, 534, 4, 260979}, {710, 558, 1, 60},
    {718, 564, 1, 80},   {726, 570, 1, 0x40},   {734, 576, 1, 0},      {742, 582, 1, 0},
};
} // namespace

SettingsRecord::SettingsRecord()
    : m_bytes(Size, '\0')
{
}

SettingsRecord::Load SettingsRecord::load(const QByteArray &file)
{
    if (file.size() < MinimumFileSize)
        return Load::Refused;
    if (file.startsWith(OlderSignature)) {
        m_bytes = convertOlder(file);
        return Load::Loaded;
    }
    if (!file.startsWith(CurrentSignature))
        return Load::Refused;
    m_bytes = file.left(Size);
    if (m_bytes.size() == Size)
        return Load::Loaded;
    m_bytes.append(QByteArray(Size - m_bytes.size(), '\0'));
    return Load::Incomplete;
}

QByteArray SettingsRecord::convertOlder(const QByteArray &older)
{
    SettingsRecord converted;
    QByteArray &out = converted.m_bytes;
    out.replace(0, 2, CurrentSignature, 2);
    for (const Move &move : Moves)
        out.replace(move.current, move.length, older.mid(move.older, move.length));
    // The older line choices lack two items before "Total Time".
    for (int offset = DisplayLinesBegin; offset < DisplayLinesEnd; ++offset) {
        if (quint8(out.at(offset)) >= 3)
            out[offset] = char(quint8(out.at(offset)) + 2);
    }
    const bool stopResume = (quint8(older.at(202)) & StopResumeBits) == StopResumeBits;
    out[StopResumeOffset] = char((quint8(out.at(StopResumeOffset)) & ~StopResumeBits) |
                                 (stopResume ? StopResumeBits : 0));
    for (const TimerArray &array : TimerArrays) {
        out.replace(array.current, OlderTimers * array.width,
                    older.mid(array.older, OlderTimers * array.width));
        for (int timer = OlderTimers; timer < Timers; ++timer)
            converted.setValue(array.current + timer * array.width, array.width,
                               array.warmupAndCooldown);
    }
    return out;
}

quint32 SettingsRecord::value(int offset, int width) const
{
    const auto *at = reinterpret_cast<const uchar *>(m_bytes.constData()) + offset;
    switch (width) {
    case 1:
        return *at;
    case 2:
        return qFromLittleEndian<quint16>(at);
    default:
        return qFromLittleEndian<quint32>(at);
    }
}

void SettingsRecord::setValue(int offset, int width, quint32 value)
{
    auto *at = reinterpret_cast<uchar *>(m_bytes.data()) + offset;
    switch (width) {
    case 1:
        *at = uchar(value);
        break;
    case 2:
        qToLittleEndian<quint16>(quint16(value), at);
        break;
    default:
        qToLittleEndian<quint32>(value, at);
        break;
    }
}

int SettingsRecord::bits(int offset, int first, int count, int width) const
{
    return int(value(offset, width) >> first) & ((1 << count) - 1);
}

void SettingsRecord::setBits(int offset, int first, int count, int value, int width)
{
    const quint32 mask = ((1u << count) - 1) << first;
    const quint32 field = this->value(offset, width);
    setValue(offset, width, (field & ~mask) | ((quint32(value) << first) & mask));
}
