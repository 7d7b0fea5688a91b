/*
 * Gives the fuzz targets a shared setup and shared checks. initialise() builds one
 * QCoreApplication with logging off and its settings kept in a temporary folder. require() aborts
 * with a message, so the fuzzer records the input. The require* checks test decoded SDX workouts:
 * time offsets must never fall, and writing, parsing and writing again must give the same bytes.
 * PluginImport loads its plug-ins into a DeviceRegistry once; each run() writes the input into the
 * scratch folder, imports it and checks any accepted import. writeInput() uses the scratch folder
 * that initialise() creates, so initialise() must run first, as the PluginImport constructor makes
 * sure.
 */
#include "FuzzSupport.h"

#include "CLogbridgeWorkout.h"
#include "CSdxDocument.h"
#include "CSdxSample.h"
#include "CSdxWorkout.h"
#include "DeviceRegistry.h"
#include "PluginLoader.h"
#include "SdxParser.h"
#include "SdxWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {
// Created by initialise() and never deleted. It holds the fuzz inputs and the settings file for
// the whole process, and writeInput() uses it without a check.
QTemporaryDir *scratch = nullptr;

// Holds a reference to the list, so the list must outlive it. Each workout is deleted when run()
// returns normally; an abort from require() ends the process before that.
struct WorkoutsOwner
{
    QList<CLogbridgeWorkout *> &workouts;
    ~WorkoutsOwner() { qDeleteAll(workouts); }
};

// Writes the workouts as SDX into memory and aborts when the writer reports failure, so callers
// always get complete text.
QByteArray sdxText(const QList<const CSdxWorkout *> &workouts)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    SdxWriter writer;
    require(writer.write(&buffer, workouts, QStringLiteral("fuzz")),
            QStringLiteral("the SDX writer failed: %1").arg(writer.errorString()));
    return text;
}
} // namespace

void initialise()
{
    // Returns at once once an application exists, so each later fuzz input costs nothing and the
    // scratch folder is made only once.
    if (QCoreApplication::instance())
        return;
    // Static because QCoreApplication requires argc and argv to stay valid for its whole lifetime.
    static int argc = 1;
    static char name[] = "logbridge-fuzz";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LogbridgeFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("fuzz"));
    scratch = new QTemporaryDir;
    require(scratch->isValid(), QStringLiteral("no scratch folder"));
    // Keeping INI settings under the scratch folder means a fuzz run neither reads nor changes the
    // user's real settings.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch->path());
    // Turns every logging category off, including the debug lines from device code.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
}

void require(bool ok, const QString &what)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", qUtf8Printable(what));
    std::abort();
}

QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

QString writeInput(const QString &name, const QByteArray &input)
{
    // Every call with the same name truncates and reuses one file, so each input replaces the
    // previous one.
    const QString path = scratch->filePath(name);
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(input) == input.size(),
            QStringLiteral("cannot write %1").arg(path));
    return path;
}

QList<const CSdxWorkout *> sdxWorkouts(const QList<CLogbridgeWorkout *> &workouts)
{
    QList<const CSdxWorkout *> sdx;
    for (CLogbridgeWorkout *workout : workouts) {
        // Only a CLogbridgeSdxWorkout gives an SDX workout; any other type, or one holding none,
        // aborts.
        auto *held = dynamic_cast<CLogbridgeSdxWorkout *>(workout);
        require(held && held->workout(), QStringLiteral("an imported workout holds no ride"));
        sdx.append(held->workout());
    }
    return sdx;
}

void requireTimesRunForward(const QList<const CSdxWorkout *> &workouts)
{
    for (const CSdxWorkout *workout : workouts) {
        // previous starts at 0, so a negative first offset fails too. Samples without a time
        // offset are skipped and keep the last value. Offsets 0, 2, 1 abort at 1.
        double previous = 0;
        for (const CSdxSample &sample : workout->Samples()) {
            if (!sample.HasValue(SdxChannel::TimeOffset))
                continue;
            const double offset = sample.Value(SdxChannel::TimeOffset);
            require(offset >= previous,
                    QStringLiteral("time runs backwards: %1 after %2").arg(offset).arg(previous));
            previous = offset;
        }
    }
}

void requireSdxRoundTrip(const QList<const CSdxWorkout *> &workouts)
{
    const QByteArray written = sdxText(workouts);
    QBuffer buffer;
    buffer.setData(written);
    buffer.open(QIODevice::ReadOnly);
    SdxParser parser(&buffer);
    // Messages show at most the first 4096 bytes of the text, so an abort report stays readable.
    require(parser.parse(), QStringLiteral("written SDX does not read back: %1\n%2")
                                .arg(parser.errorString(), QString::fromUtf8(written.left(4096))));
    QList<const CSdxWorkout *> readBack;
    for (const CSdxWorkout *workout : parser.document().Workouts())
        readBack.append(workout);
    require(readBack.size() == workouts.size(), QStringLiteral("workouts lost in SDX"));
    // Bytes are compared, not workouts: the parsed workouts are written again and must produce
    // exactly the first text.
    const QByteArray rewritten = sdxText(readBack);
    require(rewritten == written, QStringLiteral("SDX reads back different:\n%1\n---\n%2")
                                      .arg(QString::fromUtf8(written.left(4096)),
                                           QString::fromUtf8(rewritten.left(4096))));
}

void requireSoundRides(const QList<const CSdxWorkout *> &workouts)
{
    requireTimesRunForward(workouts);
    requireSdxRoundTrip(workouts);
}

PluginImport::PluginImport(const QStringList &pluginPaths)
{
    initialise();
    PluginLoader *loader = PluginLoader::instance();
    for (const QString &path : pluginPaths)
        require(loader->loadPlugin(path), QStringLiteral("cannot load %1").arg(path));
    m_registry.registerPlugins(loader->plugins());
}

void PluginImport::run(const QString &name, const QByteArray &input)
{
    // A new importer for each input, limited to MaxSamples samples, so one input cannot grow
    // without bound.
    const WorkoutFileImporter importer(m_registry,
                                       WorkoutFileImporter::Limits::forSamples(MaxSamples));
    WorkoutFileImporter::Result result = importer.importFile(writeInput(name, input));
    const WorkoutsOwner owner{result.workouts};
    // A rejected input is a normal outcome; only an accepted import must pass the ride checks.
    if (result.imported)
        requireSoundRides(sdxWorkouts(result.workouts));
}

} // namespace fuzz
