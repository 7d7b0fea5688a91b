// A device plug-in for the main window tests that does what the test's script says.
#include "TestDevicePlugin.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <stdexcept>

namespace {
// How long WaitForCancel waits for the user before it gives up.
constexpr qint64 CancelWaitMs = 10000;
} // namespace

// UnitId gives "Unit"; any other id, including PlainId, gives "Plain".
QString TestDevicePlugin::model(int id)
{
    return id == UnitId ? QStringLiteral("Unit") : QStringLiteral("Plain");
}

// Ids other than UnitId fall back to the interface's default caption; downloadLabel follows the
// same rule.
QString TestDevicePlugin::portLabel(int id)
{
    return id == UnitId ? QStringLiteral("Cradle:") : DevicePluginInterface::portLabel(id);
}

QString TestDevicePlugin::downloadLabel(int id)
{
    return id == UnitId ? QStringLiteral("Fetch Rides") : DevicePluginInterface::downloadLabel(id);
}

// Records the call name, the port and the context's class name (empty for a null context). It then
// sends each scripted (text, percent) report through progress in order and runs the during hook,
// so the hook sees those reports already made. Last, it ends as the outcome says.
bool TestDevicePlugin::play(const QString &call, const QString &port, QObject *context,
                            ProgressCallback progress, CancelCallback isCancelled)
{
    m_script.calls.append(call);
    m_script.port = port;
    m_script.contextClass = context ? QByteArray(context->metaObject()->className()) : QByteArray();
    for (const auto &report : qAsConst(m_script.reports))
        progress(context, report.first, report.second);
    if (m_script.during)
        m_script.during();

    switch (m_script.outcome) {
    case TestDeviceScript::Succeed:
        return true;
    case TestDeviceScript::Fail:
        return false;
    case TestDeviceScript::ThrowStd:
        // One outcome throws a std::exception subclass, and the other throws an int, which derives
        // from no exception class.
        throw std::runtime_error("the link went away");
    case TestDeviceScript::ThrowOther:
        throw 42;
    // Polls every 5 ms, reporting 50 percent each time, until isCancelled is true or 10 s pass.
    // Either way it reports the cancellation message and returns false; a cancel after about 20 ms
    // gives roughly four waiting reports.
    case TestDeviceScript::WaitForCancel: {
        QElapsedTimer waited;
        waited.start();
        while (!isCancelled(context) && waited.elapsed() < CancelWaitMs) {
            progress(context, QStringLiteral("Waiting for records..."), 50);
            QThread::msleep(5);
        }
        progress(context, QStringLiteral("Error: Download cancelled."), 50);
        return false;
    }
    }
    // Reached only for an outcome value that the switch does not list.
    return false;
}

// The raw file, the versionDocument flag, the workouts and the message are all set before play.
// They are therefore in place even when play returns false or throws. Each scripted spec becomes a
// new ScriptedWorkout tied to liveWorkouts.
bool TestDevicePlugin::download(int, const QString &port, const QString &rawFile, QSqlDatabase &,
                                QList<CLogbridgeWorkout *> &workouts, QObject *context,
                                ProgressCallback progress, CancelCallback isCancelled,
                                QString &message)
{
    m_script.file = rawFile;
    m_script.versionDocumentSet = versionDocument != nullptr;
    for (const ScriptedWorkoutSpec &spec : qAsConst(m_script.workouts))
        workouts.append(new ScriptedWorkout(spec, &m_script.liveWorkouts));
    message = m_script.message;
    return play(QStringLiteral("download"), port, context, progress, isCancelled);
}

// Does not go through play, so it makes no progress reports. ThrowStd throws, only Succeed returns
// true, and every other outcome returns false.
bool TestDevicePlugin::configure(int, const QString &port, const QString &rawConfigFile,
                                 QSqlDatabase &, QWidget *parent)
{
    m_script.calls.append(QStringLiteral("configure"));
    m_script.port = port;
    m_script.file = rawConfigFile;
    m_script.parent = parent;
    m_script.versionDocumentSet = versionDocument != nullptr;
    if (m_script.outcome == TestDeviceScript::ThrowStd)
        throw std::runtime_error("the settings dialog broke");
    return m_script.outcome == TestDeviceScript::Succeed;
}

bool TestDevicePlugin::erase(int, const QString &port, QObject *context, ProgressCallback progress,
                             CancelCallback isCancelled)
{
    return play(QStringLiteral("erase"), port, context, progress, isCancelled);
}

bool TestDevicePlugin::update(int, const QString &port, QObject *context, ProgressCallback progress,
                              CancelCallback isCancelled)
{
    return play(QStringLiteral("update"), port, context, progress, isCancelled);
}

// The call is recorded even when the import is refused. The import fails when importAccepts is
// false or the file cannot be opened; otherwise it adds one workout whose comment is the file's
// first line, trimmed.
bool TestDevicePlugin::importFile(int id, QString path, QObject *,
                                  QList<CLogbridgeWorkout *> &workouts)
{
    m_script.calls.append(QStringLiteral("import %1").arg(id));
    QFile file(path);
    if (!m_script.importAccepts || !file.open(QIODevice::ReadOnly))
        return false;
    ScriptedWorkoutSpec spec;
    spec.comment = QString::fromUtf8(file.readLine()).trimmed();
    workouts.append(new ScriptedWorkout(spec, &m_script.liveWorkouts));
    return true;
}
