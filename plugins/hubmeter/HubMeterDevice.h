// The device plug-in of CycleOps HubMeter and Power Beam units: ports through the USB cradle or
// borrowed serial ports, ride downloads into a raw file, raw file import, and the ride gap.
#pragma once

#include "CommPortTable.h"

#include "DevicePluginInterface.h"

#include <QObject>

#include <memory>

class ProgressMonitor;
class QIODevice;

namespace hubmeter {

class HubMeterDevice : public QObject, public DevicePluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DevicePluginInterface_iid)
    Q_INTERFACES(DevicePluginInterface)

public:
    static constexpr int HubMeterId = 3;
    static constexpr int PowerBeamId = 120;
    static const QString UsbCradlePort;
    // The settings key of the gap, in seconds, below which rides share a workout.
    static const QString GapSecondsKey;

    explicit HubMeterDevice(QObject *parent = nullptr);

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
    bool reservedFlag(int) override { return false; }
    bool canConfigure(int) override { return true; }
    bool configure(int id, const QString &port, const QString &rawConfigFile, QSqlDatabase &db,
                   QWidget *parent) override;
    bool erase(int id, const QString &port, QObject *context, ProgressCallback progress,
               CancelCallback isCancelled) override;

    int gapSeconds() const { return m_gapSeconds; }

private:
    // The device of a port, not yet open; null for a port the last port listing did not give.
    std::unique_ptr<QIODevice> createPort(const QString &port, bool *isUsbCradle) const;
    // Downloads and decodes; a download the unit broke off early still gives its rides, with a
    // warning in message that later rides may be missing.
    bool downloadInto(const QString &port, const QString &rawFile,
                      QList<CLogbridgeWorkout *> &workouts, ProgressMonitor &monitor,
                      QString &message);
    // Decodes the download stream that follows the raw file header in input.
    bool decode(QIODevice &input, ProgressMonitor &monitor, QList<CLogbridgeWorkout *> &workouts,
                QString *error) const;
    // Erases the unit on a borrowed serial port: false when the port is unknown or does not
    // open; throws IOException when the unit does not confirm or the link fails.
    bool eraseThrough(const QString &port, ProgressMonitor &monitor);

    int m_gapSeconds;
    CommPortTable m_ports;
};

} // namespace hubmeter
