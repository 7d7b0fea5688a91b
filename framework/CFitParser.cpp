// Reads FIT activity files into workouts: file access, decoding, mapping and the log.
#include "CFitParser.h"

#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "FitActivity.h"
#include "FitLog.h"
#include "FitMessageDecoder.h"
#include "FitWorkoutMapper.h"

#include <QFile>

// Messages below info level, such as the per-file workout count, stay off unless logging rules
// enable them.
Q_LOGGING_CATEGORY(lcFit, "logbridge.framework.fit", QtInfoMsg)

bool CFitParser::DecodeFitMessages(const QByteArray &bytes, FitActivity &activity, QString *error)
{
    FitMessageDecoder decoder;
    // The decoder reads the array's raw bytes, so the array must stay alive for the whole call.
    return decoder.decode(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(),
                          activity, error);
}

bool CFitParser::ParseFitActivity(const QByteArray &bytes,
                                  std::vector<std::unique_ptr<CSdxWorkout>> &workouts,
                                  QString *error, QStringList *warnings)
{
    FitActivity activity;
    if (!DecodeFitMessages(bytes, activity, error))
        return false;
    // Each warning is logged even when the caller asks for none.
    for (const QString &warning : qAsConst(activity.warnings))
        qCWarning(lcFit).noquote() << warning;
    if (warnings)
        *warnings = activity.warnings;
    // Mapped workouts are appended after whatever the vector already holds.
    std::vector<std::unique_ptr<CSdxWorkout>> mapped = FitWorkoutMapper(activity).map();
    for (auto &workout : mapped)
        workouts.push_back(std::move(workout));
    return true;
}

bool CFitParser::ParseFitActivityFile(const QString &path, QList<CLogbridgeWorkout *> &workouts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFit).noquote() << tr("%1: cannot read: %2").arg(path, file.errorString());
        return false;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > MaximumFileSize) {
        qCWarning(lcFit).noquote()
            << tr("%1: refused: larger than %2 bytes").arg(path).arg(MaximumFileSize);
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::vector<std::unique_ptr<CSdxWorkout>> decoded;
    QString error;
    if (!ParseFitActivity(bytes, decoded, &error)) {
        qCWarning(lcFit).noquote() << tr("%1: refused: %2").arg(path, error);
        return false;
    }
    qCDebug(lcFit) << path << ":" << decoded.size() << "workouts";
    for (auto &workout : decoded)
        workouts.append(new CLogbridgeSdxWorkout(false, workout.release()));
    return true;
}
