// The device plug-in of the SRM PowerControl V head unit: ports borrowed from a provider, ride
// downloads into a raw file, raw file import, the gap setting and erasing the unit.
#pragma once

#include "CommPortMap.h"
#include "CrankfiveLink.h"

#include "DevicePluginInterface.h"

#include <QDate>
#include <QObject>

#include <vector>

class CPacket;

namespace crankfive {

class CCrankfive : public QObject, public DevicePluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DevicePluginInterface_iid)
    Q_INTERFACES(DevicePluginInterface)

public:
    static constexpr int DeviceId = 1;
    // The settings key of the gap, in seconds, below which rides share a workout.
    static const QString GapSecondsKey;

    explicit CCrankfive(QObject *parent = nullptr);

    QList<int> deviceIds() override { return {DeviceId}; }
    QString manufacturer(int) override;
    QString model(int) override;
    QStringList ports(int) override;
    QStringList fileExtensions(int) override;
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
    bool update(int, const QString &, QObject *, ProgressCallback, CancelCallback) override
    {
        return true;
    }

    int gapSeconds() const { return m_gapSeconds; }
    int generation() const { return m_generation; }
    // Blocks that the last download read.
    int blocksRead() const { return m_blocksRead; }

private:
    // Decodes packets into workouts for the caller; blocks are dated relative to `today`.
    void handOut(const std::vector<CPacket> &packets, const QDate &today,
                 const DeviceCallbackAdapter *progress, QList<CLogbridgeWorkout *> &workouts) const;
    // The provider's identifier of the port named `port`; none, reported as an error, when the
    // port is gone or no provider is loaded.
    std::optional<QString> portIdOf(const QString &port, const DeviceCallbackAdapter &progress);

    int m_gapSeconds;
    int m_generation = CrankfiveLink::PlainGeneration;
    int m_blocksRead = 0;
    CommPortMap m_ports;
};

} // namespace crankfive
