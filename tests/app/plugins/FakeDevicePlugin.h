// A device plug-in for the tests: two ids that share a display name, and one of its own.
#pragma once

#include "DevicePluginInterface.h"

#include <QObject>

class FakeDevicePlugin : public QObject, public DevicePluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DevicePluginInterface_iid)
    Q_INTERFACES(DevicePluginInterface)

public:
    QList<int> deviceIds() override { return {7, 8, 9}; }
    QString manufacturer(int id) override;
    QString model(int id) override;
    QStringList ports(int) override { return {QStringLiteral("Port A")}; }
    QStringList fileExtensions(int id) override;
    bool download(int, const QString &, const QString &, QSqlDatabase &,
                  QList<CLogbridgeWorkout *> &, QObject *, ProgressCallback, CancelCallback,
                  QString &) override
    {
        return true;
    }
    bool configure(int, const QString &, const QString &, QSqlDatabase &, QWidget *) override
    {
        return true;
    }
};
