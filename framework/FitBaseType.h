// The base types of FIT fields: their sizes, their invalid markers and how a value is read.
#pragma once

#include <QString>

#include <optional>

class FitBaseType
{
public:
    // Base type numbers: the low five bits of a field definition's base type byte.
    enum Number : int {
        Enum = 0,
        SInt8 = 1,
        UInt8 = 2,
        SInt16 = 3,
        UInt16 = 4,
        SInt32 = 5,
        UInt32 = 6,
        String = 7,
        Float32 = 8,
        Float64 = 9,
        UInt8z = 10,
        UInt16z = 11,
        UInt32z = 12,
        Byte = 13,
        SInt64 = 14,
        UInt64 = 15,
        UInt64z = 16,
    };
    static constexpr int NumberCount = 17;

    // The base type number that a base type byte names, or -1 when the number is unknown.
    static int numberOf(quint8 baseTypeByte);
    // Bytes of one value of the type; 0 for an unknown number.
    static int size(int number);
    // One value at bytes (size(number) of them must be readable); nullopt when it holds the
    // type's invalid marker, for strings, and for floating-point values that are not finite.
    static std::optional<double> read(int number, const uchar *bytes, bool bigEndian);
    // A string field of size bytes: the UTF-8 text up to the first NUL or the field's end.
    static QString readString(const uchar *bytes, int size);
};
