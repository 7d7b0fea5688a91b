// The base types of FIT fields: their sizes, their invalid markers and how a value is read.
#include "FitBaseType.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Only the low five bits name the type; higher bits are ignored, so 0x84 reads as 4, UInt16.
constexpr quint8 NumberMask = 0x1F;
// Indexed by base type number, so the order must match the enum: index 4 (UInt16) is 2 bytes,
// index 7 (String) is 1 byte per character.
constexpr int Sizes[FitBaseType::NumberCount] = {1, 1, 1, 2, 2, 4, 4, 1, 4, 8, 1, 2, 4, 1, 8, 8, 8};

template <typename T> T load(const uchar *bytes, bool bigEndian)
{
    return bigEndian ? qFromBigEndian<T>(bytes) : qFromLittleEndian<T>(bytes);
}

// The value, or nullopt when it equals the invalid marker.
template <typename T>
std::optional<double> unlessMarker(const uchar *bytes, bool bigEndian, T marker)
{
    const T value = load<T>(bytes, bigEndian);
    // The comparison happens in the field's own type before widening to double, so the SInt8
    // marker is 127, not 0x7F as an unsigned byte.
    if (value == marker)
        return std::nullopt;
    return double(value);
}

std::optional<double> finiteValue(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

int FitBaseType::numberOf(quint8 baseTypeByte)
{
    const int number = baseTypeByte & NumberMask;
    // Numbers 17 to 31 fit the mask but name no type; 0x1F gives 31 and so -1.
    return number < NumberCount ? number : -1;
}

int FitBaseType::size(int number)
{
    return number >= 0 && number < NumberCount ? Sizes[number] : 0;
}

std::optional<double> FitBaseType::read(int number, const uchar *bytes, bool bigEndian)
{
    switch (number) {
    case Enum:
    case UInt8:
    case Byte:
        // These three share the 0xFF marker, so a stored 255 reads as absent.
        return unlessMarker<quint8>(bytes, bigEndian, 0xFF);
    case SInt8:
        // Signed types use their largest positive value as the marker.
        return unlessMarker<qint8>(bytes, bigEndian, 0x7F);
    case UInt8z:
        // The z variants use zero as the marker instead of all ones.
        return unlessMarker<quint8>(bytes, bigEndian, 0);
    case SInt16:
        return unlessMarker<qint16>(bytes, bigEndian, 0x7FFF);
    case UInt16:
        return unlessMarker<quint16>(bytes, bigEndian, 0xFFFF);
    case UInt16z:
        return unlessMarker<quint16>(bytes, bigEndian, 0);
    case SInt32:
        return unlessMarker<qint32>(bytes, bigEndian, std::numeric_limits<qint32>::max());
    case UInt32:
        return unlessMarker<quint32>(bytes, bigEndian, std::numeric_limits<quint32>::max());
    case UInt32z:
        return unlessMarker<quint32>(bytes, bigEndian, 0);
    case SInt64:
        return unlessMarker<qint64>(bytes, bigEndian, std::numeric_limits<qint64>::max());
    case UInt64:
        // Values above 2^53 lose precision when converted to double.
        return unlessMarker<quint64>(bytes, bigEndian, std::numeric_limits<quint64>::max());
    case UInt64z:
        return unlessMarker<quint64>(bytes, bigEndian, 0);
    case Float32: {
        // The marker is the all-ones pattern, a NaN, which the finiteness test rejects.
        const quint32 bits = load<quint32>(bytes, bigEndian);
        float value;
        // memcpy reinterprets the loaded bits as a float without breaking aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return finiteValue(double(value));
    }
    case Float64: {
        const quint64 bits = load<quint64>(bytes, bigEndian);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return finiteValue(value);
    }
    default:
        // String and unknown numbers yield nullopt; string fields go through readString instead.
        return std::nullopt;
    }
}

QString FitBaseType::readString(const uchar *bytes, int size)
{
    // Stops at the first NUL, or uses the whole field when there is none: "ab\0cd" with size 5
    // gives length 2, "ab".
    const void *end = std::memchr(bytes, 0, size_t(size));
    const int length = end ? int(static_cast<const uchar *>(end) - bytes) : size;
    return QString::fromUtf8(reinterpret_cast<const char *>(bytes), length);
}
