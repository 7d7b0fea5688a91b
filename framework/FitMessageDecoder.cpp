// Decodes the messages of chained FIT files in memory.
#include "FitMessageDecoder.h"

#include "FitBaseType.h"
#include "FitByteReader.h"
#include "FitCrc.h"
#include "FitFileHeader.h"
#include "FitLog.h"

#include <QtEndian>

#include <limits>

namespace {
// A compressed-timestamp header has bit 7 set, the local type in bits 5 and 6 and a time offset in
// bits 0 to 4: 0xA3 gives local type 1 and offset 3.
constexpr quint8 CompressedHeaderBit = 0x80;
constexpr quint8 DefinitionBit = 0x40;
constexpr quint8 DeveloperDataBit = 0x20;
constexpr quint8 NormalLocalTypeMask = 0x0F;
constexpr int CompressedLocalTypeShift = 5;
constexpr quint8 CompressedLocalTypeMask = 0x03;
constexpr quint8 TimeOffsetMask = 0x1F;
// The offset has five bits, so it wraps every 32 seconds.
constexpr quint32 TimeOffsetRollover = 0x20;

// Reserved byte, architecture, global message number and field count.
constexpr int DefinitionFixedSize = 5;
constexpr int FieldDefinitionSize = 3;
constexpr quint8 LittleEndian = 0;
constexpr quint8 BigEndian = 1;

// A compressed speed and distance field: 12 bits of speed, then 12 bits of distance.
constexpr int CompressedSpeedDistanceSize = 3;
constexpr quint32 TwelveBits = 0xFFF;
constexpr double CompressedDistanceScale = 16;

// Strings and base types of no known size are never numbers.
bool isNumeric(int baseType)
{
    return baseType != FitBaseType::String && FitBaseType::size(baseType) > 0;
}
} // namespace

bool FitMessageDecoder::decode(const uchar *bytes, qsizetype size, FitActivity &activity,
                               QString *error)
{
    // Set first, because warn appends to this activity.
    m_activity = &activity;
    qsizetype position = 0;
    // The first header is read even from empty input, so that such input is refused.
    for (m_file = 0; m_file == 0 || position < size; ++m_file) {
        FitFileHeader header;
        QString reason;
        if (!header.read(bytes + position, size - position, &reason)) {
            if (m_file == 0) {
                if (error)
                    *error = reason;
                return false;
            }
            // Once at least one file has been read, bytes that hold no header only produce a
            // warning and end the chain.
            warn(tr("%1 bytes after file %2 are not a FIT file (%3)")
                     .arg(size - position)
                     .arg(m_file)
                     .arg(reason));
            break;
        }
        // A file counts once its header is read, even when its data turn out to be cut short.
        ++activity.files;
        if (!header.crcMatches())
            warn(tr("the header checksum of file %1 is wrong").arg(m_file + 1));

        const qsizetype dataStart = position + header.size();
        const qsizetype available = size - dataStart;
        // A truncated file still has the bytes it holds decoded, and the chain ends there, because
        // no later file can be located.
        if (qsizetype(header.dataSize()) > available) {
            warn(tr("file %1 is cut short: %2 of %3 data bytes")
                     .arg(m_file + 1)
                     .arg(available)
                     .arg(header.dataSize()));
            decodeFile(bytes + dataStart, available);
            break;
        }
        decodeFile(bytes + dataStart, qsizetype(header.dataSize()));

        const qsizetype dataEnd = dataStart + qsizetype(header.dataSize());
        // The two checksum bytes must follow the data; without them the position of a next file is
        // unknown.
        if (size - dataEnd < FitFileHeader::CrcSize) {
            warn(tr("file %1 has no checksum").arg(m_file + 1));
            break;
        }
        const quint16 stored = qFromLittleEndian<quint16>(bytes + dataEnd);
        // The file checksum covers header and data: a 14-byte header with 100 data bytes is
        // checked over 114 bytes, the stored value sits in the next two, and the next file starts
        // 116 bytes after position.
        if (stored != FitCrc::compute(bytes + position, dataEnd - position))
            warn(tr("the checksum of file %1 is wrong").arg(m_file + 1));
        position = dataEnd + FitFileHeader::CrcSize;
    }
    return true;
}

// Decodes the records of one file's data; a failing record stops this file only, keeping the
// messages already kept.
void FitMessageDecoder::decodeFile(const uchar *data, qsizetype size)
{
    // Definitions, timestamps and accumulated values hold within one file only.
    m_definitions = {};
    // Reset so that a compressed timestamp in this file never builds on a time from the file
    // before.
    m_hasTimestamp = false;
    m_lastTimestamp = 0;
    m_distanceAccumulator = 0;
    m_lastDistance = 0;
    m_describedFields.clear();

    FitByteReader reader(data, size);
    // Each record starts with a one-byte header that chooses a compressed-timestamp data message,
    // a definition or a normal data message.
    while (!reader.atEnd()) {
        const quint8 header = reader.u8();
        bool readOn;
        // Bit 7 is tested first because in a compressed header bit 6 belongs to the local type and
        // does not mark a definition.
        if (header & CompressedHeaderBit) {
            readOn =
                readData(reader, (header >> CompressedLocalTypeShift) & CompressedLocalTypeMask,
                         header & TimeOffsetMask);
        } else if (header & DefinitionBit) {
            readOn = readDefinition(reader, header);
        } else {
            // -1 tells readData that the message has no compressed time offset.
            readOn = readData(reader, header & NormalLocalTypeMask, -1);
        }
        if (!readOn)
            return;
    }
}

bool FitMessageDecoder::readDefinition(FitByteReader &reader, quint8 header)
{
    // The five fixed bytes are checked before any of them is read.
    if (!reader.has(DefinitionFixedSize)) {
        warn(tr("a definition message in file %1 is cut short").arg(m_file + 1));
        return false;
    }
    reader.u8(); // reserved
    const quint8 architecture = reader.u8();
    // An unknown byte order makes every later size unreadable, so the file ends here.
    if (architecture != LittleEndian && architecture != BigEndian) {
        warn(tr("a definition message in file %1 names architecture %2")
                 .arg(m_file + 1)
                 .arg(architecture));
        return false;
    }
    Definition definition;
    definition.bigEndian = architecture == BigEndian;
    definition.global = reader.u16(definition.bigEndian);
    // A definition that is not kept is still stored, because its size is needed to skip its data
    // messages.
    definition.kept = FitProfile::isKept(definition.global);
    const int fieldCount = reader.u8();
    // All field definitions, up to 255 times 3 bytes, are checked at once so the loop reads them
    // without further checks.
    if (!reader.has(qsizetype(fieldCount) * FieldDefinitionSize)) {
        warn(tr("a definition message in file %1 is cut short").arg(m_file + 1));
        return false;
    }

    for (int i = 0; i < fieldCount; ++i) {
        const quint8 number = reader.u8();
        const int size = reader.u8();
        const int baseType = FitBaseType::numberOf(reader.u8());
        // Offsets follow the definition order and count skipped fields too: sizes 4, 2 and 1 give
        // offsets 0, 4 and 6 and a size of 7.
        const int offset = definition.size;
        definition.size += size;
        const int typeSize = FitBaseType::size(baseType);
        // A field whose size does not fit its type is read as bytes, which nothing here uses.
        if (typeSize == 0 || size < typeSize || size % typeSize != 0)
            continue;
        // The timestamp is taken from every message, kept or not, since later compressed
        // timestamps count from it.
        if (number == FitProfile::TimestampField) {
            if (isNumeric(baseType)) {
                definition.timestampOffset = offset;
                definition.timestampType = baseType;
            }
            continue;
        }
        if (!definition.kept)
            continue;
        const FitProfile::Field *field = FitProfile::find(definition.global, number);
        if (!field)
            continue;
        // A name must be a string, a compressed speed and distance field must be three single
        // bytes, and any other field must be numeric.
        const bool fits = field->kind == FitProfile::Kind::FieldName
                              ? baseType == FitBaseType::String
                          : field->kind == FitProfile::Kind::CompressedSpeedDistance
                              ? size == CompressedSpeedDistanceSize && typeSize == 1
                              : isNumeric(baseType);
        if (fits)
            definition.fields.push_back({offset, size, baseType, field});
    }

    // Developer field definitions follow the regular ones only when the header's bit 5 is set.
    if ((header & DeveloperDataBit) && !readDeveloperFields(reader, definition))
        return false;
    definition.defined = true;
    // A later definition of the same local type replaces this one for the data messages after it.
    m_definitions[header & NormalLocalTypeMask] = std::move(definition);
    return true;
}

bool FitMessageDecoder::readDeveloperFields(FitByteReader &reader, Definition &definition)
{
    // The count is peeked, not consumed, so that the count byte and all its three-byte entries can
    // be checked before reading any of them.
    if (!reader.has(1) || !reader.has(1 + qsizetype(reader.peek()) * FieldDefinitionSize)) {
        warn(tr("a definition message in file %1 is cut short").arg(m_file + 1));
        return false;
    }
    const int count = reader.u8();
    for (int i = 0; i < count; ++i) {
        const quint8 number = reader.u8();
        const int size = reader.u8();
        const quint8 index = reader.u8();
        // Developer values are skipped; their sizes keep the message layout right.
        definition.size += size;
        // The key uses the same index * 256 + number form as keep; only descriptions read earlier
        // in this file are found, since decodeFile clears the set.
        if (!m_describedFields.contains(index * 256 + number))
            qCDebug(lcFit) << "developer field" << number << "of developer" << index
                           << "has no description";
    }
    return true;
}

std::optional<double> FitMessageDecoder::messageTimestamp(const Definition &definition,
                                                          const uchar *at, int compressedOffset)
{
    // An offset of -1 means the definition has no usable timestamp field.
    if (definition.timestampOffset >= 0) {
        const std::optional<double> value = FitBaseType::read(
            definition.timestampType, at + definition.timestampOffset, definition.bigEndian);
        // A definition may give the timestamp any base type: only a value that a 32-bit
        // timestamp can hold counts (NaN fails both comparisons).
        if (value && *value >= 0 && *value <= double(std::numeric_limits<quint32>::max())) {
            // The range check before this makes the conversion to quint32 defined.
            m_lastTimestamp = quint32(*value);
            m_hasTimestamp = true;
            return value;
        }
    }
    // A timestamp field takes precedence over the header's compressed offset.
    if (compressedOffset >= 0)
        return compressedTimestamp(compressedOffset);
    return std::nullopt;
}

bool FitMessageDecoder::readData(FitByteReader &reader, int localType, int compressedOffset)
{
    // The masks used by the callers keep localType within the 16 definitions.
    const Definition &definition = m_definitions[localType];
    if (!definition.defined) {
        warn(tr("file %1 uses local message type %2 before defining it")
                 .arg(m_file + 1)
                 .arg(localType));
        return false;
    }
    if (!reader.has(definition.size)) {
        warn(tr("a data message in file %1 is cut short").arg(m_file + 1));
        return false;
    }
    // The whole message is consumed even when nothing of it is kept, so the next header is read at
    // the right place.
    const uchar *at = reader.take(definition.size);

    // Runs before the kept check so that every message's time updates the base of compressed
    // timestamps.
    const std::optional<double> timestamp = messageTimestamp(definition, at, compressedOffset);
    if (!definition.kept)
        return true;

    FitMessage message(definition.global, m_file);
    // Cleared so that a field description without a name field does not take the name of the one
    // before.
    m_fieldName.clear();
    if (timestamp)
        message.set(FitField::Timestamp, *timestamp);
    for (const FieldPlan &plan : definition.fields)
        readField(plan, at + plan.offset, definition.bigEndian, message);
    keep(std::move(message));
    return true;
}

void FitMessageDecoder::readField(const FieldPlan &plan, const uchar *at, bool bigEndian,
                                  FitMessage &message)
{
    const FitProfile::Field &field = *plan.field;
    switch (field.kind) {
    case FitProfile::Kind::Value:
        // An array gives its first element to a field that the profile reads as one value.
        if (const std::optional<double> raw = FitBaseType::read(plan.baseType, at, bigEndian))
            message.set(field.slot, *raw / field.scale - field.offset);
        break;
    case FitProfile::Kind::CompressedSpeedDistance: {
        // Three 0xFF bytes mean the field holds no value, so neither speed nor distance is set.
        if (at[0] == 0xFF && at[1] == 0xFF && at[2] == 0xFF)
            break;
        // The three bytes are assembled low byte first whatever the definition's architecture.
        const quint32 bits = quint32(at[0]) | quint32(at[1]) << 8 | quint32(at[2]) << 16;
        message.set(FitField::Speed, double(bits & TwelveBits) / field.scale);
        const quint32 distance = (bits >> 12) & TwelveBits;
        // The 12-bit distance wraps at 4096, so the masked difference still counts forward: from
        // 4090 to 5 it adds 11.
        m_distanceAccumulator += (distance - m_lastDistance) & TwelveBits;
        m_lastDistance = distance;
        // The accumulator counts 1/16 m, so dividing by 16 gives metres.
        message.set(FitField::Distance, m_distanceAccumulator / CompressedDistanceScale);
        break;
    }
    case FitProfile::Kind::FieldName:
        // Kept aside because it is not a number and has no slot; keep reads it when the field
        // description is complete.
        m_fieldName = FitBaseType::readString(at, plan.size);
        break;
    }
}

std::optional<double> FitMessageDecoder::compressedTimestamp(int offset)
{
    // Without a full timestamp before it, a five-bit offset means nothing.
    if (!m_hasTimestamp)
        return std::nullopt;
    // The new offset replaces the low five bits of the last time and moves on one period when it
    // is lower: last 1000 (low bits 8) with offset 3 gives 992 + 3 + 32 = 1027, with offset 12
    // gives 1004.
    quint32 timestamp = (m_lastTimestamp & ~quint32(TimeOffsetMask)) + quint32(offset);
    if (quint32(offset) < (m_lastTimestamp & TimeOffsetMask))
        timestamp += TimeOffsetRollover;
    // Each compressed time becomes the base for the next one.
    m_lastTimestamp = timestamp;
    return double(timestamp);
}

void FitMessageDecoder::keep(FitMessage &&message)
{
    // Data messages go to the activity's list for their kind; field descriptions are turned into
    // FitFieldDescription records instead.
    switch (message.global()) {
    case FitProfile::FileId:
        m_activity->fileIds.push_back(std::move(message));
        break;
    case FitProfile::Session:
        m_activity->sessions.push_back(std::move(message));
        break;
    case FitProfile::Lap:
        m_activity->laps.push_back(std::move(message));
        break;
    case FitProfile::Record:
        m_activity->records.push_back(std::move(message));
        break;
    case FitProfile::Event:
        m_activity->events.push_back(std::move(message));
        break;
    case FitProfile::FieldDescription: {
        FitFieldDescription description;
        // Each number outside 0 to 255, fractional or missing becomes -1.
        description.developerDataIndex =
            int(message.whole(FitField::DeveloperDataIndex, 0, 0xFF).value_or(-1));
        description.fieldNumber =
            int(message.whole(FitField::FieldDefinitionNumber, 0, 0xFF).value_or(-1));
        description.baseType = int(message.whole(FitField::BaseTypeId, 0, 0xFF).value_or(-1));
        description.name = m_fieldName;
        // Recorded so that readDeveloperFields can tell which later developer fields were
        // described.
        m_describedFields.insert(description.developerDataIndex * 256 + description.fieldNumber);
        qCDebug(lcFit) << "developer field" << description.name << "number"
                       << description.fieldNumber << "of developer"
                       << description.developerDataIndex;
        m_activity->fieldDescriptions.push_back(std::move(description));
        break;
    }
    default:
        break;
    }
}

void FitMessageDecoder::warn(const QString &text)
{
    // Warnings keep the order in which they arose.
    m_activity->warnings.append(text);
}
