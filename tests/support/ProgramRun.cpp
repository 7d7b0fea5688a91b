/*
 * Starts the program, waits up to the time-out for it to end and returns its exit code with all it
 * wrote to standard output and standard error; given environment entries are laid over a copy of
 * this process's environment.
 */
#include "ProgramRun.h"

#include <QDebug>
#include <QProcess>

namespace testsupport {

ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const QStringList &environment, int timeoutMs)
{
    QProcess process;
    if (!environment.isEmpty()) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : environment) {
            const int equals = entry.indexOf(QLatin1Char('='));
            variables.insert(entry.left(equals), entry.mid(equals + 1));
        }
        process.setProcessEnvironment(variables);
    }
    process.start(program, arguments);
    ProgramRun run;
    // A time-out or crash leaves exitCode at -1 and out and err empty; the process is killed and
    // briefly awaited so that it does not outlive the QProcess.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        qWarning() << program << "did not finish normally:" << process.errorString();
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace testsupport
