// Writes workouts as an SDX document; docs/sdx-format.md describes the layout.
#include "SdxWriter.h"

#include "CSdxWorkout.h"

#include <QIODevice>
#include <QLocale>
#include <QXmlStreamWriter>

#include <array>
#include <charconv>

namespace {

const QString FormatVersion = QStringLiteral("1.0");
// Characters staged before they go to the device.
constexpr int StagingChars = 64 * 1024;
// A fixed-width UTC timestamp with milliseconds and a literal Z. writeWorkout formats it through
// the C locale, so the digits never depend on the user's locale.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");

// The time format has room for four-digit years only.
bool isWritableTime(const QDateTime &time)
{
    // A workout without a valid time is accepted here, because writeWorkout then simply leaves out
    // the start attribute.
    if (!time.isValid())
        return true;
    // The year is checked in UTC, as that is what gets formatted; a local time late on 31 December
    // 9999 in a zone behind UTC falls in year 10000 once converted.
    const int year = time.toUTC().date().year();
    return year >= 1 && year <= 9999;
}

// Attribute names of the sample channels: "c0" to "c31".
const std::array<QString, SdxChannel::Count> &channelNames()
{
    // Built once on first use and shared afterwards, so writeSamples looks a name up by channel
    // index instead of building a string for every value.
    static const std::array<QString, SdxChannel::Count> names = [] {
        std::array<QString, SdxChannel::Count> result;
        for (int channel = 0; channel < SdxChannel::Count; ++channel)
            result[channel] = QLatin1Char('c') + QString::number(channel);
        return result;
    }();
    return names;
}

// This is the Char production of XML 1.0, taking a whole code point. xmlSafe passes it single
// UTF-16 units only, after handling surrogate pairs itself.
bool isXmlChar(uint code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// XML 1.0 cannot carry control characters, U+FFFE, U+FFFF or unpaired surrogates, so they are
// dropped; every other character passes unchanged.
QString xmlSafe(const QString &text)
{
    // Fast path: the scan stops at the first unit below U+0020 (other than tab, line feed or
    // carriage return) or at or above U+D800. Such a unit is not always invalid, but only then is
    // the copying loop needed; text without one is returned as it is.
    bool clean = true;
    for (int i = 0; i < text.size() && clean; ++i) {
        const ushort code = text.at(i).unicode();
        clean = code >= 0x20 && code < 0xD800;
        if (!clean)
            clean = code == 0x9 || code == 0xA || code == 0xD;
    }
    if (clean)
        return text;

    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(c);
            result.append(text.at(++i));
        } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}

// QXmlStreamWriter writes every token to its device on its own; a QBuffer or QFile spends more
// time on those small writes than on the XML. So the text is staged in a string and handed to the
// device in UTF-8 chunks.
class Writer
{
public:
    // The XML writer targets m_staged, so every token lands in memory and only flush() touches the
    // device.
    explicit Writer(QIODevice *device)
        : m_device(device)
        , m_xml(&m_staged)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
    }

    // False when the device refused some of the bytes.
    bool write(const QList<const CSdxWorkout *> &workouts, const QString &creator)
    {
        // The writer's own declaration names no encoding when it writes to a string.
        m_staged = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        m_xml.writeStartElement(QStringLiteral("sdx"));
        m_xml.writeAttribute(QStringLiteral("version"), FormatVersion);
        text(QStringLiteral("creator"), creator);
        for (const CSdxWorkout *workout : workouts) {
            if (workout)
                writeWorkout(*workout);
        }
        m_xml.writeEndElement();
        // writeEndDocument closes any elements still open. flush(0) then hands over whatever is
        // staged, however little, since any non-empty text exceeds a threshold of zero.
        m_xml.writeEndDocument();
        return flush(0);
    }

private:
    // Shortest decimal text that reads back to exactly the same value. The text goes into one
    // reused string, which spares an allocation for each of the many sample values.
    template <typename T> const QString &numberText(T value)
    {
        // std::to_chars without a precision gives the shortest form that reads back exactly, e.g.
        // 0.1 as "0.1". Its characters are ASCII, so copying them one by one as Latin-1 is exact.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        const int length = int(result.ptr - buffer);
        m_number.resize(length);
        QChar *out = m_number.data();
        for (int i = 0; i < length; ++i)
            out[i] = QLatin1Char(buffer[i]);
        return m_number;
    }

    // Hands the staged text to the device once it holds more than `threshold` characters.
    bool flush(int threshold)
    {
        // Once a device write has failed, nothing more is sent and every later call reports false,
        // which stops the sample loop and makes write() return false.
        if (m_staged.size() <= threshold || m_failed)
            return !m_failed;
        const QByteArray bytes = m_staged.toUtf8();
        m_staged.resize(0); // keeps the allocation for the next chunk
        // A short write counts as failure, as does an error return of -1.
        m_failed = m_device->write(bytes) != bytes.size();
        return !m_failed;
    }

    void text(const QString &name, const QString &value)
    {
        // Empty values are left out entirely, so an absent name or comment produces no attribute
        // rather than an empty one.
        if (!value.isEmpty())
            m_xml.writeAttribute(name, xmlSafe(value));
    }

    void number(const QString &name, double value)
    {
        m_xml.writeAttribute(name, numberText(value));
    }

    void number(const QString &name, std::optional<double> value)
    {
        if (value)
            number(name, *value);
    }

    void writeWorkout(const CSdxWorkout &workout)
    {
        m_xml.writeStartElement(QStringLiteral("workout"));
        // An invalid time leaves out start; otherwise the time is converted to UTC before
        // formatting, to match the Z suffix.
        if (workout.time().isValid())
            m_xml.writeAttribute(QStringLiteral("start"),
                                 QLocale::c().toString(workout.time().toUTC(), TimeFormat));
        number(QStringLiteral("duration"), workout.duration());
        number(QStringLiteral("distance"), workout.distance());
        text(QStringLiteral("sport"), workout.sportType());
        text(QStringLiteral("athlete"), workout.getAthleteName());
        number(QStringLiteral("weight"), workout.getAthleteWeight());
        text(QStringLiteral("prefix"), workout.workoutPrefix());
        text(QStringLiteral("suffix"), workout.workoutSuffix());
        text(QStringLiteral("comment"), workout.comment());
        text(QStringLiteral("notes"), workout.notes());

        // The child elements come in a fixed order: device, segments, events, summary, figures,
        // samples. Each list writer writes nothing for an empty list.
        if (const CSdxDevice *device = workout.sdxDevice())
            writeDevice(*device);
        writeSegments(workout.Segments());
        writeEvents(workout.Events());
        writeSummary(workout.summary());
        writeFigures(workout.figures());
        writeSamples(workout.Samples());
        m_xml.writeEndElement();
    }

    void writeExtension(const CSdxExtension &extension)
    {
        m_xml.writeEmptyElement(QStringLiteral("ext"));
        text(QStringLiteral("name"), extension.name());
        // Exactly one of number and text is written. The text attribute goes out even when it is
        // empty, unlike values passed through text().
        if (extension.isNumber())
            m_xml.writeAttribute(QStringLiteral("number"), QString::number(extension.number()));
        else
            m_xml.writeAttribute(QStringLiteral("text"), xmlSafe(extension.text()));
    }

    void writeDevice(const CSdxDevice &device)
    {
        m_xml.writeStartElement(QStringLiteral("device"));
        text(QStringLiteral("id"), device.id());
        text(QStringLiteral("make"), device.make());
        text(QStringLiteral("model"), device.model());
        number(QStringLiteral("interval"), device.interval());
        for (const CSdxExtension &extension : device.extensions())
            writeExtension(extension);
        m_xml.writeEndElement();
    }

    void writeSegments(const QList<CSdxSegment> &segments)
    {
        if (segments.isEmpty())
            return;
        m_xml.writeStartElement(QStringLiteral("segments"));
        for (const CSdxSegment &segment : segments) {
            m_xml.writeEmptyElement(QStringLiteral("segment"));
            text(QStringLiteral("name"), segment.name());
            number(QStringLiteral("start"), segment.start());
            number(QStringLiteral("duration"), segment.duration());
            number(QStringLiteral("value"), segment.value());
        }
        m_xml.writeEndElement();
    }

    void writeEvents(const QList<CSdxEvent> &events)
    {
        if (events.isEmpty())
            return;
        m_xml.writeStartElement(QStringLiteral("events"));
        for (const CSdxEvent &event : events) {
            m_xml.writeEmptyElement(QStringLiteral("event"));
            number(QStringLiteral("offset"), event.offset());
            m_xml.writeAttribute(QStringLiteral("type"), QString::number(event.type()));
        }
        m_xml.writeEndElement();
    }

    void writeSummary(const SdxMinMaxAvgList &summary)
    {
        if (summary.isEmpty())
            return;
        m_xml.writeStartElement(QStringLiteral("summary"));
        for (const SdxMinMaxAvg &entry : summary.entries()) {
            m_xml.writeEmptyElement(QStringLiteral("entry"));
            text(QStringLiteral("name"), entry.name);
            number(QStringLiteral("min"), entry.min);
            number(QStringLiteral("max"), entry.max);
            number(QStringLiteral("avg"), entry.avg);
        }
        m_xml.writeEndElement();
    }

    void writeFigures(const QMap<QString, double> &figures)
    {
        if (figures.isEmpty())
            return;
        m_xml.writeStartElement(QStringLiteral("figures"));
        // QMap iterates in key order, so figures come out sorted by name whatever order they were
        // added in.
        for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
            m_xml.writeEmptyElement(QStringLiteral("figure"));
            text(QStringLiteral("name"), it.key());
            number(QStringLiteral("value"), it.value());
        }
        m_xml.writeEndElement();
    }

    void writeSamples(const std::vector<CSdxSample> &samples)
    {
        if (samples.empty())
            return;
        m_xml.writeStartElement(QStringLiteral("samples"));
        m_xml.writeAttribute(QStringLiteral("count"), QString::number(samples.size()));
        const auto &names = channelNames();
        for (const CSdxSample &sample : samples) {
            // A sample with extensions needs a start element to hold its ext children and a
            // matching end; otherwise an empty element is enough.
            const bool hasExtensions = sample.ExtensionsCount() > 0;
            if (hasExtensions)
                m_xml.writeStartElement(QStringLiteral("s"));
            else
                m_xml.writeEmptyElement(QStringLiteral("s"));
            // Walks the set bits of the channel mask from lowest to highest: __builtin_ctz gives
            // the index of the lowest set bit, and mask &= mask - 1 clears it. Example: mask
            // 0b1010 writes c1 then c3.
            for (quint32 mask = sample.ChannelMask(); mask != 0; mask &= mask - 1) {
                const int channel = __builtin_ctz(mask);
                m_xml.writeAttribute(names[channel], numberText(sample.Value(channel)));
            }
            if (hasExtensions) {
                for (int i = 0; i < sample.ExtensionsCount(); ++i)
                    writeExtension(sample.ExtensionAt(i));
                m_xml.writeEndElement();
            }
            // Checked after each sample, so the staged text stays near StagingChars before it goes
            // to the device. After a failed write, the remaining samples are not written.
            if (!flush(StagingChars))
                return;
        }
        m_xml.writeEndElement();
    }

    QIODevice *m_device;
    // Declared before m_xml because members are built in declaration order, so the string exists
    // before the XML writer is given its address.
    QString m_staged;
    QXmlStreamWriter m_xml;
    QString m_number;
    bool m_failed = false;
};

} // namespace

bool SdxWriter::write(QIODevice *device, const QList<const CSdxWorkout *> &workouts,
                      const QString &creator)
{
    m_error.clear();
    // A null or read-only device is rejected before anything is staged.
    if (!device || !device->isWritable()) {
        m_error = QStringLiteral("The SDX output is not open for writing.");
        return false;
    }
    // Every time is checked before writing starts, so an out-of-range year leaves the device
    // untouched instead of holding half a document.
    for (const CSdxWorkout *workout : workouts) {
        if (workout && !isWritableTime(workout->time())) {
            m_error = QStringLiteral("The workout time %1 lies outside the years 1 to 9999.")
                          .arg(workout->time().toString(Qt::ISODate));
            return false;
        }
    }
    Writer writer(device);
    // A false result means the device took fewer bytes than it was given; the device's own error
    // text is passed on.
    if (!writer.write(workouts, creator)) {
        m_error = QStringLiteral("Could not write the SDX file: %1").arg(device->errorString());
        return false;
    }
    return true;
}
