/*
 * Builds a workout's key from three parts joined by '|'. The first is the device's percent-encoded
 * id, make and model, empty without a device. The second is the start as ISO UTC text with
 * milliseconds, or "-" when the start is invalid. The third is a hex SHA-256 digest of the
 * samples. Each part comes from its own helper, and of() only concatenates them.
 */
#include "WorkoutKey.h"

#include "CSdxWorkout.h"

#include <QCryptographicHash>
#include <QUrl>
#include <QtEndian>

#include <cstring>

namespace {

QByteArray deviceText(const CSdxWorkout &workout)
{
    const CSdxDevice *device = workout.sdxDevice();
    // With no device the key simply begins with '|'.
    if (!device)
        return QByteArray();
    return QUrl::toPercentEncoding(device->id()) + ',' + QUrl::toPercentEncoding(device->make()) +
           ',' + QUrl::toPercentEncoding(device->model());
}

QByteArray startText(const CSdxWorkout &workout)
{
    const QDateTime start = workout.time();
    if (!start.isValid())
        return QByteArrayLiteral("-");
    return start.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

void addWord(QCryptographicHash &hash, quint32 word)
{
    // Converting to little-endian fixes the byte order fed to the hash, whatever the host's order.
    const quint32 little = qToLittleEndian(word);
    hash.addData(reinterpret_cast<const char *>(&little), sizeof little);
}

// Each sample adds its channel mask and then its values by rising channel id, as the bits of
// 32-bit floats in little-endian order, so the digest is the same on every machine.
QByteArray sampleDigest(const CSdxWorkout &workout)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The sample count comes first, so the digest also changes when samples are added or removed.
    addWord(hash, quint32(workout.SamplesCount()));
    for (const CSdxSample &sample : workout.Samples()) {
        const quint32 mask = sample.ChannelMask();
        addWord(hash, mask);
        for (int channel = 0; channel < SdxChannel::Count; ++channel) {
            if (!(mask & (1u << channel)))
                continue;
            const float value = sample.Value(channel);
            quint32 bits;
            // Copying the float's bits avoids aliasing rules. Since bits are compared and not
            // values, 0.0 and -0.0 give different words.
            std::memcpy(&bits, &value, sizeof bits);
            addWord(hash, bits);
        }
    }
    return hash.result().toHex();
}

} // namespace

QString WorkoutKey::of(const CSdxWorkout &workout)
{
    return QString::fromLatin1(deviceText(workout) + '|' + startText(workout) + '|' +
                               sampleDigest(workout));
}
