// The 6-byte header that starts every HubMeter download stream: "WVU", format code and version.
#pragma once

#include <QByteArray>

#include <optional>

namespace hubmeter {

struct StreamHeader
{
    static constexpr int Size = 6;

    quint8 formatCode = 0;
    quint8 majorVersion = 0;
    quint8 minorVersion = 0;

    // The header at the start of bytes, or nothing when they are too short or lack "WVU".
    static std::optional<StreamHeader> fromBytes(const QByteArray &bytes)
    {
        if (bytes.size() < Size || !bytes.startsWith("WVU"))
            return std::nullopt;
        return StreamHeader{quint8(bytes[3]), quint8(bytes[4]), quint8(bytes[5])};
    }
};

} // namespace hubmeter
