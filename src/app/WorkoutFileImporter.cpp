// Imports one workout file from disk through the device plug-ins that claim its suffix.
#include "WorkoutFileImporter.h"

#include "DevicePluginInterface.h"
#include "DeviceRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>
#include <zlib.h>

Q_LOGGING_CATEGORY(lcImport, "logbridge.import", QtInfoMsg)

namespace {
constexpr int ChunkSize = 64 * 1024;
// zlib window bits: the largest window, with automatic gzip or zlib header detection.
constexpr int GzipOrZlibWindowBits = 15 + 32;

const QString GzipEnding = QStringLiteral(".gz");

QString suffixText(const QString &suffix)
{
    return suffix.isEmpty() ? WorkoutFileImporter::tr("files without a suffix")
                            : WorkoutFileImporter::tr(".%1 files").arg(suffix);
}

// Owns a zlib inflate stream for the length of one decompression.
class InflateStream
{
public:
    InflateStream() { m_ok = inflateInit2(&m_stream, GzipOrZlibWindowBits) == Z_OK; }
    ~InflateStream()
    {
        if (m_ok)
            inflateEnd(&m_stream);
    }
    InflateStream(const InflateStream &) = delete;
    InflateStream &operator=(const InflateStream &) = delete;

    bool isValid() const { return m_ok; }
    z_stream *operator->() { return &m_stream; }
    z_stream *get() { return &m_stream; }

private:
    z_stream m_stream{};
    bool m_ok = false;
};
} // namespace

WorkoutFileImporter::WorkoutFileImporter(const DeviceRegistry &registry, qint64 inflateLimit)
    : m_registry(registry)
    , m_inflateLimit(inflateLimit)
{
}

QString WorkoutFileImporter::innerFileName(const QString &path)
{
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
    return QFileInfo(innerFileName(path)).suffix().toLower();
}

bool WorkoutFileImporter::isClaimed(const QString &path) const
{
    return !m_registry.displayNamesForSuffix(importSuffix(path)).isEmpty();
}

WorkoutFileImporter::Result WorkoutFileImporter::importFile(const QString &path,
                                                            const QString &onlyDevice) const
{
    Result result;
    const QFileInfo info(path);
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
        importPath = inflated->filePath(innerFileName(path));
        if (!inflateGzip(path, importPath, m_inflateLimit, &result.error))
            return result;
    }

    for (const QString &name : qAsConst(candidates)) {
        if (tryDevice(name, importPath, result)) {
            result.imported = true;
            result.deviceName = name;
            return result;
        }
    }
    result.error = onlyDevice.isEmpty()
                       ? tr("refused by every device that imports %1").arg(suffixText(suffix))
                       : tr("refused by %1").arg(onlyDevice);
    return result;
}

bool WorkoutFileImporter::tryDevice(const QString &name, const QString &path, Result &result) const
{
    int id = 0;
    DevicePluginInterface *plugin = m_registry.findDevice(name, &id);
    if (!plugin)
        return false;

    QList<CLogbridgeWorkout *> workouts;
    bool accepted = false;
    try {
        accepted = plugin->importFile(id, path, nullptr, workouts);
    } catch (...) {
        // A plug-in should not throw across its boundary; treat it as a refusal.
        qCWarning(lcImport) << name << "threw while importing" << path;
        accepted = false;
    }
    if (!accepted) {
        // A refusing plug-in may still have appended workouts; they belong to us now.
        qDeleteAll(workouts);
        qCDebug(lcImport) << name << "refused" << path;
        return false;
    }
    qCDebug(lcImport) << name << "imported" << workouts.size() << "workouts from" << path;
    result.workouts = workouts;
    return true;
}

bool WorkoutFileImporter::inflateGzip(const QString &source, const QString &target, qint64 limit,
                                      QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(tr("cannot read: %1").arg(in.errorString()));
    if (in.size() <= 4)
        qCDebug(lcImport) << "gUncompress: Input data is truncated";

    InflateStream stream;
    if (!stream.isValid())
        return fail(tr("cannot decompress: out of memory"));

    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(tr("cannot write the decompressed file: %1").arg(out.errorString()));
    const auto failAndRemove = [&](const QString &reason) {
        out.close();
        out.remove();
        return fail(reason);
    };

    QByteArray input(ChunkSize, Qt::Uninitialized);
    QByteArray output(ChunkSize, Qt::Uninitialized);
    qint64 written = 0;
    bool memberEnded = false;
    for (;;) {
        if (stream->avail_in == 0) {
            const qint64 count = in.read(input.data(), input.size());
            if (count < 0)
                return failAndRemove(tr("cannot read: %1").arg(in.errorString()));
            if (count == 0)
                break;
            stream->next_in = reinterpret_cast<Bytef *>(input.data());
            stream->avail_in = uInt(count);
        }
        // More input after the end of a member starts the next member.
        if (memberEnded) {
            inflateReset(stream.get());
            memberEnded = false;
        }
        do {
            stream->next_out = reinterpret_cast<Bytef *>(output.data());
            stream->avail_out = uInt(output.size());
            const int status = inflate(stream.get(), Z_NO_FLUSH);
            if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_STREAM_ERROR)
                return failAndRemove(tr("corrupt compressed data"));
            if (status == Z_MEM_ERROR)
                return failAndRemove(tr("cannot decompress: out of memory"));
            const qint64 produced = output.size() - qint64(stream->avail_out);
            if (produced > limit - written)
                return failAndRemove(tr("decompressed data exceeds %1 bytes").arg(limit));
            if (out.write(output.constData(), produced) != produced)
                return failAndRemove(
                    tr("cannot write the decompressed file: %1").arg(out.errorString()));
            written += produced;
            if (status == Z_STREAM_END) {
                memberEnded = true;
                break;
            }
        } while (stream->avail_out == 0);
    }
    if (!memberEnded)
        return failAndRemove(tr("truncated compressed data"));
    if (!out.flush())
        return failAndRemove(tr("cannot write the decompressed file: %1").arg(out.errorString()));
    out.close();
    return true;
}
