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

    // Decompressed ".gz" files larger than this are refused.
    static constexpr qint64 DefaultInflateLimit = qint64(1) << 30;

    explicit WorkoutFileImporter(const DeviceRegistry &registry,
                                 qint64 inflateLimit = DefaultInflateLimit);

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
    // data and on I/O failures.
    static bool inflateGzip(const QString &source, const QString &target, qint64 limit,
                            QString *error);

private:
    bool tryDevice(const QString &name, const QString &path, Result &result) const;

    const DeviceRegistry &m_registry;
    qint64 m_inflateLimit;
};
