// A device plug-in for the main window tests that does what the test's script says.
#pragma once

#include "DevicePluginInterface.h"
#include "TestDeviceScript.h"

#include <QObject>

// script() hands tests the same script object that every plug-in call reads its answers from and
// writes its records into.
class TestDevicePlugin : public QObject, public DevicePluginInterface, public ITestDeviceControl
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DevicePluginInterface_iid)
    Q_INTERFACES(DevicePluginInterface ITestDeviceControl)

public:
    // Two kinds: "Testing Unit" with its own captions, "Testing Plain" with the defaults.
    enum { UnitId = 41, PlainId = 42 };

    TestDeviceScript &script() override { return m_script; }

    // Both ids share the same script, ports and capability answers; only the model and captions
    // differ.
    QList<int> deviceIds() override { return {UnitId, PlainId}; }
    QString manufacturer(int) override { return QStringLiteral("Testing"); }
    QString model(int id) override;
    QStringList ports(int) override { return m_script.ports; }
    QString portLabel(int id) override;
    QString downloadLabel(int id) override;
    // Files with the extension "tdx" are routed to importFile.
    QStringList fileExtensions(int) override { return {QStringLiteral("tdx")}; }
    bool importFile(int id, QString path, QObject *context,
                    QList<CLogbridgeWorkout *> &workouts) override;
    bool download(int id, const QString &port, const QString &rawFile, QSqlDatabase &db,
                  QList<CLogbridgeWorkout *> &workouts, QObject *context, ProgressCallback progress,
                  CancelCallback isCancelled, QString &message) override;
    // The capability answers come straight from the script's flags and ignore the id.
    bool canConfigure(int) override { return m_script.canConfigure; }
    bool configure(int id, const QString &port, const QString &rawConfigFile, QSqlDatabase &db,
                   QWidget *parent) override;
    bool canErase(int) override { return m_script.canErase; }
    bool confirmErase(int) override { return m_script.confirmErase; }
    bool erase(int id, const QString &port, QObject *context, ProgressCallback progress,
               CancelCallback isCancelled) override;
    bool canUpdate(int) override { return m_script.canUpdate; }
    bool update(int id, const QString &port, QObject *context, ProgressCallback progress,
                CancelCallback isCancelled) override;

private:
    // Records the call, makes the script's reports and ends as the script says.
    bool play(const QString &call, const QString &port, QObject *context, ProgressCallback progress,
              CancelCallback isCancelled);

    // One script per plug-in instance, holding both the scripted behaviour and what the calls
    // recorded.
    TestDeviceScript m_script;
};
