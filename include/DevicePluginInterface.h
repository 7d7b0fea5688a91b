// The contract between the main program and every device plug-in.
#pragma once

#include "CLogbridgeWorkout.h"
#include "DeviceCallbacks.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QtPlugin>

class QDomDocument;
class QSqlDatabase;
class QWidget;

// Plug-ins must implement the pure methods; every other method has a default that turns the
// feature off or does nothing. Each method takes a device id from deviceIds().
class DevicePluginInterface
{
    // Gives the class tr() without it being a QObject, so the default labels below are translated
    // under the context "DevicePluginInterface".
    Q_DECLARE_TR_FUNCTIONS(DevicePluginInterface)

public:
    virtual ~DevicePluginInterface() = default;

    virtual QList<int> deviceIds() = 0;
    virtual QString manufacturer(int id) = 0;
    virtual QString model(int id) = 0;
    virtual QStringList ports(int id) = 0;
    virtual QString portLabel(int) { return tr("Port:"); }
    virtual QString downloadLabel(int) { return tr("Download"); }
    virtual QStringList fileExtensions(int) { return QStringList(); }
    // Joins manufacturer and model with one space: manufacturer "A" and model "B" give "A B".
    virtual QString displayName(int id)
    {
        return QStringLiteral("%1 %2").arg(manufacturer(id), model(id));
    }
    // Downloads from the device; failures are reported as a progress message holding "Error:".
    virtual bool download(int id, const QString &port, const QString &rawFile, QSqlDatabase &db,
                          QList<CLogbridgeWorkout *> &workouts, QObject *context,
                          ProgressCallback progress, CancelCallback isCancelled,
                          QString &message) = 0;
    // By default every file is refused: false is returned and no workouts are added.
    virtual bool importFile(int, QString, QObject *, QList<CLogbridgeWorkout *> &) { return false; }
    virtual bool reservedFlag(int) { return true; }
    virtual bool canConfigure(int) { return false; }
    virtual bool configure(int id, const QString &port, const QString &rawConfigFile,
                           QSqlDatabase &db, QWidget *parent) = 0;
    virtual bool canErase(int) { return false; }
    virtual bool confirmErase(int) { return true; }
    // The defaults for erase and update report success without doing anything, while canErase and
    // canUpdate default to false.
    virtual bool erase(int, const QString &, QObject *, ProgressCallback, CancelCallback)
    {
        return true;
    }
    virtual bool canUpdate(int) { return false; }
    virtual bool update(int, const QString &, QObject *, ProgressCallback, CancelCallback)
    {
        return true;
    }

    // The version document of the last update check; set before each download and configure.
    QDomDocument *versionDocument = nullptr;
};

// The identifier string must match the one a plug-in declares, or qobject_cast on its instance
// finds no DevicePluginInterface.
#define DevicePluginInterface_iid "com.corvexa.logbridge/DevicePluginInterface/1.0"
Q_DECLARE_INTERFACE(DevicePluginInterface, DevicePluginInterface_iid)
