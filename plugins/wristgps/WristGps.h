// The device plug-in of the Run Trainer 2.0 watch. It imports the watch's FIT activity files;
// the operations that talk to the watch itself are not built yet and are refused.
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
    // No watch drives are offered until the watch link exists, so the window keeps its
    // download button off for this device.
    QStringList ports(int id) override;
    QString portLabel(int id) override;
    QString downloadLabel(int id) override;
    QStringList fileExtensions(int id) override;
    bool download(int id, const QString &port, const QString &rawFile, QSqlDatabase &db,
                  QList<CLogbridgeWorkout *> &workouts, QObject *context, ProgressCallback progress,
                  CancelCallback isCancelled, QString &message) override;
    bool importFile(int id, QString path, QObject *context,
                    QList<CLogbridgeWorkout *> &workouts) override;
    bool configure(int id, const QString &port, const QString &rawConfigFile, QSqlDatabase &db,
                   QWidget *parent) override;
    bool erase(int id, const QString &port, QObject *context, ProgressCallback progress,
               CancelCallback isCancelled) override;
    bool update(int id, const QString &port, QObject *context, ProgressCallback progress,
                CancelCallback isCancelled) override;
};
