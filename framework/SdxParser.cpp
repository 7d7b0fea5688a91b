// Reads an SDX document into workouts, refusing anything that is not a complete, valid file.
#include "SdxParser.h"

#include "CSdxWorkout.h"
#include "SampleBudget.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLoggingCategory>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <optional>

namespace {

// At the QtInfoMsg threshold the debug output of this category stays off unless logging rules
// enable it.
Q_LOGGING_CATEGORY(lcSdxParser, "logbridge.framework.sdxparser", QtInfoMsg)

// The major format version this reader understands; minor versions only add what older
// readers may skip.
constexpr int SupportedMajorVersion = 1;
// Longest number text accepted; the writer's shortest forms stay far below it.
constexpr int MaxNumberLength = 40;
// A sample takes at least this many bytes of the file ("<s/>"), which bounds the count hint.
constexpr qint64 MinSampleBytes = 4;

// Parses the whole text as a number of type T, refusing anything else (signs and spaces
// included, apart from a leading '-').
template <typename T> bool parseNumber(const QStringRef &text, T &value)
{
    // The length check keeps every accepted text within the fixed buffer below.
    const int length = text.size();
    if (length == 0 || length > MaxNumberLength)
        return false;
    char buffer[MaxNumberLength];
    const QChar *chars = text.unicode();
    for (int i = 0; i < length; ++i) {
        const ushort code = chars[i].unicode();
        // A character above 0x7F would be cut to a different byte by the cast below, so it is
        // refused rather than narrowed.
        if (code > 0x7F)
            return false;
        buffer[i] = char(code);
    }
    // Requiring ptr at the end refuses trailing text such as "12px"; a value that does not fit T,
    // such as "70000" for a quint16, fails with result_out_of_range.
    const auto result = std::from_chars(buffer, buffer + length, value);
    return result.ec == std::errc() && result.ptr == buffer + length;
}

// Only ASCII '0' to '9' count, so digits from other scripts are refused.
bool isDigits(const QChar *chars, int count)
{
    for (int i = 0; i < count; ++i) {
        if (chars[i] < QLatin1Char('0') || chars[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Callers check the characters with isDigits first; at most four digits are ever read here, so the
// sum cannot overflow.
int digitsValue(const QChar *chars, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (chars[i].unicode() - '0');
    return value;
}

// "yyyy-MM-ddTHH:mm:ss.zzzZ" in UTC, exactly as the writer produces it.
QDateTime parseTime(const QStringRef &text)
{
    // Each 'd' must be an ASCII digit, and every other character must match exactly; the pattern
    // is 24 characters long.
    static const char pattern[] = "dddd-dd-ddTdd:dd:dd.dddZ";
    constexpr int length = int(sizeof(pattern)) - 1;
    if (text.size() != length)
        return {};
    const QChar *chars = text.unicode();
    for (int i = 0; i < length; ++i) {
        const bool ok =
            pattern[i] == 'd' ? isDigits(chars + i, 1) : chars[i] == QLatin1Char(pattern[i]);
        if (!ok)
            return {};
    }
    // Year at offset 0, month at 5, day at 8, hour at 11, minute at 14, second at 17 and
    // milliseconds at 20, matching the pattern above.
    const QDate date(digitsValue(chars, 4), digitsValue(chars + 5, 2), digitsValue(chars + 8, 2));
    const QTime time(digitsValue(chars + 11, 2), digitsValue(chars + 14, 2),
                     digitsValue(chars + 17, 2), digitsValue(chars + 20, 3));
    // The digit checks alone let "2023-02-30" or hour 24 through; QDate and QTime refuse them
    // here.
    if (!date.isValid() || !time.isValid())
        return {};
    // The text is read as UTC, and the workout receives the same instant in local time.
    return QDateTime(date, time, Qt::UTC).toLocalTime();
}

// A channel attribute name: 'c' and the id 0 to 31 in decimal without leading zeros; -1 for
// anything else.
int channelId(const QStringRef &name)
{
    // "c7" gives 7 and "c12" gives 12; "c" alone, "c07", "c123" and any id at or above
    // SdxChannel::Count give -1.
    const int digits = name.size() - 1;
    const QChar *chars = name.unicode();
    if (digits < 1 || digits > 2 || !isDigits(chars + 1, digits))
        return -1;
    if (digits == 2 && chars[1] == QLatin1Char('0'))
        return -1;
    const int id = digitsValue(chars + 1, digits);
    return id < SdxChannel::Count ? id : -1;
}

// Hands the bytes of a device on, but fails the read once more than MaxTokenBytes pass
// without a '>': every piece of markup ends with one, so a longer run is a single text, comment
// or tag that the XML reader would have to hold whole in memory (a few megabytes of compressed
// whitespace would otherwise grow into gigabytes).
class TokenBoundDevice : public QIODevice
{
public:
    // 16 MiB: far above any single piece of markup a writer emits, yet small enough to keep memory
    // bounded.
    static constexpr qint64 MaxTokenBytes = 16 << 20;

    explicit TokenBoundDevice(QIODevice *source)
        : m_source(source)
    {
        // The device is opened at construction so the XML reader can read from it at once.
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool isTooLong() const { return m_tooLong; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_tooLong)
            return -1;
        // A negative or zero count from the source skips the loop and is passed on unchanged.
        const qint64 count = m_source->read(data, maxSize);
        for (qint64 i = 0; i < count; ++i) {
            // m_run lives across calls, so a run split over several reads is still counted as one.
            if (data[i] == '>')
                m_run = 0;
            else if (++m_run > MaxTokenBytes) {
                m_tooLong = true;
                return -1;
            }
        }
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    qint64 m_run = 0;
    bool m_tooLong = false;
};

class Reader
{
    Q_DECLARE_TR_FUNCTIONS(SdxParser)

public:
    // m_xml is built on m_input, which must therefore be declared before it. For a 1,000-byte
    // file, count hints may reserve 250 samples in all; a sequential device has no known size, so
    // its hints reserve nothing.
    explicit Reader(QIODevice *device)
        : m_input(device)
        , m_xml(&m_input)
        , m_reservableSamples(device->isSequential() ? 0 : device->size() / MinSampleBytes)
    {
    }

    // Reads the whole input into the document; on false, error says why.
    bool read(CSdxDocument &document, QString &error)
    {
        if (!readDocument(document)) {
            error = errorText();
            return false;
        }
        return true;
    }

private:
    QString errorText() const
    {
        // This check comes first: the failed device read shows up inside the XML reader as some
        // other error, but the real cause is the length.
        if (m_input.isTooLong())
            return tr("Line %1: too large: more than %2 bytes without markup.")
                .arg(m_xml.lineNumber())
                .arg(TokenBoundDevice::MaxTokenBytes);
        if (m_xml.error() == QXmlStreamReader::CustomError)
            return tr("Line %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString());
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            // No characters read at all means the input had no content.
            if (m_xml.characterOffset() == 0)
                return tr("The file is empty.");
            return tr("The file ends early, at line %1: it is truncated.").arg(m_xml.lineNumber());
        }
        return tr("Not an SDX file: no well-formed XML (line %1, column %2: %3).")
            .arg(m_xml.lineNumber())
            .arg(m_xml.columnNumber())
            .arg(m_xml.errorString());
    }

    bool fail(const QString &message)
    {
        // The first error raised is kept; later calls only return false, so callers can write
        // "return fail(...)".
        if (!m_xml.hasError())
            m_xml.raiseError(message);
        return false;
    }

    bool failAttribute(const char *what, const QStringRef &value, const QString &attribute)
    {
        // The quoted value is cut to 40 characters, so a huge attribute cannot bloat the message.
        return fail(tr("invalid %1 \"%2\" in attribute %3 of <%4>.")
                        .arg(tr(what), value.toString().left(MaxNumberLength), attribute,
                             m_xml.name().toString()));
    }

    // Moves to the root element, refusing document type declarations: SDX needs none, and
    // entity definitions are the classic way to make an XML reader explode.
    bool readToRoot()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::DTD:
                return fail(tr("document type declarations are not allowed."));
            case QXmlStreamReader::StartElement:
                return true;
            default:
                break;
            }
        }
        return fail(tr("the file holds no XML element."));
    }

    bool readDocument(CSdxDocument &document)
    {
        if (!readToRoot())
            return false;
        // The root name is compared without regard to namespace.
        if (m_xml.name() != QLatin1String("sdx"))
            return fail(tr("not an SDX file: the root element is <%1>, not <sdx>.")
                            .arg(m_xml.name().toString()));
        if (!checkVersion())
            return false;
        // readNextStartElement returns false at the root's end tag or on an error; unknown
        // children are skipped whole.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("workout")) {
                auto *workout = new CSdxWorkout;
                // The workout goes into the document before it is read, so the document owns it
                // even when reading fails; parse then deletes it.
                document.AddWorkout(workout);
                if (!readWorkout(*workout))
                    return false;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // Whatever follows the root element must still be well-formed and may hold no element.
        while (!m_xml.atEnd() && !m_xml.hasError())
            m_xml.readNext();
        return m_xml.error() == QXmlStreamReader::NoError;
    }

    bool checkVersion()
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (!attributes.hasAttribute(QLatin1String("version")))
            return fail(tr("the SDX file does not give its format version."));
        const QStringRef version = attributes.value(QLatin1String("version"));
        // "1.2" gives major 1 and minor 2. "1", ".5", "1.x" and "2.0" are all refused.
        const int dot = version.indexOf(QLatin1Char('.'));
        int major = 0;
        int minor = 0;
        const bool wellFormed = dot > 0 && parseNumber(version.left(dot), major) &&
                                parseNumber(version.mid(dot + 1), minor) && major >= 0 &&
                                minor >= 0;
        if (!wellFormed || major != SupportedMajorVersion)
            return fail(tr("unsupported SDX format version \"%1\"; this program "
                           "reads version %2.x.")
                            .arg(version.toString().left(MaxNumberLength))
                            .arg(SupportedMajorVersion));
        return true;
    }

    // An optional number attribute: absent leaves value untouched.
    template <typename T>
    bool optionalNumber(const QXmlStreamAttributes &attributes, const QString &name,
                        std::optional<T> &value)
    {
        if (!attributes.hasAttribute(name))
            return true;
        const QStringRef text = attributes.value(name);
        // The value stays untouched when parsing fails, since number is only copied after success.
        T number{};
        if (!parseNumber(text, number))
            return failAttribute(QT_TR_NOOP("number"), text, name);
        value = number;
        return true;
    }

    template <typename T>
    bool requiredNumber(const QXmlStreamAttributes &attributes, const QString &name, T &value)
    {
        std::optional<T> number;
        if (!optionalNumber(attributes, name, number))
            return false;
        if (!number)
            return fail(tr("<%1> lacks the attribute %2.").arg(m_xml.name().toString(), name));
        value = *number;
        return true;
    }

    static QString text(const QXmlStreamAttributes &attributes, const QString &name)
    {
        // An absent attribute gives an empty string.
        return attributes.value(name).toString();
    }

    bool readWorkout(CSdxWorkout &workout)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        // The start is optional; without it the workout's time is never set.
        if (attributes.hasAttribute(QLatin1String("start"))) {
            const QStringRef start = attributes.value(QLatin1String("start"));
            const QDateTime time = parseTime(start);
            if (!time.isValid())
                return failAttribute(QT_TR_NOOP("time"), start, QStringLiteral("start"));
            workout.setTime(time);
        }
        // A duration is required, while distance and weight stay empty optionals when they are
        // absent.
        double duration = 0;
        std::optional<double> distance;
        std::optional<double> weight;
        if (!requiredNumber(attributes, QStringLiteral("duration"), duration) ||
            !optionalNumber(attributes, QStringLiteral("distance"), distance) ||
            !optionalNumber(attributes, QStringLiteral("weight"), weight))
            return false;
        workout.setDuration(duration);
        workout.setDistance(distance);
        workout.setAthleteWeight(weight);
        workout.setSportType(text(attributes, QStringLiteral("sport")));
        workout.setAthleteName(text(attributes, QStringLiteral("athlete")));
        workout.setWorkoutPrefix(text(attributes, QStringLiteral("prefix")));
        workout.setWorkoutSuffix(text(attributes, QStringLiteral("suffix")));
        workout.setComment(text(attributes, QStringLiteral("comment")));
        workout.setNotes(text(attributes, QStringLiteral("notes")));

        // Each known child may appear any number of times and in any order, except <device>;
        // unknown children are skipped.
        while (m_xml.readNextStartElement()) {
            const QStringRef name = m_xml.name();
            bool ok = true;
            if (name == QLatin1String("device"))
                ok = readDevice(workout);
            else if (name == QLatin1String("segments"))
                ok = readSegments(workout);
            else if (name == QLatin1String("events"))
                ok = readEvents(workout);
            else if (name == QLatin1String("summary"))
                ok = readSummary(workout);
            else if (name == QLatin1String("figures"))
                ok = readFigures(workout);
            else if (name == QLatin1String("samples"))
                ok = readSamples(workout);
            else
                m_xml.skipCurrentElement();
            if (!ok)
                return false;
        }
        return !m_xml.hasError();
    }

    // An <ext> element: a name with exactly one of a text or a 16-bit number.
    bool readExtension(std::optional<CSdxExtension> &extension)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const bool hasText = attributes.hasAttribute(QLatin1String("text"));
        const bool hasNumber = attributes.hasAttribute(QLatin1String("number"));
        // Both attributes present or both absent are refused alike.
        if (hasText == hasNumber)
            return fail(tr("<ext> needs exactly one of the attributes text and "
                           "number."));
        const QString name = text(attributes, QStringLiteral("name"));
        if (hasNumber) {
            quint16 number = 0;
            // A number outside 0 to 65535 fails inside parseNumber.
            if (!requiredNumber(attributes, QStringLiteral("number"), number))
                return false;
            extension.emplace(name, number);
        } else {
            extension.emplace(name, text(attributes, QStringLiteral("text")));
        }
        // The <ext> element's own children are ignored.
        m_xml.skipCurrentElement();
        return !m_xml.hasError();
    }

    // Every <ext> child of the current element, handed on in order; other children are skipped.
    template <typename Append> bool readExtensions(Append append)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("ext")) {
                m_xml.skipCurrentElement();
                continue;
            }
            std::optional<CSdxExtension> extension;
            if (!readExtension(extension))
                return false;
            append(*extension);
        }
        return true;
    }

    bool readDevice(CSdxWorkout &workout)
    {
        // A second <device> is refused instead of replacing the first.
        if (workout.sdxDevice())
            return fail(tr("a workout holds more than one <device>."));
        const QXmlStreamAttributes attributes = m_xml.attributes();
        // Held in a unique_ptr so that a failure before setDevice frees the device.
        auto device = std::make_unique<CSdxDevice>(text(attributes, QStringLiteral("id")),
                                                   text(attributes, QStringLiteral("make")),
                                                   text(attributes, QStringLiteral("model")));
        std::optional<double> interval;
        if (!optionalNumber(attributes, QStringLiteral("interval"), interval))
            return false;
        device->setInterval(interval);
        if (!readExtensions(
                [&](const CSdxExtension &extension) { device->ExtensionsAppend(extension); }))
            return false;
        if (m_xml.hasError())
            return false;
        // Ownership passes to the workout only once the whole element has been read without error.
        workout.setDevice(device.release());
        return true;
    }

    // Reads the <item> children of a list element, skipping every other child.
    template <typename ReadItem> bool readList(const char *item, ReadItem readItem)
    {
        // The item name is compared as Latin-1 text, and non-matching children are skipped whole.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String(item)) {
                m_xml.skipCurrentElement();
                continue;
            }
            if (!readItem(m_xml.attributes()))
                return false;
            // Only the item's attributes matter; its contents are skipped.
            m_xml.skipCurrentElement();
        }
        return !m_xml.hasError();
    }

    bool readSegments(CSdxWorkout &workout)
    {
        return readList("segment", [&](const QXmlStreamAttributes &attributes) {
            double start = 0;
            double duration = 0;
            std::optional<double> value;
            if (!requiredNumber(attributes, QStringLiteral("start"), start) ||
                !requiredNumber(attributes, QStringLiteral("duration"), duration) ||
                !optionalNumber(attributes, QStringLiteral("value"), value))
                return false;
            workout.SegmentsAppend(
                CSdxSegment(text(attributes, QStringLiteral("name")), start, duration, value));
            return true;
        });
    }

    bool readEvents(CSdxWorkout &workout)
    {
        return readList("event", [&](const QXmlStreamAttributes &attributes) {
            double offset = 0;
            int type = 0;
            if (!requiredNumber(attributes, QStringLiteral("offset"), offset) ||
                !requiredNumber(attributes, QStringLiteral("type"), type))
                return false;
            workout.EventsAppend(CSdxEvent(offset, type));
            return true;
        });
    }

    bool readSummary(CSdxWorkout &workout)
    {
        // A second entry with the same name replaces the first, as addMinMaxAvg does.
        return readList("entry", [&](const QXmlStreamAttributes &attributes) {
            double min = 0;
            double max = 0;
            double avg = 0;
            if (!requiredNumber(attributes, QStringLiteral("min"), min) ||
                !requiredNumber(attributes, QStringLiteral("max"), max) ||
                !requiredNumber(attributes, QStringLiteral("avg"), avg))
                return false;
            workout.summary().addMinMaxAvg(text(attributes, QStringLiteral("name")), min, max, avg);
            return true;
        });
    }

    bool readFigures(CSdxWorkout &workout)
    {
        return readList("figure", [&](const QXmlStreamAttributes &attributes) {
            double value = 0;
            if (!requiredNumber(attributes, QStringLiteral("value"), value))
                return false;
            workout.setFigure(text(attributes, QStringLiteral("name")), value);
            return true;
        });
    }

    // The count hint reserves room, but across the whole input never more than the input could
    // hold, nor more than the open sample budget allows.
    void reserveSamples(CSdxWorkout &workout, const QXmlStreamAttributes &attributes)
    {
        std::optional<quint32> count;
        // A malformed count raises an error here, which readSamples checks next; an absent or zero
        // count reserves nothing.
        if (!optionalNumber(attributes, QStringLiteral("count"), count) || !count)
            return;
        // With a hint of 1,000,000 and 250 samples still reservable, room for 250 is reserved and
        // later hints get none.
        const qint64 wanted = std::min<qint64>(*count, m_reservableSamples);
        m_reservableSamples -= wanted;
        // The total is capped at INT_MAX because SamplesReserve takes an int.
        workout.SamplesReserve(int(std::min<qint64>(workout.SamplesCount() + wanted, INT_MAX)));
    }

    bool readSamples(CSdxWorkout &workout)
    {
        reserveSamples(workout, m_xml.attributes());
        if (m_xml.hasError())
            return false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("s")) {
                m_xml.skipCurrentElement();
                continue;
            }
            // A fresh sample each time, so no channel values carry over from the previous <s>.
            CSdxSample sample;
            if (!readSample(sample))
                return false;
            workout.SamplesAppend(std::move(sample));
            // The budget only reports exhaustion once a sample has been refused, so the check
            // follows the append.
            if (SampleBudget::isExhausted())
                return fail(tr("too large: more samples than one file may hold."));
        }
        return !m_xml.hasError();
    }

    // Attributes whose names start with 'c' are channels; other attributes are skipped.
    bool readSample(CSdxSample &sample)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringRef name = attribute.name();
            // Attributes with a namespace are skipped even when their name starts with 'c'.
            if (!name.startsWith(QLatin1Char('c')) || !attribute.namespaceUri().isEmpty())
                continue;
            const int channel = channelId(name);
            // Any other unqualified attribute beginning with 'c', such as "color", makes the whole
            // file fail.
            if (channel < 0)
                return fail(tr("invalid channel \"%1\" in <s>.")
                                .arg(name.toString().left(MaxNumberLength)));
            float value = 0;
            // Channel values are parsed as float, so a value beyond the float range is refused.
            if (!parseNumber(attribute.value(), value))
                return failAttribute(QT_TR_NOOP("number"), attribute.value(), name.toString());
            sample.AddValue(channel, value);
        }
        if (!readExtensions(
                [&](const CSdxExtension &extension) { sample.ExtensionsAppend(extension); }))
            return false;
        return !m_xml.hasError();
    }

    // Declared before m_xml because the XML reader reads through it.
    TokenBoundDevice m_input;
    QXmlStreamReader m_xml;
    // Samples that count hints may still reserve room for: what the whole input could hold.
    qint64 m_reservableSamples;
};

} // namespace

SdxParser::SdxParser(QIODevice *device)
    : m_device(device)
{
}

bool SdxParser::parse()
{
    // Earlier results are cleared first, so parse can be called again on the same object.
    m_document.deleteWorkouts();
    m_error.clear();
    // A null or unreadable device is reported without creating a Reader.
    if (!m_device || !m_device->isReadable()) {
        m_error =
            QCoreApplication::translate("SdxParser", "The SDX input is not open for reading.");
        return false;
    }
    // A new Reader for each call starts with fresh token and reservation counts.
    Reader reader(m_device);
    if (!reader.read(m_document, m_error)) {
        // Workouts read before the failure are discarded, so a refused file leaves an empty
        // document.
        m_document.deleteWorkouts();
        qCDebug(lcSdxParser) << "SDX file refused:" << m_error;
        return false;
    }
    return true;
}
