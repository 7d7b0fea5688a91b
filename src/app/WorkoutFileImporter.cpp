// Imports one workout file from disk through the device plug-ins that claim its suffix.
#include "WorkoutFileImporter.h"

#include "DevicePluginInterface.h"
#include "DeviceRegistry.h"
#include "Gzip.h"
#include "ProgramSettings.h"
#include "SampleBudget.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <limits>
#include <memory>

Q_LOGGING_CATEGORY(lcImport, "logbridge.import", QtInfoMsg)

namespace {
const QString GzipEnding = QStringLiteral(".gz");

QString suffixText(const QString &suffix)
{
    // E.g. "fit" gives ".fit files"; the empty suffix gets its own wording.
    return suffix.isEmpty() ? WorkoutFileImporter::tr("files without a suffix")
                            : WorkoutFileImporter::tr(".%1 files").arg(suffix);
}

} // namespace

WorkoutFileImporter::Limits WorkoutFileImporter::Limits::forSamples(qint64 maxSamples)
{
    // most is the largest sample count whose byte total still fits in qint64, so the product below
    // cannot overflow; negative counts become 0. E.g. 1,000,000 samples give 64,000,000 +
    // 16,777,216 = 80,777,216 bytes.
    const qint64 most =
        (std::numeric_limits<qint64>::max() - InflatedBytesBesidesSamples) / InflatedBytesPerSample;
    const qint64 samples = qBound<qint64>(0, maxSamples, most);
    return Limits{samples, samples * InflatedBytesPerSample + InflatedBytesBesidesSamples};
}

WorkoutFileImporter::Limits WorkoutFileImporter::Limits::fromSettings()
{
    return forSamples(ProgramSettings::maxImportSamples());
}

WorkoutFileImporter::WorkoutFileImporter(const DeviceRegistry &registry, Limits limits)
    : m_registry(registry)
    , m_limits(limits)
{
}

QString WorkoutFileImporter::tooLarge(const QString &path, Overflow overflow) const
{
    const QString name = QFileInfo(path).fileName();
    if (overflow == Overflow::Inflated)
        return tr("too large: %1 decompresses to more than %2 bytes")
            .arg(name)
            .arg(m_limits.inflateLimit);
    return tr("too large: %1 holds more than %2 samples").arg(name).arg(m_limits.maxSamples);
}

QString WorkoutFileImporter::innerFileName(const QString &path)
{
    // Only the file name is kept: "/tmp/Ride.FIT.GZ" gives "Ride.FIT".
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(GzipEnding, Qt::CaseInsensitive))
        name.chop(GzipEnding.size());
    return name;
}

bool WorkoutFileImporter::isGzipName(const QString &path)
{
    return QFileInfo(path).fileName().endsWith(GzipEnding, Qt::CaseInsensitive);
}

QString WorkoutFileImporter::importSuffix(const QString &path)
{
    // "Ride.FIT.GZ" gives "fit", "log.gz" gives the empty suffix, and "a.tar.gz" gives "tar".
    return QFileInfo(innerFileName(path)).suffix().toLower();
}

bool WorkoutFileImporter::isClaimed(const QString &path) const
{
    // Uses the same suffix lookup as importFile, so it agrees with whether importFile would find
    // any candidate.
    return !m_registry.displayNamesForSuffix(importSuffix(path)).isEmpty();
}

WorkoutFileImporter::Result WorkoutFileImporter::importFile(const QString &path,
                                                            const QString &onlyDevice) const
{
    Result result;
    const QFileInfo info(path);
    // The checks go from cheapest to costliest, so a bad path is refused before any plug-in or
    // temporary folder is involved.
    if (!info.exists()) {
        result.error = tr("no such file");
        return result;
    }
    if (info.isDir()) {
        result.error = tr("is a folder");
        return result;
    }
    // Opening a named pipe or a device would wait for a writer that may never come.
    if (!info.isFile()) {
        result.error = tr("is not a regular file");
        return result;
    }
    // Opened and closed at once only to catch unreadable files early, with the system's reason.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        result.error = tr("cannot read: %1").arg(probe.errorString());
        return result;
    }
    probe.close();

    const QString suffix = importSuffix(path);
    const QStringList claimants = m_registry.displayNamesForSuffix(suffix);
    // A display name registered twice still stands for one device, the first registered.
    QStringList candidates = claimants;
    candidates.removeDuplicates();
    if (!onlyDevice.isEmpty()) {
        // Checking the registry first tells an unknown name apart from a known device that does
        // not claim this suffix.
        if (!m_registry.findDevice(onlyDevice, nullptr)) {
            result.error = tr("no device named \"%1\"").arg(onlyDevice);
            return result;
        }
        if (!claimants.contains(onlyDevice)) {
            result.error = tr("%1 does not import %2").arg(onlyDevice, suffixText(suffix));
            return result;
        }
        candidates = QStringList{onlyDevice};
    } else if (claimants.isEmpty()) {
        result.error = tr("no device imports %1").arg(suffixText(suffix));
        return result;
    }

    // The inflated copy keeps the inner name so that the plug-ins see the suffix they claim; it
    // goes with its temporary folder when the import is done.
    std::unique_ptr<QTemporaryDir> inflated;
    QString importPath = path;
    if (isGzipName(path)) {
        inflated = std::make_unique<QTemporaryDir>();
        if (!inflated->isValid()) {
            result.error = tr("cannot create a temporary folder: %1").arg(inflated->errorString());
            return result;
        }
        // E.g. "Ride.fit.gz" inflates to "<temporary folder>/Ride.fit".
        importPath = inflated->filePath(innerFileName(path));
        bool overLimit = false;
        // inflateGzip has already set the error; the size message replaces it only when the limit
        // was the cause.
        if (!inflateGzip(path, importPath, m_limits.inflateLimit, &result.error, &overLimit)) {
            if (overLimit)
                result.error = tooLarge(path, Overflow::Inflated);
            return result;
        }
    }

    for (const QString &name : qAsConst(candidates)) {
        // Refused moves on to the next candidate; TooLarge ends the loop without trying the
        // others.
        switch (tryDevice(name, importPath, result)) {
        case Attempt::Accepted:
            result.imported = true;
            result.deviceName = name;
            return result;
        case Attempt::TooLarge:
            result.error = tooLarge(path, Overflow::Samples);
            return result;
        case Attempt::Refused:
            break;
        }
    }
    // Reached only when every candidate refused.
    result.error = onlyDevice.isEmpty()
                       ? tr("refused by every device that imports %1").arg(suffixText(suffix))
                       : tr("refused by %1").arg(onlyDevice);
    return result;
}

WorkoutFileImporter::Attempt
WorkoutFileImporter::tryDevice(const QString &name, const QString &path, Result &result) const
{
    int id = 0;
    DevicePluginInterface *plugin = m_registry.findDevice(name, &id);
    // A name that no longer resolves counts as a refusal.
    if (!plugin)
        return Attempt::Refused;

    QList<CLogbridgeWorkout *> workouts;
    bool accepted = false;
    // Whatever the plug-in decodes from this file counts against one budget; past it, samples
    // are dropped and the file is refused however the plug-in answers.
    const SampleBudget budget(m_limits.maxSamples);
    try {
        accepted = plugin->importFile(id, path, nullptr, workouts);
    } catch (...) {
        // A plug-in should not throw across its boundary; treat it as a refusal.
        qCWarning(lcImport) << name << "threw while importing" << path;
        accepted = false;
    }
    // Checked before acceptance, so an oversized file is refused and its workouts deleted even
    // when the plug-in accepted it.
    if (budget.isExceeded()) {
        qDeleteAll(workouts);
        qCWarning(lcImport) << name << "decoded more than" << budget.limit() << "samples from"
                            << path;
        return Attempt::TooLarge;
    }
    if (!accepted) {
        // A refusing plug-in may still have appended workouts; they belong to us now.
        qDeleteAll(workouts);
        qCDebug(lcImport) << name << "refused" << path;
        return Attempt::Refused;
    }
    qCDebug(lcImport) << name << "imported" << workouts.size() << "workouts from" << path;
    // Ownership of the workouts passes to the caller through result.
    result.workouts = workouts;
    return Attempt::Accepted;
}

bool WorkoutFileImporter::inflateGzip(const QString &source, const QString &target, qint64 limit,
                                      QString *error, bool *overLimit)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("cannot read: %1").arg(in.errorString());
        return false;
    }
    if (in.size() <= 4)
        qCDebug(lcImport) << "gUncompress: Input data is truncated"; // the log's own spelling

    QFile out(target);
    // NewOnly makes the open fail when the target exists, so no existing file is overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error)
            *error = tr("cannot write the decompressed file: %1").arg(out.errorString());
        return false;
    }
    // The flush brings buffered write errors to light before success is reported.
    if (Gzip::inflate(in, out, limit, error, overLimit) && out.flush())
        return true;
    // Gzip::inflate may already have given a reason; the output's error is used only when it gave
    // none.
    if (error && error->isEmpty())
        *error = tr("cannot write the decompressed file: %1").arg(out.errorString());
    // The partial output is removed, so no truncated file is left behind for a plug-in.
    out.close();
    out.remove();
    return false;
}
