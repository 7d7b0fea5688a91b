// The converter's command: reads its options, loads the device plug-ins and converts each file.
#pragma once

#include "DeviceRegistry.h"

#include <QCoreApplication>
#include <QStringList>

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
    int writeSdx(const Options &options);

    void reportFileError(const QString &file, const QString &reason) const;

    DeviceRegistry m_registry;
};
