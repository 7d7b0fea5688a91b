// The device plug-in of the Run Trainer 2.0 watch: its drive as port, activities opened off the
// drive, erase, the settings dialog and the firmware update.
#pragma once

#include "DevicePluginInterface.h"

#include <QObject>

class WristGps : public QObject, public DevicePluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DevicePluginInterface_iid)
    Q_INTERFACES(DevicePluginInterface)

public:
    static constexpr int RunTrainerId = 124;

    explicit WristGps(QObject *parent = nullptr);

    QList<int> deviceIds() override;
    QString manufacturer(int id) override;
    QString model(int id) override;
    // The drives of the attached watches.
    QStringList ports(int id) override;
    QString portLabel(int id) override;
    QString downloadLabel(int id) override;
    QStringList fileExtensions(int id) override;
    bool download(int id, const QString &port, const QString &rawFile, QSqlDatabase &db,
                  QList<CLogbridgeWorkout *> &workouts, QObject *context, ProgressCallback progress,
                  CancelCallback isCancelled, QString &message) override;
    bool importFile(int id, QString path, QObject *context,
                    QList<CLogbridgeWorkout *> &workouts) override;
    bool canConfigure(int) override { return true; }
    bool configure(int id, const QString &port, const QString &rawConfigFile, QSqlDatabase &db,
                   QWidget *parent) override;
    bool canErase(int) override { return true; }
    // The erase asks itself, naming how many activities the watch holds.
    bool confirmErase(int) override { return false; }
    bool erase(int id, const QString &port, QObject *context, ProgressCallback progress,
               CancelCallback isCancelled) override;
    bool canUpdate(int) override { return true; }
    bool update(int id, const QString &port, QObject *context, ProgressCallback progress,
                CancelCallback isCancelled) override;
};
