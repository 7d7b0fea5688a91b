// Creates the file a workout is saved to, never taking the place of another.
#include "NewWorkoutFile.h"

#include "CSdxWorkout.h"

#include <QLocale>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcWorkoutFile, "logbridge.framework.workoutfile", QtInfoMsg)

// Prefix and suffix are cut to this many characters, so a file name stays within the usual
// 255-byte limit even when every character takes three bytes.
constexpr int MaxAffixLength = 40;
// Numbered names tried before giving up on a folder.
constexpr int MaxCollisions = 10000;

} // namespace

QString NewWorkoutFile::safeAffix(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QChar(0))
            result.append(c);
    }
    int dots = 0;
    while (dots < result.size() && result.at(dots) == QLatin1Char('.'))
        ++dots;
    result.remove(0, dots);
    result.truncate(MaxAffixLength);
    if (!result.isEmpty() && result.at(result.size() - 1).isHighSurrogate())
        result.chop(1);
    return result;
}

bool NewWorkoutFile::create(QFile &file, const QDir &folder, const CSdxWorkout &workout,
                            const QString &extension)
{
    const QDateTime start = workout.time();
    const QString stamp =
        start.isValid()
            ? QLocale::c().toString(start.toLocalTime(), QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
            : QStringLiteral("workout");
    const QString base =
        safeAffix(workout.workoutPrefix()) + stamp + safeAffix(workout.workoutSuffix());

    if (!folder.exists() && !folder.mkpath(QStringLiteral("."))) {
        qCDebug(lcWorkoutFile) << "Cannot create the folder" << folder.absolutePath();
        return false;
    }

    // NewOnly makes the creation itself the existence check, so a file that appears between
    // two attempts is never overwritten.
    for (int attempt = 1; attempt <= MaxCollisions; ++attempt) {
        const QString name = attempt == 1
                                 ? QStringLiteral("%1.%2").arg(base, extension)
                                 : QStringLiteral("%1_%2.%3").arg(base).arg(attempt).arg(extension);
        file.setFileName(folder.absoluteFilePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!file.exists()) {
            qCDebug(lcWorkoutFile) << "Cannot create" << file.fileName() << file.errorString();
            return false;
        }
    }
    return false;
}
