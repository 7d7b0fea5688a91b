// SDX workout files on disk as a device kind: identity, remembered folder and parsing.
#include "CSdxBulkDevice.h"

#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "DataFolder.h"
#include "SdxParser.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(lcSdxBrowse, "logbridge.sdxbrowse", QtInfoMsg)

namespace {
const QString LastPathKey = QStringLiteral("device/sdxbrowse/sdx/path");
} // namespace

QString CSdxBulkDevice::manufacturer() const
{
    return QStringLiteral("Velantro");
}

QString CSdxBulkDevice::model() const
{
    return QStringLiteral("SDX");
}

QStringList CSdxBulkDevice::ports() const
{
    return {QStringLiteral("Workouts")};
}

QStringList CSdxBulkDevice::fileExtensions() const
{
    return {QStringLiteral("sdx")};
}

QString CSdxBulkDevice::lastPath(const QString &) const
{
    const QSettings settings;
    if (settings.contains(LastPathKey))
        return settings.value(LastPathKey).toString();
    // The platform layer falls back to the home folder, with a debug line, when it knows no
    // documents folder.
    return QDir(DataFolder::documentsPath()).absolutePath();
}

void CSdxBulkDevice::setLastPath(QString path)
{
    QSettings settings;
    settings.setValue(LastPathKey, path);
}

QString CSdxBulkDevice::fileFilter(const QString &) const
{
    return QStringLiteral("SDX (*.sdx)");
}

bool CSdxBulkDevice::parseFile(QString path, QObject *, QList<CLogbridgeWorkout *> &workouts)
{
    if (!path.toLower().endsWith(QLatin1String(".sdx")))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcSdxBrowse) << "Cannot open" << path << ":" << file.errorString();
        return false;
    }
    SdxParser parser(&file);
    if (!parser.parse()) {
        qCDebug(lcSdxBrowse) << "Cannot parse" << path << ":" << parser.errorString();
        return false;
    }
    // The workouts leave the parser's document before they are wrapped, so each has one owner.
    const QList<CSdxWorkout *> parsed = parser.document().Workouts();
    parser.document().clearWorkouts();
    for (CSdxWorkout *workout : parsed)
        workouts.append(new CLogbridgeSdxWorkout(false, workout));
    return true;
}
