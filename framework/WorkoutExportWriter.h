// A writer of one workout in an exchange format that other training tools read, and the list of
// those formats.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CSdxSample;
class CSdxWorkout;
class QIODevice;

class WorkoutExportWriter
{
    Q_DECLARE_TR_FUNCTIONS(WorkoutExportWriter)

public:
    virtual ~WorkoutExportWriter() = default;

    // The format's lower-case name, which is also its file suffix ("fit", "tcx", "gpx", "csv").
    virtual QString format() const = 0;
    // Bit mask of the channel ids the format has a place for.
    virtual quint32 carriedChannels() const = 0;
    // Writes the workout to an open device. False, with errorString() set, when the workout
    // cannot be written in the format or the device fails.
    virtual bool write(QIODevice *device, const CSdxWorkout &workout) = 0;
    QString errorString() const { return m_error; }

    // The channels the workout carries that the format cannot, in ascending id order.
    QList<int> lostChannels(const CSdxWorkout &workout) const;

    // The format names, in the order the program lists them.
    static QStringList formats();
    // The writer of a format name, or null for a name not in formats().
    static std::unique_ptr<WorkoutExportWriter> create(const QString &format);

    // A channel's name and unit as the exports and their messages spell them ("power", "W").
    static QString channelName(int channel);
    static QString channelUnit(int channel);

    // Seconds from the workout's start to sample index: its time offset channel, else the
    // index times the device's sample interval (1 s when the device names none).
    static double sampleTime(const CSdxWorkout &workout, int index);
    // The moment offset seconds after start, in UTC, with milliseconds only when there are any:
    // "2024-05-01T06:30:00Z", "2024-05-01T06:30:00.500Z".
    static QString utcText(const QDateTime &start, double offset);
    // The shortest decimal text that reads back as the same float, in ASCII whatever the locale.
    static QByteArray number(float value);
    static QByteArray number(double value);
    static QString numberText(float value) { return QString::fromLatin1(number(value)); }
    static QString numberText(double value) { return QString::fromLatin1(number(value)); }
    // The ranges of the XML formats' whole-number types for heart rate, cadence and power.
    static constexpr double MaxHeartRate = 255;
    static constexpr double MaxCadence = 254;
    static constexpr double MaxWatts = 65535;
    // A channel's value rounded to a whole number, or nullopt when the sample lacks it or the
    // rounded value lies outside 0..maximum (the XML formats keep these as small whole numbers).
    static std::optional<int> wholeNumber(const CSdxSample &sample, int channel, double maximum);

protected:
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }
    // Checks that the workout has a start time, as formats with absolute times need.
    bool requireStart(const CSdxWorkout &workout);

private:
    QString m_error;
};
