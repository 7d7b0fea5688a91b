// The device plug-in of the CycleOps Joule GPS and Joule 1.0: the rides the user picks come off
// the unit into the raw file and the queue, raw files import again, and picked rides are erased.
#pragma once

#include "RideSummary.h"

#include "CPacket.h"
#include "DevicePluginInterface.h"

#include <QObject>

namespace Framework {
class IDeviceProgress;
class PacketList;
} // namespace Framework

namespace Joule {

class JoulePlugin : public QObject, public DevicePluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DevicePluginInterface_iid)
    Q_INTERFACES(DevicePluginInterface)

public:
    static const QString UsbPort;

    explicit JoulePlugin(QObject *parent = nullptr);

    // The raw file type of a device id.
    static RawFileType rawFileType(int id);

    QList<int> deviceIds() override;
    QString manufacturer(int id) override;
    QString model(int id) override;
    QStringList ports(int id) override;
    QString portLabel(int) override { return tr("Port:"); }
    QString downloadLabel(int) override { return tr("Download"); }
    QStringList fileExtensions(int id) override;
    bool download(int id, const QString &port, const QString &rawFile, QSqlDatabase &db,
                  QList<CLogbridgeWorkout *> &workouts, QObject *context, ProgressCallback progress,
                  CancelCallback isCancelled, QString &message) override;
    bool importFile(int id, QString path, QObject *context,
                    QList<CLogbridgeWorkout *> &workouts) override;
    bool reservedFlag(int) override { return false; }
    bool canConfigure(int) override { return false; }
    bool configure(int, const QString &, const QString &, QSqlDatabase &, QWidget *) override
    {
        return false;
    }
    bool canErase(int) override { return true; }
    bool confirmErase(int) override { return false; }
    bool erase(int id, const QString &port, QObject *context, ProgressCallback progress,
               CancelCallback isCancelled) override;
    bool canUpdate(int) override { return false; }
    bool update(int, const QString &, QObject *, ProgressCallback, CancelCallback) override
    {
        return true;
    }

private:
    // Decodes the packets into workouts appended to the list; false when decoding failed.
    bool decode(int id, const Framework::PacketList &store, Framework::IDeviceProgress &progress,
                QList<CLogbridgeWorkout *> &workouts);
    // Writes every packet of the store to the raw file; false with a log line when it cannot.
    bool writeRawFile(int id, const QString &rawFile, const Framework::PacketList &store);
};

} // namespace Joule
