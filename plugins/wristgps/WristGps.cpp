// The device plug-in of the Run Trainer 2.0 watch.
#include "WristGps.h"

#include "CFitParser.h"
#include "WatchLocator.h"
#include "WatchOperations.h"

#include <QDomDocument>

namespace {
// A fresh WatchOperations is built for each call, titled with the display name for the id and
// given the plug-in's version document as it is at that moment.
WatchOperations operationsOf(WristGps &plugin, int id)
{
    WatchOperations operations(plugin.displayName(id));
    operations.setVersionDocument(plugin.versionDocument);
    return operations;
}
} // namespace

WristGps::WristGps(QObject *parent)
    : QObject(parent)
{
}

QList<int> WristGps::deviceIds()
{
    // Only this one id is offered; the id arguments of the other methods are never read.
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
    // Ports are drive paths returned by the locator, and they are passed unchanged to the
    // operations as their port.
    return WatchLocator::listWatchDrives();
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

bool WristGps::download(int id, const QString &port, const QString &, QSqlDatabase &,
                        QList<CLogbridgeWorkout *> &workouts, QObject *context,
                        ProgressCallback progress, CancelCallback isCancelled, QString &)
{
    return operationsOf(*this, id).download(
        port, workouts, context, progress, isCancelled,
        [this, id, context](const QString &path, QList<CLogbridgeWorkout *> &found) {
            return importFile(id, path, context, found);
        });
}

bool WristGps::importFile(int, QString path, QObject *, QList<CLogbridgeWorkout *> &workouts)
{
    // Whatever the parser finds is appended to workouts, and the parser's result is returned
    // unchanged.
    return CFitParser::ParseFitActivityFile(path, workouts);
}

bool WristGps::configure(int id, const QString &port, const QString &, QSqlDatabase &,
                         QWidget *parent)
{
    return operationsOf(*this, id).configure(port, parent);
}

bool WristGps::erase(int id, const QString &port, QObject *context, ProgressCallback progress,
                     CancelCallback isCancelled)
{
    return operationsOf(*this, id).erase(port, context, progress, isCancelled);
}

bool WristGps::update(int id, const QString &port, QObject *context, ProgressCallback progress,
                      CancelCallback isCancelled)
{
    return operationsOf(*this, id).update(port, context, progress, isCancelled);
}
