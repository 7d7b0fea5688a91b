// The plug-in that opens SDX workout files from disk as if they came from a device.
#pragma once

#include "DevicePluginInterface.h"

#include <QObject>

class CBulkDevice;

class CSdxBrowse : public QObject, public DevicePluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DevicePluginInterface_iid)
    Q_INTERFACES(DevicePluginInterface)

public:
    explicit CSdxBrowse(QObject *parent = nullptr);
    ~CSdxBrowse() override;

    QList<int> deviceIds() override;
    QString manufacturer(int id) override;
    QString model(int id) override;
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

private:
    CBulkDevice *deviceFor(int id) const;
    void report(const QString &message, double percent);

    QList<CBulkDevice *> m_devices;
    ProgressCallback m_progress = nullptr;
    QObject *m_context = nullptr;
    // The folder the file dialog opens in; kept for the life of the plug-in.
    QString m_folder;
};
