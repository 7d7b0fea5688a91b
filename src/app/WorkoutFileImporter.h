// Imports one workout file from disk through the device plug-ins that claim its suffix.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class CLogbridgeWorkout;
class DeviceRegistry;

class WorkoutFileImporter
{
    Q_DECLARE_TR_FUNCTIONS(WorkoutFileImporter)

public:
    struct Result
    {
        bool imported = false;
        // Display name of the device that imported the file; empty when none did.
        QString deviceName;
        // The workouts as the plug-in returned them; the caller owns them.
        QList<CLogbridgeWorkout *> workouts;
        // A short reason why the file was not imported.
        QString error;
    };

    // What one file may grow into before it is refused as too large.
    struct Limits
    {
        // Samples that the workouts of one file may hold together.
        qint64 maxSamples;
        // Bytes that a ".gz" file may decompress into.
        qint64 inflateLimit;

        // The inflation limit that a sample budget can need: every sample at the size of a
        // written SDX sample, and room for all that is not samples.
        static Limits forSamples(qint64 maxSamples);
        // From the program's settings ("import/maxSamples").
        static Limits fromSettings();
    };

    // Decompressed bytes a sample may take in an imported file, and the bytes of headers,
    // summaries and the like that a file may hold besides.
    static constexpr qint64 InflatedBytesPerSample = 64;
    static constexpr qint64 InflatedBytesBesidesSamples = qint64(16) << 20;

    explicit WorkoutFileImporter(const DeviceRegistry &registry,
                                 Limits limits = Limits::fromSettings());

    // Imports the file: a ".gz" ending (any case) is inflated first; then the devices that claim
    // the lower-cased suffix are tried in registration order and the first that accepts wins.
    // With onlyDevice (a display name) only that device is tried. Anything but a regular file
    // (or a link to one) is refused before it is opened.
    Result importFile(const QString &path, const QString &onlyDevice = QString()) const;

    // True when some device claims the suffix the file would be imported under.
    bool isClaimed(const QString &path) const;

    // The file name a file is imported under: its name without a ".gz" ending (any case).
    static QString innerFileName(const QString &path);
    static bool isGzipName(const QString &path);
    // The lower-cased suffix that picks the importing devices.
    static QString importSuffix(const QString &path);

    // Inflates the gzip file source (one or more members) into the new file target, writing at
    // most limit bytes. False with a short reason in error on corrupt, truncated or oversized
    // data and on I/O failures; overLimit, when given, tells whether the limit was the reason.
    static bool inflateGzip(const QString &source, const QString &target, qint64 limit,
                            QString *error, bool *overLimit = nullptr);

private:
    enum class Attempt { Accepted, Refused, TooLarge };
    Attempt tryDevice(const QString &name, const QString &path, Result &result) const;
    enum class Overflow { Inflated, Samples };
    QString tooLarge(const QString &path, Overflow overflow) const;

    const DeviceRegistry &m_registry;
    Limits m_limits;
};
