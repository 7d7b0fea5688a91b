// The device plug-in of the Run Trainer 2.0 watch.
#include "WristGps.h"

#include "CFitParser.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWristGps, "logbridge.wristgps", QtInfoMsg)

namespace {
// Reports an operation that needs the watch itself and returns its false result.
bool refuse(QObject *context, ProgressCallback progress, const QString &message)
{
    qCWarning(lcWristGps).noquote() << message;
    if (progress)
        progress(context, message, 100);
    return false;
}
} // namespace

WristGps::WristGps(QObject *parent)
    : QObject(parent)
{
}

QList<int> WristGps::deviceIds()
{
    return {RunTrainerId};
}

QString WristGps::manufacturer(int)
{
    return QStringLiteral("Timex");
}

QString WristGps::model(int)
{
    return QStringLiteral("Run Trainer 2.0");
}

QStringList WristGps::ports(int)
{
    return {};
}

QString WristGps::portLabel(int)
{
    return tr("Browse:");
}

QString WristGps::downloadLabel(int)
{
    return tr("Open Files");
}

QStringList WristGps::fileExtensions(int)
{
    return {QStringLiteral("fit")};
}

bool WristGps::download(int, const QString &, const QString &, QSqlDatabase &,
                        QList<CLogbridgeWorkout *> &, QObject *context, ProgressCallback progress,
                        CancelCallback, QString &)
{
    return refuse(context, progress,
                  tr("Error: Reading activities off the watch is not available yet; import its "
                     ".fit files instead."));
}

bool WristGps::importFile(int, QString path, QObject *, QList<CLogbridgeWorkout *> &workouts)
{
    return CFitParser::ParseFitActivityFile(path, workouts);
}

bool WristGps::configure(int, const QString &, const QString &, QSqlDatabase &, QWidget *)
{
    return refuse(nullptr, nullptr, tr("Error: The watch settings are not available yet."));
}

bool WristGps::erase(int, const QString &, QObject *context, ProgressCallback progress,
                     CancelCallback)
{
    return refuse(context, progress, tr("Error: Erasing the watch is not available yet."));
}

bool WristGps::update(int, const QString &, QObject *context, ProgressCallback progress,
                      CancelCallback)
{
    return refuse(context, progress,
                  tr("Error: Updating the watch firmware is not available yet."));
}
