// Reads the answers to the wake and settings commands (firmware, slope, offset, wheel size and
// the rider's initials) into the device record of a PowerControl V.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class CSdxDevice;

namespace crankfive {

class SettingsDecoder
{
public:
    // A framed answer starts with STX; its value is sent as decimal digits. A plain answer
    // carries the value as two bytes.
    static bool isFramed(const QByteArray &packet);

    // The value of a wake, slope, offset or wheel answer; none when the answer is too short
    // for its form (a framed value needs all four digits).
    static std::optional<int> value(const QByteArray &packet);
    // The initials of an initials answer: up to 8 characters of a plain answer (up to the first
    // zero byte); one character for each complete pair of digits of a framed one.
    static QString initials(const QByteArray &packet);

    // A fresh record of the unit: make and model, no extensions.
    static CSdxDevice *newDevice();
    // Adds the extension a settings packet of the type carries; false when it carries none.
    // A wake answer also gives the firmware number.
    static bool addExtension(CSdxDevice &device, quint32 type, const QByteArray &packet,
                             std::optional<int> *firmware);
};

} // namespace crankfive
