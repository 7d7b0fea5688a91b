// The converter's command: reads its options, loads the device plug-ins and converts each file.
#include "ConvertCommand.h"

#include "CLogbridgeWorkout.h"
#include "DeviceDoctor.h"
#include "DevicePluginInterface.h"
#include "ICommProvider.h"
#include "PluginLoader.h"
#include "ProgramIdentity.h"
#include "WorkoutExportWriter.h"
#include "WorkoutFileImporter.h"
#include "WorkoutFolderExport.h"
#include "WorkoutJsonWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {
const QString ProgramName = QStringLiteral("logbridge-convert");
const QString Json = QStringLiteral("json");
const QString Sdx = QStringLiteral("sdx");

// Converts to the local 8-bit encoding and flushes right away, so lines on stdout and stderr
// appear in the order they were written.
void writeText(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Deletes the workouts of one file once they are written.
struct WorkoutsOwner
{
    // A reference, not a copy: it deletes whatever the result's list holds when its scope ends,
    // after the workouts have been written.
    QList<CLogbridgeWorkout *> &workouts;
    ~WorkoutsOwner() { qDeleteAll(workouts); }
};
} // namespace

// Runs in order: options, then the device check before any plug-in loads, then the plug-ins, then
// the listing or one of the three writers.
int ConvertCommand::run(const QStringList &arguments)
{
    Options options;
    int status = Converted;
    // parse returns false both on errors and after "--help"; status tells which, with Converted
    // after help.
    if (!parse(arguments, options, status))
        return status;
    if (options.checkDevices)
        return checkDevices();

    loadPlugins(options.pluginFolder);
    if (options.listDevices) {
        listDevices();
        return Converted;
    }
    // Any other format that reaches here has passed parse's check as an exchange format.
    if (options.format == Sdx)
        return writeSdx(options);
    return options.format == Json ? writeJson(options) : writeExport(options);
}

bool ConvertCommand::parse(const QStringList &arguments, Options &options, int &status)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Converts workout files through the device plug-ins."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption listOption(QStringLiteral("list-devices"),
                                        tr("List the device kinds of the plug-ins."));
    const QCommandLineOption checkOption(
        QStringLiteral("check-devices"),
        tr("Report what stands in the way of each supported unit on this machine, with the "
           "remedy; changes nothing."));
    const QCommandLineOption pluginsOption(QStringLiteral("plugins"),
                                           tr("Load the plug-ins from <dir>."), tr("dir"));
    const QCommandLineOption deviceOption(QStringLiteral("device"),
                                          tr("Import with the device <name> only."), tr("name"));
    // json is the default value, so format is never empty.
    const QCommandLineOption formatOption(
        QStringLiteral("format"), tr("Output format: json (default), sdx, fit, tcx, gpx or csv."),
        tr("format"), Json);
    const QCommandLineOption outputOption(
        QStringLiteral("output"),
        tr("Write to <path> (json) or into the folder <path> (the other formats)."), tr("path"));
    parser.addOptions(
        {listOption, checkOption, pluginsOption, deviceOption, formatOption, outputOption});
    parser.addPositionalArgument(QStringLiteral("FILE"), tr("Workout files to convert."),
                                 QStringLiteral("FILE..."));

    // Prints the reason with only the first line of the help text, sets UsageError and returns
    // false, so each caller can return its result directly.
    const auto usageError = [&](const QString &reason) {
        writeText(stderr, QStringLiteral("%1: %2\n%3")
                                  .arg(ProgramName, reason,
                                       parser.helpText().section(QLatin1Char('\n'), 0, 0)) +
                              QLatin1Char('\n'));
        status = UsageError;
        return false;
    };

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        writeText(stdout, parser.helpText());
        status = Converted;
        return false;
    }

    options.listDevices = parser.isSet(listOption);
    options.checkDevices = parser.isSet(checkOption);
    options.device = parser.value(deviceOption);
    options.format = parser.value(formatOption);
    options.output = parser.value(outputOption);
    options.files = parser.positionalArguments();
    // The default is the "devices" folder beside the executable; unlike a folder given with
    // --plugins, it is not checked.
    options.pluginFolder =
        parser.isSet(pluginsOption)
            ? parser.value(pluginsOption)
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("devices"));

    if (parser.isSet(pluginsOption) && !QFileInfo(options.pluginFolder).isDir())
        return usageError(tr("no plug-in folder %1").arg(options.pluginFolder));
    // The check and list modes return early, so the FILE, format and output checks below apply
    // only to conversions.
    if (options.checkDevices) {
        if (options.listDevices || !options.files.isEmpty())
            return usageError(tr("--check-devices takes no other option and no FILE"));
        return true;
    }
    if (options.listDevices) {
        if (!options.files.isEmpty())
            return usageError(tr("--list-devices takes no FILE"));
        return true;
    }
    if (options.files.isEmpty())
        return usageError(tr("no FILE given"));
    const bool exchange = WorkoutExportWriter::formats().contains(options.format);
    if (options.format != Json && options.format != Sdx && !exchange)
        return usageError(
            tr("unknown format %1 (json, sdx, fit, tcx, gpx or csv)").arg(options.format));
    // E.g. "--format fit" without --output fails, while json without --output writes to standard
    // output.
    if (options.format != Json && options.output.isEmpty())
        return usageError(tr("--format %1 needs --output").arg(options.format));
    return true;
}

void ConvertCommand::loadPlugins(const QString &folder)
{
    PluginLoader *loader = PluginLoader::instance();
    loader->setPluginFolder(folder);
    // Only device plug-ins and the port providers they borrow from: others, such as the
    // branding, may need a display that the converter does not have.
    loader->loadAllPlugins(
        {QStringLiteral(DevicePluginInterface_iid), QStringLiteral(ICommProvider_iid)});
    // No callback is passed, so the device kinds are only registered and nothing is stored
    // elsewhere.
    m_registry.registerPlugins(loader->allInstances());
}

int ConvertCommand::checkDevices() const
{
    const QList<DoctorFinding> findings = DeviceDoctor(DoctorInputs::current()).examine();
    QString lines;
    bool needsFix = false;
    for (const DoctorFinding &finding : findings) {
        lines += finding.line() + QLatin1Char('\n');
        // One Problem finding is enough to turn the exit status into DevicesNeedAttention; every
        // finding is printed either way.
        needsFix = needsFix || finding.status == DoctorFinding::Status::Problem;
    }
    writeText(stdout, lines);
    return needsFix ? DevicesNeedAttention : Converted;
}

void ConvertCommand::listDevices() const
{
    QString lines;
    for (int i = 0; i < m_registry.count(); ++i) {
        const DeviceEntry *entry = m_registry.deviceAt(i);
        // One tab-separated line per entry, in registration order: display name, id and the
        // suffixes joined by commas.
        lines += QStringLiteral("%1\t%2\t%3\n")
                     .arg(entry->plugin->displayName(entry->id))
                     .arg(entry->id)
                     .arg(entry->plugin->fileExtensions(entry->id).join(QLatin1Char(',')));
    }
    writeText(stdout, lines);
}

void ConvertCommand::reportFileError(const QString &file, const QString &reason) const
{
    writeText(stderr, QStringLiteral("%1: %2: %3\n").arg(ProgramName, file, reason));
}

int ConvertCommand::writeJson(const Options &options)
{
    // Written under a temporary name and renamed at the end, so a failed run leaves no half file.
    QSaveFile saveFile(options.output);
    QFile standardOutput;
    QIODevice *device = &saveFile;
    // Without --output the JSON goes to standard output through a QFile on stdout, and the save
    // file stays unused.
    if (options.output.isEmpty()) {
        standardOutput.open(stdout, QIODevice::WriteOnly);
        device = &standardOutput;
    } else if (!saveFile.open(QIODevice::WriteOnly)) {
        reportFileError(options.output, saveFile.errorString());
        return FileFailed;
    }

    const WorkoutFileImporter importer(m_registry);
    WorkoutJsonWriter writer(device);
    int status = Converted;
    writer.begin();
    for (const QString &file : options.files) {
        WorkoutFileImporter::Result result = importer.importFile(file, options.device);
        // Declared right after the import, so each file's workouts are deleted at the end of its
        // iteration, after writeFile has used them.
        const WorkoutsOwner owner{result.workouts};
        // A failed file is reported and marks the status, but it is still written into the JSON
        // with imported false, and later files are still tried.
        if (!result.imported) {
            reportFileError(file, result.error);
            status = FileFailed;
        }
        writer.writeFile(file, result.imported, result.deviceName, result.workouts);
    }
    // Short-circuits: commit runs only when end succeeded, and the save file renames over the
    // target only when all writes succeeded.
    const bool written =
        writer.end() && (device == &saveFile ? saveFile.commit() : standardOutput.flush());
    if (!written) {
        reportFileError(options.output.isEmpty() ? tr("standard output") : options.output,
                        device->errorString());
        return FileFailed;
    }
    return status;
}

int ConvertCommand::writeIntoFolder(const Options &options, const FileWriter &write)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(options.output)) {
        reportFileError(options.output, tr("cannot create the folder"));
        return FileFailed;
    }
    const QDir folder(options.output);
    const WorkoutFileImporter importer(m_registry);
    int status = Converted;
    for (const QString &file : options.files) {
        WorkoutFileImporter::Result result = importer.importFile(file, options.device);
        const WorkoutsOwner owner{result.workouts};
        if (!result.imported) {
            reportFileError(file, result.error);
            status = FileFailed;
        } else if (!write(file, folder, result.workouts)) {
            status = FileFailed;
        }
    }
    // Every file is attempted; the status is FileFailed when any one of them failed.
    return status;
}

int ConvertCommand::writeSdx(const Options &options)
{
    return writeIntoFolder(options, [&](const QString &file, const QDir &folder,
                                        const QList<CLogbridgeWorkout *> &workouts) {
        bool written = true;
        for (CLogbridgeWorkout *workout : workouts) {
            QString path;
            // Each workout is written on its own; a failure is reported and the remaining workouts
            // are still written.
            if (!workout->queueWorkout(folder, path, ProgramIdentity::version())) {
                reportFileError(file, tr("cannot write a workout into %1").arg(options.output));
                written = false;
            }
        }
        return written;
    });
}

int ConvertCommand::writeExport(const Options &options)
{
    // One writer object serves all files and is used here only to ask which channels the format
    // drops.
    const std::unique_ptr<WorkoutExportWriter> format = WorkoutExportWriter::create(options.format);
    return writeIntoFolder(options, [&](const QString &file, const QDir &folder,
                                        const QList<CLogbridgeWorkout *> &workouts) {
        bool written = true;
        QStringList lost;
        for (CLogbridgeWorkout *workout : workouts) {
            const auto *record = dynamic_cast<const CLogbridgeSdxWorkout *>(workout);
            QString path;
            // This default reason stands when the cast fails or no workout is attached; a failing
            // save can replace it with its own.
            QString error = tr("the workout holds no samples to write");
            if (!record || !record->workout() ||
                !WorkoutFolderExport::save(*record->workout(), folder, options.format, path,
                                           error)) {
                reportFileError(file, error);
                written = false;
                continue;
            }
            // Lost channel names are gathered over all workouts of the file without repeats, so
            // one message per file lists them all.
            for (int channel : format->lostChannels(*record->workout())) {
                const QString name = WorkoutExportWriter::channelName(channel);
                if (!lost.contains(name))
                    lost.append(name);
            }
        }
        // What the format has no place for is said, though the files are written.
        if (!lost.isEmpty())
            reportFileError(file,
                            tr("%1 cannot carry %2")
                                .arg(options.format.toUpper(), lost.join(QStringLiteral(", "))));
        return written;
    });
}
