// The plug-in of SRM PowerControl VI and 7 head units behind an FTDI adapter: downloads into a
// raw file and workouts, raw file import, the gap setting and the erase of the memory.
#pragma once

#include "CSRMDevice.h"

#include "DevicePluginInterface.h"

#include <QObject>

namespace cranksix {

class CSRMPlugin : public QObject, public DevicePluginInterface, public CSRMDevice
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DevicePluginInterface_iid)
    Q_INTERFACES(DevicePluginInterface)

public:
    static constexpr int PowerControl6Id = 0;
    static constexpr int PowerControl7Id = 113;

    explicit CSRMPlugin(QObject *parent = nullptr);

    QList<int> deviceIds() override;
    QString manufacturer(int id) override;
    QString model(int id) override;
    QStringList ports(int id) override;
    QStringList fileExtensions(int id) override;
    bool download(int id, const QString &port, const QString &rawFile, QSqlDatabase &db,
                  QList<CLogbridgeWorkout *> &workouts, QObject *context, ProgressCallback progress,
                  CancelCallback isCancelled, QString &message) override;
    bool importFile(int id, QString path, QObject *context,
                    QList<CLogbridgeWorkout *> &workouts) override;
    bool reservedFlag(int) override { return true; }
    bool canConfigure(int) override { return true; }
    bool configure(int id, const QString &port, const QString &rawConfigFile, QSqlDatabase &db,
                   QWidget *parent) override;
    bool canErase(int) override { return true; }
    bool confirmErase(int) override { return true; }
    bool erase(int id, const QString &port, QObject *context, ProgressCallback progress,
               CancelCallback isCancelled) override;
    bool canUpdate(int) override { return false; }

private:
    using CSRMDevice::download;
    using CSRMDevice::erase;
    // Parses the packets and hands their workouts to the caller; false when there were none.
    bool parseInto(int modelFlag, const std::vector<CPacket> &packets,
                   QList<CLogbridgeWorkout *> &workouts);
};

} // namespace cranksix
