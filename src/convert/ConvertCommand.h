// The converter's command: reads its options, loads the device plug-ins and converts each file.
#pragma once

#include "DeviceRegistry.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <functional>

class CLogbridgeWorkout;
class QDir;
class QIODevice;

class ConvertCommand
{
    Q_DECLARE_TR_FUNCTIONS(ConvertCommand)

public:
    enum ExitStatus {
        Converted = 0,
        FileFailed = 1,
        UsageError = 2,
        // --check-devices found something that stands in the way.
        DevicesNeedAttention = 1,
    };

    // Runs the command line (program name first) and returns the exit status.
    int run(const QStringList &arguments);

private:
    struct Options
    {
        bool listDevices = false;
        bool checkDevices = false;
        QString pluginFolder;
        QString device;
        QString format;
        QString output;
        QStringList files;
    };

    // Fills options from the command line; false after reporting a usage error or printing help.
    bool parse(const QStringList &arguments, Options &options, int &status);
    void loadPlugins(const QString &folder);
    void listDevices() const;
    // Prints the device check, a finding a line; the exit status says whether one needs a fix.
    int checkDevices() const;
    int writeJson(const Options &options);
    // Writes the workouts of one imported FILE into the output folder; false when some could
    // not be written (each reported).
    using FileWriter = std::function<bool(const QString &file, const QDir &folder,
                                          const QList<CLogbridgeWorkout *> &workouts)>;
    // Makes the output folder, imports each FILE and hands its workouts to write.
    int writeIntoFolder(const Options &options, const FileWriter &write);
    int writeSdx(const Options &options);
    // Writes each workout as a new FIT, TCX, GPX or CSV file into the output folder.
    int writeExport(const Options &options);

    void reportFileError(const QString &file, const QString &reason) const;

    DeviceRegistry m_registry;
};
