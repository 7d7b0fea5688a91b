// Writes a workout as a FIT activity file.
#include "FitWorkoutWriter.h"

#include "CSdxWorkout.h"
#include "FitCrc.h"
#include "FitFileHeader.h"
#include "FitProfile.h"
#include "FitWorkoutMapper.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {
// Base type bytes of the fields written (the endian-ability bit set for multi-byte types).
enum BaseType : quint8 {
    Enum = 0x00,
    SInt8 = 0x01,
    UInt8 = 0x02,
    UInt16 = 0x84,
    SInt32 = 0x85,
    UInt32 = 0x86,
    UInt32z = 0x8C,
};

// Local message types, one per kind of message written.
enum LocalType : quint8 {
    LocalFileId = 0,
    LocalRecord = 1,
    LocalEvent = 2,
    LocalLap = 3,
    LocalSession = 4,
    LocalActivity = 5,
};

// The local type goes in the low bits of this header byte, so local numbers must stay below 16,
// which the sixteen slots of m_fields also rely on.
constexpr quint8 DefinitionHeader = 0x40;
constexpr quint8 MessageIndexField = 254;
// 2^31 semicircles span 180 degrees, so 90 degrees becomes 1073741824; a longitude of 180 degrees
// gives 2147483648, which raw() writes as the SInt32 invalid marker.
constexpr double DegreesToSemicircles = 2147483648.0 / 180.0;

constexpr int FileTypeActivity = 4;
constexpr int ManufacturerDevelopment = 255;
constexpr int EventSession = 8;
constexpr int EventLap = 9;
constexpr int EventActivity = 26;

// number and baseType make up the three bytes each field takes in a definition message (number,
// size, base type); scale and offset matter only to values written through put().
struct FieldDefinition
{
    quint8 number;
    quint8 baseType;
    // The profile's scale and offset, filled in when the message is defined.
    double scale = 1;
    double offset = 0;
};

// Any type not listed here (SInt32, UInt32, UInt32z) takes four bytes.
int sizeOf(quint8 baseType)
{
    switch (baseType) {
    case Enum:
    case SInt8:
    case UInt8:
        return 1;
    case UInt16:
        return 2;
    default:
        return 4;
    }
}

// The largest valid raw value of an unsigned type (one less than its invalid marker).
quint32 unsignedLimit(quint8 baseType)
{
    // Keyed on size alone, so Enum, UInt8 and SInt8 share 0xFE and UInt16 gives 0xFFFE.
    switch (sizeOf(baseType)) {
    case 1:
        return 0xFE;
    case 2:
        return 0xFFFE;
    default:
        return 0xFFFFFFFE;
    }
}

// The signed types use their largest positive value and UInt32z uses zero; every other type uses
// the all-ones value of its size, e.g. UInt16 gives 0xFFFF and UInt8 gives 0xFF.
quint32 invalidMarker(quint8 baseType)
{
    switch (baseType) {
    case SInt8:
        return 0x7F;
    case SInt32:
        return 0x7FFFFFFF;
    case UInt32z:
        return 0;
    default:
        return unsignedLimit(baseType) + 1;
    }
}

// Builds the data part of the file, one message after the other.
class MessageStream
{
public:
    // Writes the definition record: header, reserved byte, architecture, global number, field
    // count and a triple per field. It then keeps a copy of the fields for this local type, with
    // the profile's scale and offset where the profile knows the field; unknown fields keep 1 and
    // 0. A later define of the same local type replaces the copy, so data messages use whichever
    // definition came last.
    void define(quint8 local, quint16 global, const std::vector<FieldDefinition> &fields)
    {
        m_bytes.append(char(DefinitionHeader | local));
        m_bytes.append(char(0)); // reserved
        m_bytes.append(char(0)); // little-endian
        appendLittle(global, 2);
        m_bytes.append(char(fields.size()));
        for (const FieldDefinition &field : fields) {
            m_bytes.append(char(field.number));
            m_bytes.append(char(sizeOf(field.baseType)));
            m_bytes.append(char(field.baseType));
        }
        // The stored copy, not the caller's vector, is what begin() and put() read, so the
        // caller's fields may go out of scope.
        m_fields[local] = fields;
        for (FieldDefinition &field : m_fields[local]) {
            if (const FitProfile::Field *profile = FitProfile::find(global, field.number)) {
                field.scale = profile->scale;
                field.offset = profile->offset;
            }
        }
    }

    // Starts a data message of a defined local type; its values follow through put().
    void begin(quint8 local)
    {
        // A data message header is the bare local number, so define() must have run for this local
        // type first; put() and putRaw() then walk its fields from the first.
        m_bytes.append(char(local));
        m_current = &m_fields[local];
        m_next = 0;
    }

    // The raw value of the next field, as defined.
    void putRaw(quint32 raw)
    {
        // The byte width comes from the current field's base type, so values must be given one per
        // field and in definition order.
        appendLittle(raw, sizeOf((*m_current)[m_next].baseType));
        ++m_next;
    }

    // The next field's value in its profile units, scaled and offset as the profile says; a
    // value that its type cannot hold is written as the type's invalid marker.
    void put(std::optional<double> value)
    {
        // Scaling adds the offset first, then multiplies: a field with scale 5 and offset 500
        // turns 100 into (100 + 500) * 5 = 3000; a missing value goes straight to the invalid
        // marker.
        const FieldDefinition &field = (*m_current)[m_next];
        putRaw(value ? raw(field.baseType, (*value + field.offset) * field.scale)
                     : invalidMarker(field.baseType));
    }

    // Times are already whole FIT seconds and bypass the profile's scale and offset.
    void putTime(double fitSeconds) { putRaw(raw(UInt32, fitSeconds)); }
    // A length in seconds as a field of milliseconds.
    void putMilliseconds(double seconds) { putRaw(raw(UInt32, seconds * 1000.0)); }

    const QByteArray &bytes() const { return m_bytes; }
    void reserve(int size) { m_bytes.reserve(size); }

private:
    // Rounds to the nearest integer and maps anything the type cannot hold, including NaN and
    // infinities, to the type's invalid marker, so a bad value never wraps into a valid-looking
    // one.
    static quint32 raw(quint8 baseType, double scaled)
    {
        if (!std::isfinite(scaled))
            return invalidMarker(baseType);
        const double rounded = std::round(scaled);
        // The upper bounds stop one below the signed markers (127 and 0x7FFFFFFF); the mask keeps
        // the two's-complement byte of a negative SInt8, so -5 becomes 0xFB.
        if (baseType == SInt8)
            return rounded >= -128 && rounded <= 126 ? quint32(qint32(rounded)) & 0xFF
                                                     : invalidMarker(baseType);
        if (baseType == SInt32)
            return rounded >= -2147483648.0 && rounded <= 2147483646.0 ? quint32(qint32(rounded))
                                                                       : invalidMarker(baseType);
        // UInt32z starts at 1 because 0 is its invalid marker; negative values, or e.g. 255 for a
        // UInt8, also become the marker.
        const double lowest = baseType == UInt32z ? 1 : 0;
        return rounded >= lowest && rounded <= unsignedLimit(baseType) ? quint32(rounded)
                                                                       : invalidMarker(baseType);
    }

    void appendLittle(quint32 value, int size)
    {
        // Least significant byte first; bytes above size are dropped, which is why raw() checks
        // ranges before this.
        for (int i = 0; i < size; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xFF));
    }

    QByteArray m_bytes;
    // One field list per local type number, indexed by the number begin() receives.
    std::vector<FieldDefinition> m_fields[16];
    const std::vector<FieldDefinition> *m_current = nullptr;
    size_t m_next = 0;
};

// A channel the sample lacks becomes nullopt, which put() writes as the field's invalid marker.
std::optional<double> valueOf(const CSdxSample &sample, int channel)
{
    return sample.HasValue(channel) ? std::optional<double>(sample.Value(channel)) : std::nullopt;
}

std::optional<double> semicircles(const CSdxSample &sample, int channel)
{
    const auto degrees = valueOf(sample, channel);
    return degrees ? std::optional<double>(*degrees * DegreesToSemicircles) : std::nullopt;
}

// The text must be a plain unsigned decimal not above limit; empty or non-numeric text, or a
// larger number, becomes nullopt and so the invalid marker.
std::optional<double> unsignedNumber(const QString &text, quint32 limit)
{
    bool isNumber = false;
    const qulonglong number = text.toULongLong(&isNumber);
    return isNumber && number <= limit ? std::optional<double>(double(number)) : std::nullopt;
}
} // namespace

// One bit per channel number; unlike GPX, FIT also carries Distance.
quint32 FitWorkoutWriter::carriedChannels() const
{
    using namespace SdxChannel;
    return (1u << Power) | (1u << HeartRate) | (1u << Cadence) | (1u << Speed) | (1u << Elevation) |
           (1u << TimeOffset) | (1u << Distance) | (1u << Latitude) | (1u << Longitude) |
           (1u << Temperature);
}

bool FitWorkoutWriter::write(QIODevice *device, const CSdxWorkout &workout)
{
    if (!requireStart(workout))
        return false;
    // Rounds the start to whole seconds and shifts it from the Unix epoch to the FIT epoch.
    const double start =
        std::round(workout.time().toMSecsSinceEpoch() / 1000.0) - FitProfile::EpochUnixSeconds;
    // Checking start plus duration keeps the session and activity end times below the UInt32
    // invalid marker.
    if (start < 0 || start + workout.duration() > 0xFFFFFFFE)
        return fail(tr("The workout's start time is outside the range of FIT times."));
    // Offsets are rounded to whole seconds, e.g. an offset of 12.6 gives start + 13.
    const auto at = [start](double offset) {
        return start + std::round(offset);
    };
    const quint32 mask = workout.ChannelMask();
    const auto carries = [mask](int channel) {
        return (mask & (1u << channel)) != 0;
    };

    MessageStream stream;
    // Only a capacity guess of about 30 bytes per record; the stream grows past it as needed.
    stream.reserve(64 + workout.SamplesCount() * 30);

    // file_id: type, manufacturer, product, serial number, time created.
    const CSdxDevice *sdxDevice = workout.sdxDevice();
    stream.define(LocalFileId, FitProfile::FileId,
                  {{0, Enum}, {1, UInt16}, {2, UInt16}, {3, UInt32z}, {4, UInt32}});
    stream.begin(LocalFileId);
    // putRaw skips profile scaling, so the enum values go out exactly as given.
    stream.putRaw(FileTypeActivity);
    // The maker name is mapped back to its number; names manufacturerNumber() does not know, or no
    // device at all, fall back to ManufacturerDevelopment.
    stream.put(sdxDevice ? FitWorkoutMapper::manufacturerNumber(sdxDevice->make())
                               .value_or(ManufacturerDevelopment)
                         : ManufacturerDevelopment);
    // The model text becomes the product number only if it is a whole number that UInt16 can hold.
    stream.put(sdxDevice ? unsignedNumber(sdxDevice->model(), 0xFFFE) : std::nullopt);
    stream.put(sdxDevice ? unsignedNumber(sdxDevice->id(), 0xFFFFFFFE) : std::nullopt);
    stream.putTime(start);

    // Records carry the fields of the channels the workout has, and always their time.
    using namespace SdxChannel;
    // The timestamp is always the first record field; the record loop puts values in exactly this
    // order.
    std::vector<FieldDefinition> recordFields = {{FitProfile::TimestampField, UInt32}};
    // If either channel is carried, both position fields are defined, so a sample missing one of
    // them still writes that one as the invalid marker.
    const bool position = carries(Latitude) || carries(Longitude);
    if (position) {
        recordFields.push_back({0, SInt32});
        recordFields.push_back({1, SInt32});
    }
    // The order of this table fixes the order of the record fields, and recordChannels keeps the
    // same order so the record loop's puts line up with the definition.
    const std::pair<int, FieldDefinition> channelFields[] = {
        {HeartRate, {3, UInt8}},   {Cadence, {4, UInt8}},      {Distance, {5, UInt32}},
        {Power, {7, UInt16}},      {Temperature, {13, SInt8}}, {Speed, {73, UInt32}},
        {Elevation, {78, UInt32}},
    };
    std::vector<int> recordChannels;
    for (const auto &[channel, field] : channelFields) {
        if (carries(channel)) {
            recordFields.push_back(field);
            recordChannels.push_back(channel);
        }
    }
    stream.define(LocalRecord, FitProfile::Record, recordFields);
    stream.define(LocalEvent, FitProfile::Event,
                  {{FitProfile::TimestampField, UInt32}, {0, Enum}, {1, Enum}});

    // Records and timer events in time order; an event goes before the records of its second.
    const QList<CSdxEvent> &events = workout.Events();
    // Sorts indices rather than copies; the stable sort keeps events with equal offsets in their
    // original order.
    std::vector<int> eventOrder(events.size());
    std::iota(eventOrder.begin(), eventOrder.end(), 0);
    std::stable_sort(eventOrder.begin(), eventOrder.end(), [&events](int a, int b) {
        return events.at(a).offset() < events.at(b).offset();
    });
    size_t nextEvent = 0;
    // Writes every not-yet-written event at or before offset. Called before each record, so an
    // event at the same second precedes it: with events at 10 and 30 and samples at 0, 10 and 20,
    // the order is record 0, event 10, record 10, record 20, and the final call writes event 30.
    const auto writeEventsUpTo = [&](double offset) {
        for (; nextEvent < eventOrder.size() && events.at(eventOrder[nextEvent]).offset() <= offset;
             ++nextEvent) {
            const CSdxEvent &event = events.at(eventOrder[nextEvent]);
            stream.begin(LocalEvent);
            stream.putTime(at(event.offset()));
            stream.putRaw(FitProfile::EventTimer);
            // Stop becomes stop-all; any other event type is written as a start.
            stream.putRaw(event.type() == CSdxEvent::Stop ? FitProfile::EventTypeStopAll
                                                          : FitProfile::EventTypeStart);
        }
    };
    for (int i = 0; i < workout.SamplesCount(); ++i) {
        const CSdxSample &sample = workout.SampleAt(i);
        const double offset = sampleTime(workout, i);
        writeEventsUpTo(offset);
        stream.begin(LocalRecord);
        stream.putTime(at(offset));
        if (position) {
            stream.put(semicircles(sample, Latitude));
            stream.put(semicircles(sample, Longitude));
        }
        for (int channel : recordChannels)
            stream.put(valueOf(sample, channel));
    }
    // Writes the events after the last sample, or all of them when there are no samples.
    writeEventsUpTo(std::numeric_limits<double>::infinity());

    // Laps, then the session and the activity that close the file.
    const std::vector<FieldDefinition> summaryFields = {
        {MessageIndexField, UInt16},
        {FitProfile::TimestampField, UInt32},
        {0, Enum},
        {1, Enum},
        {2, UInt32},
        {7, UInt32},
        {8, UInt32},
        {9, UInt32},
    };
    stream.define(LocalLap, FitProfile::Lap, summaryFields);
    const QList<CSdxSegment> &segments = workout.Segments();
    // Each segment becomes a lap numbered by its position, stamped at the segment's end.
    for (int i = 0; i < segments.size(); ++i) {
        const CSdxSegment &segment = segments.at(i);
        stream.begin(LocalLap);
        stream.putRaw(quint32(i));
        stream.putTime(at(segment.start() + segment.duration()));
        stream.putRaw(EventLap);
        stream.putRaw(FitProfile::EventTypeStop);
        stream.putTime(at(segment.start()));
        // The duration in milliseconds fills both fields 7 and 8.
        stream.putMilliseconds(segment.duration());
        stream.putMilliseconds(segment.duration());
        // The segment's value goes through the profile's scale and offset for lap field 9.
        stream.put(segment.value());
    }

    // The session adds four fields to the lap fields; 5 and 6 take the sport numbers, 25 and 26
    // the first lap index and the lap count.
    std::vector<FieldDefinition> sessionFields = summaryFields;
    sessionFields.insert(sessionFields.end(), {{5, Enum}, {6, Enum}, {25, UInt16}, {26, UInt16}});
    stream.define(LocalSession, FitProfile::Session, sessionFields);
    // Names sportNumbers() does not know give the generic pair (0, 0).
    const auto [sport, subSport] = FitWorkoutMapper::sportNumbers(workout.sportType());
    stream.begin(LocalSession);
    // Message index 0: a single session.
    stream.putRaw(0);
    stream.putTime(at(workout.duration()));
    stream.putRaw(EventSession);
    stream.putRaw(FitProfile::EventTypeStop);
    stream.putTime(start);
    stream.putMilliseconds(workout.duration());
    stream.putMilliseconds(workout.duration());
    // The distance goes through the profile's scale and offset for session field 9.
    stream.put(workout.distance());
    stream.putRaw(quint32(sport));
    stream.putRaw(quint32(subSport));
    stream.putRaw(0);
    // The lap count; with first lap index 0, it covers every lap written above.
    stream.putRaw(quint32(segments.size()));

    // activity: timestamp, total timer time, sessions, type manual, event, type, local time.
    stream.define(LocalActivity, FitProfile::Activity,
                  {{FitProfile::TimestampField, UInt32},
                   {0, UInt32},
                   {1, UInt16},
                   {2, Enum},
                   {3, Enum},
                   {4, Enum},
                   {5, UInt32}});
    stream.begin(LocalActivity);
    stream.putTime(at(workout.duration()));
    stream.putMilliseconds(workout.duration());
    // One session, and activity type 0.
    stream.putRaw(1);
    stream.putRaw(0);
    stream.putRaw(EventActivity);
    stream.putRaw(FitProfile::EventTypeStop);
    // The local timestamp is the UTC time plus the start's UTC offset, e.g. UTC+2 adds 7200
    // seconds.
    stream.putTime(at(workout.duration()) + workout.time().offsetFromUtc());

    const QByteArray &data = stream.bytes();
    // The header size and protocol version fill the first two bytes; the remaining bytes start at
    // zero and are set below.
    uchar header[FitFileHeader::LongSize] = {FitFileHeader::LongSize, ProtocolVersion};
    qToLittleEndian<quint16>(ProfileVersion, header + 2);
    // The data size counts only the messages, not the header or the trailing CRC.
    qToLittleEndian<quint32>(quint32(data.size()), header + 4);
    std::copy_n(".FIT", 4, header + 8);
    // The header CRC covers its first 12 bytes and is stored in bytes 12 and 13.
    qToLittleEndian<quint16>(FitCrc::compute(header, 12), header + 12);
    // The file CRC runs over the whole header, including its own CRC, then over all the data.
    quint16 crc = FitCrc::compute(header, sizeof header);
    crc = FitCrc::update(crc, reinterpret_cast<const uchar *>(data.constData()), data.size());
    uchar trailer[FitFileHeader::CrcSize];
    qToLittleEndian<quint16>(crc, trailer);

    // Each of the three writes must be complete; a short or failed write reports the device's
    // error string.
    if (device->write(reinterpret_cast<const char *>(header), sizeof header) != sizeof header ||
        device->write(data) != data.size() ||
        device->write(reinterpret_cast<const char *>(trailer), sizeof trailer) != sizeof trailer)
        return fail(device->errorString());
    return true;
}
