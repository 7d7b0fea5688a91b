// A device plug-in for the import tests: two device kinds claim ".fake" files, and what each
// does with a file is written in the file itself.
#pragma once

#include "DevicePluginInterface.h"

#include <QObject>
#include <QStringList>

// A file holds "accept=<ids> workouts=<count>", e.g. "accept=1,2 workouts=3". A device whose id
// is listed appends count workouts and accepts; the others append one workout and refuse, so a
// caller that forgets to delete the workouts of a refusal leaks them.
class FakeImportPlugin : public QObject, public DevicePluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DevicePluginInterface_iid)
    Q_INTERFACES(DevicePluginInterface)
    // Workouts this plug-in made that are not deleted yet.
    Q_PROPERTY(int liveWorkouts READ liveWorkouts)
    // The ids asked to import, in order, since the last clearCalls().
    Q_PROPERTY(QStringList calls READ calls)

public:
    QList<int> deviceIds() override { return {1, 2}; }
    QString manufacturer(int) override { return QStringLiteral("Fake"); }
    QString model(int id) override
    {
        return id == 1 ? QStringLiteral("One") : QStringLiteral("Two");
    }
    QStringList ports(int) override { return {}; }
    QStringList fileExtensions(int) override { return {QStringLiteral("fake")}; }
    bool download(int, const QString &, const QString &, QSqlDatabase &,
                  QList<CLogbridgeWorkout *> &, QObject *, ProgressCallback, CancelCallback,
                  QString &) override
    {
        return false;
    }
    bool importFile(int id, QString path, QObject *context,
                    QList<CLogbridgeWorkout *> &workouts) override;
    bool configure(int, const QString &, const QString &, QSqlDatabase &, QWidget *) override
    {
        return true;
    }

    int liveWorkouts() const;
    QStringList calls() const { return m_calls; }
    Q_INVOKABLE void clearCalls() { m_calls.clear(); }

private:
    QStringList m_calls;
};
