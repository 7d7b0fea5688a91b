// Writes imported workouts as the converter's JSON document, streaming it file by file.
#include "WorkoutJsonWriter.h"

#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"

#include <QIODevice>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace {
// The buffer goes to the device once it holds at least 1 MiB (1,048,576 bytes). Sizes are checked
// only after a whole file entry or a whole sample, so the buffer can grow past this by one such
// piece.
constexpr int FlushThreshold = 1 << 20;
// Starts are written as local wall-clock time with milliseconds and no zone offset.
const QString StartFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");

void appendString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        // The switch uses c, but the control test uses the unsigned byte. Where char is signed,
        // UTF-8 bytes of 0x80 and above would be negative and would pass a plain c < 0x20 test; as
        // unsigned bytes they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Shortest text that reads back as the same value. JSON has no infinities or NaN: they are
// written as the strings "NaN", "Infinity" and "-Infinity", so that they stay apart from null
// ("never set").
template <typename T> void appendNumber(QByteArray &out, T value)
{
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char text[64];
    // Without a format, to_chars gives the shortest text that parses back to the same value: 0.1
    // becomes "0.1" and 2.0 becomes "2". The 64-byte buffer is more than the longest such form of
    // a double.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, int(end - text));
}

// An empty optional is written as null, which readers can tell apart from the quoted "NaN" and
// "Infinity" strings appendNumber writes.
template <typename T> void appendOptional(QByteArray &out, const std::optional<T> &value)
{
    if (value)
        appendNumber(out, *value);
    else
        out += "null";
}

void appendKey(QByteArray &out, const char *key)
{
    out += '"';
    out += key;
    out += "\":";
}

// Numeric extension values are written bare; all others are written as JSON strings.
void appendExtension(QByteArray &out, const CSdxExtension &extension)
{
    if (extension.isNumber())
        out += QByteArray::number(extension.number());
    else
        appendString(out, extension.text());
}

// A missing device yields null for the whole object rather than an object with empty fields.
void appendDevice(QByteArray &out, const CSdxDevice *device)
{
    if (!device) {
        out += "null";
        return;
    }
    out += '{';
    appendKey(out, "id");
    appendString(out, device->id());
    out += ',';
    appendKey(out, "make");
    appendString(out, device->make());
    out += ',';
    appendKey(out, "model");
    appendString(out, device->model());
    out += ',';
    appendKey(out, "interval");
    appendOptional(out, device->interval());
    out += ',';
    appendKey(out, "extensions");
    out += '[';
    const QList<CSdxExtension> &extensions = device->extensions();
    // Extensions are written in list order, each as an object with its name and value.
    for (int i = 0; i < extensions.size(); ++i) {
        if (i > 0)
            out += ',';
        out += '{';
        appendKey(out, "name");
        appendString(out, extensions.at(i).name());
        out += ',';
        appendKey(out, "value");
        appendExtension(out, extensions.at(i));
        out += '}';
    }
    out += "]}";
}

void appendSample(QByteArray &out, const CSdxSample &sample)
{
    out += '{';
    bool first = true;
    // Walks the set bits of the channel mask, lowest first. mask &= mask - 1 clears the lowest set
    // bit, and the loop ends at zero, so ctz is never called with 0. For example, mask 0b1010
    // gives {"1":v1,"3":v3}, with the channel numbers as decimal keys.
    for (quint32 mask = sample.ChannelMask(); mask != 0; mask &= mask - 1) {
        const int channel = __builtin_ctz(mask);
        if (!first)
            out += ',';
        first = false;
        out += '"';
        out += QByteArray::number(channel);
        out += "\":";
        appendNumber(out, sample.Value(channel));
    }
    // "ext" appears only when the sample has extensions. first decides the comma, so a sample with
    // extensions but no channels gives {"ext":{...}}, and a sample with neither gives {}.
    if (sample.ExtensionsCount() > 0) {
        if (!first)
            out += ',';
        appendKey(out, "ext");
        out += '{';
        for (int i = 0; i < sample.ExtensionsCount(); ++i) {
            if (i > 0)
                out += ',';
            appendString(out, sample.ExtensionAt(i).name());
            out += ':';
            appendExtension(out, sample.ExtensionAt(i));
        }
        out += '}';
    }
    out += '}';
}
} // namespace

WorkoutJsonWriter::WorkoutJsonWriter(QIODevice *device)
    : m_device(device)
{
}

// Must come before any writeFile; end closes the array and the object opened here. Nothing reaches
// the device until a flush.
void WorkoutJsonWriter::begin()
{
    m_buffer += "{\"format\":\"logbridge-workouts\",\"version\":1,\"files\":[";
}

void WorkoutJsonWriter::writeFile(const QString &path, bool imported, const QString &deviceName,
                                  const QList<CLogbridgeWorkout *> &workouts)
{
    // m_firstFile puts a comma before every entry but the first. "\n{" starts each file entry on
    // its own line.
    if (!m_firstFile)
        m_buffer += ',';
    m_firstFile = false;
    m_buffer += "\n{";
    appendKey(m_buffer, "path");
    appendString(m_buffer, path);
    m_buffer += ',';
    appendKey(m_buffer, "device");
    // imported chooses between the device name and null.
    if (imported)
        appendString(m_buffer, deviceName);
    else
        m_buffer += "null";
    m_buffer += ',';
    appendKey(m_buffer, "workouts");
    m_buffer += '[';
    for (int i = 0; i < workouts.size(); ++i) {
        if (i > 0)
            m_buffer += ',';
        writeWorkout(*workouts.at(i));
    }
    m_buffer += "]}";
    // The size check runs once per file entry, after its closing brace.
    flushIfFull();
}

void WorkoutJsonWriter::writeWorkout(const CLogbridgeWorkout &workout)
{
    m_buffer += '{';
    appendKey(m_buffer, "start");
    const QDateTime start = workout.time();
    // An invalid start time is written as null rather than an empty string.
    if (start.isValid())
        appendString(m_buffer, QLocale::c().toString(start.toLocalTime(), StartFormat));
    else
        m_buffer += "null";
    m_buffer += ',';
    appendKey(m_buffer, "sport");
    appendString(m_buffer, workout.sportType());
    m_buffer += ',';
    appendKey(m_buffer, "athlete");
    appendString(m_buffer, workout.getAthleteName());
    m_buffer += ',';
    appendKey(m_buffer, "comment");
    appendString(m_buffer, workout.comment());
    m_buffer += ',';
    appendKey(m_buffer, "duration");
    appendNumber(m_buffer, workout.duration());
    m_buffer += ',';

    // Only SDX-backed workouts carry distance, device, segments, events, summary and samples. Any
    // other workout gets a null distance and the empty placeholders below, so every workout object
    // has the same keys.
    const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(&workout);
    const CSdxWorkout *document = sdx ? sdx->workout() : nullptr;
    appendKey(m_buffer, "distance");
    if (document)
        appendOptional(m_buffer, document->distance());
    else
        m_buffer += "null";
    m_buffer += ',';
    appendKey(m_buffer, "channels");
    appendString(m_buffer, workout.channelMask());
    m_buffer += ',';
    if (document) {
        writeDocumentParts(*document);
    } else {
        m_buffer += "\"device\":null,\"segments\":[],\"events\":[],\"summary\":{},\"samples\":[]";
    }
    m_buffer += '}';
}

void WorkoutJsonWriter::writeDocumentParts(const CSdxWorkout &document)
{
    appendKey(m_buffer, "device");
    appendDevice(m_buffer, document.sdxDevice());
    m_buffer += ',';

    appendKey(m_buffer, "segments");
    m_buffer += '[';
    const QList<CSdxSegment> &segments = document.Segments();
    for (int i = 0; i < segments.size(); ++i) {
        const CSdxSegment &segment = segments.at(i);
        if (i > 0)
            m_buffer += ',';
        m_buffer += '{';
        appendKey(m_buffer, "name");
        appendString(m_buffer, segment.name());
        m_buffer += ',';
        appendKey(m_buffer, "start");
        appendNumber(m_buffer, segment.start());
        m_buffer += ',';
        appendKey(m_buffer, "duration");
        appendNumber(m_buffer, segment.duration());
        m_buffer += ',';
        appendKey(m_buffer, "value");
        appendOptional(m_buffer, segment.value());
        m_buffer += '}';
    }
    m_buffer += "],";

    appendKey(m_buffer, "events");
    m_buffer += '[';
    const QList<CSdxEvent> &events = document.Events();
    for (int i = 0; i < events.size(); ++i) {
        if (i > 0)
            m_buffer += ',';
        m_buffer += '{';
        appendKey(m_buffer, "offset");
        appendNumber(m_buffer, events.at(i).offset());
        m_buffer += ',';
        appendKey(m_buffer, "type");
        // The event type is written as its integer value.
        m_buffer += QByteArray::number(events.at(i).type());
        m_buffer += '}';
    }
    m_buffer += "],";

    appendKey(m_buffer, "summary");
    m_buffer += '{';
    // The summary is an object keyed by each entry's name, with min, max and avg written through
    // appendNumber.
    const QList<SdxMinMaxAvg> &summary = document.summary().entries();
    for (int i = 0; i < summary.size(); ++i) {
        const SdxMinMaxAvg &entry = summary.at(i);
        if (i > 0)
            m_buffer += ',';
        appendString(m_buffer, entry.name);
        m_buffer += ":{";
        appendKey(m_buffer, "min");
        appendNumber(m_buffer, entry.min);
        m_buffer += ',';
        appendKey(m_buffer, "max");
        appendNumber(m_buffer, entry.max);
        m_buffer += ',';
        appendKey(m_buffer, "avg");
        appendNumber(m_buffer, entry.avg);
        m_buffer += '}';
    }
    m_buffer += "},";

    appendKey(m_buffer, "samples");
    m_buffer += '[';
    const std::vector<CSdxSample> &samples = document.Samples();
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i > 0)
            m_buffer += ',';
        appendSample(m_buffer, samples[i]);
        // Checking after every sample keeps memory near the threshold even for very long sample
        // lists, instead of holding a whole workout's samples.
        flushIfFull();
    }
    m_buffer += ']';
}

void WorkoutJsonWriter::flushIfFull()
{
    if (m_buffer.size() >= FlushThreshold)
        flush();
}

void WorkoutJsonWriter::flush()
{
    // write returns -1 on error, or fewer bytes than asked; either sets m_failed. Once set, later
    // buffers are cleared without being written, so memory stays bounded and end reports the
    // failure.
    if (!m_failed && m_device->write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
}

bool WorkoutJsonWriter::end()
{
    // Closes the "files" array and the root object opened in begin. The final flush writes
    // whatever remains, whatever its size.
    m_buffer += "\n]}\n";
    flush();
    return !m_failed;
}
