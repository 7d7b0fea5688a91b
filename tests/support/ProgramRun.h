// Runs one of the build's programs to its end and keeps what it said.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ProgramRun
{
    // -1 when the program could not start, crashed or was stopped after the time-out.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program with the arguments; environment adds or replaces variables ("NAME=value")
// of this process's environment.
ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const QStringList &environment = {}, int timeoutMs = 60000);

} // namespace testsupport
