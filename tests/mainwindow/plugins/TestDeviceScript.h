// What the main window tests' device plug-in offers and does, set by the test before each step,
// and what the plug-in saw of the main program's calls.
#pragma once

#include "CLogbridgeWorkout.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QtPlugin>

#include <functional>

// One workout that a download hands out; device stays a null string unless set.
struct ScriptedWorkoutSpec
{
    QString device;
    QString comment;
    QString sport;
    QDateTime time;
    double duration = -1.0;
    bool readOnly = false;
};

struct TestDeviceScript
{
    enum Outcome {
        Succeed,
        Fail,
        ThrowStd,
        ThrowOther,
        // Reports progress until the user cancels, then fails with "Error: Download cancelled."
        WaitForCancel
    };

    // What the plug-in offers.
    QStringList ports = {QStringLiteral("Port A"), QStringLiteral("Port B")};
    bool canConfigure = false;
    bool canErase = false;
    bool canUpdate = false;
    bool confirmErase = true;

    // How the next operation runs: the progress reports it makes in order, then during() (a
    // look at the window while the plug-in is at work), then the outcome. A download appends
    // its workouts whatever the outcome.
    QList<QPair<QString, double>> reports;
    std::function<void()> during;
    Outcome outcome = Succeed;
    QList<ScriptedWorkoutSpec> workouts;
    QString message;
    // Both kinds import files ending in ".tdx"; an accepted file gives one workout whose comment
    // is the file's first line.
    bool importAccepts = true;

    // What the plug-in saw.
    QStringList calls;
    QString port;
    QString file;
    // The class of the context object the operation was given.
    QByteArray contextClass;
    QWidget *parent = nullptr;
    bool versionDocumentSet = false;
    // Workouts handed out and not yet deleted.
    int liveWorkouts = 0;
};

// A workout whose fields are exactly what the script says, counting itself while it lives.
class ScriptedWorkout : public CLogbridgeWorkout
{
public:
    ScriptedWorkout(const ScriptedWorkoutSpec &spec, int *live)
        : CLogbridgeWorkout(spec.readOnly)
        , m_device(spec.device)
        , m_live(live)
    {
        m_comment = spec.comment;
        m_sportType = spec.sport;
        m_time = spec.time;
        m_duration = spec.duration;
        ++*m_live;
    }
    ~ScriptedWorkout() override { --*m_live; }

    QString device() const override { return m_device; }
    bool queueWorkout(QDir, QString &, QString) override { return false; }

private:
    QString m_device;
    int *m_live;
};

// Reached by qobject_cast on the plug-in's root object.
class ITestDeviceControl
{
public:
    virtual ~ITestDeviceControl() = default;
    virtual TestDeviceScript &script() = 0;
};

#define ITestDeviceControl_iid "com.corvexa.logbridge.tests/ITestDeviceControl/1.0"
Q_DECLARE_INTERFACE(ITestDeviceControl, ITestDeviceControl_iid)
