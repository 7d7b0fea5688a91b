// How the PowerControl VI/7 link reaches the adapter: whole writes and reads bounded by the
// adapter's read time-out.
#pragma once

#include <QString>
#include <QtGlobal>

namespace cranksix {

class ISRMTransport
{
public:
    virtual ~ISRMTransport() = default;
    // Returns the count written.
    virtual qint64 write(const char *bytes, qint64 count) = 0;
    // Waits until `count` bytes arrived or the read time-out passed; returns the count read.
    virtual qint64 read(char *buffer, qint64 count) = 0;
    virtual bool open(const QString &port) = 0;
};

// Where the link reports its steps and asks whether the user cancelled; both let the host
// process its events.
class ISRMReporter
{
public:
    virtual ~ISRMReporter() = default;
    // Progress is a percentage, 0 for a step that starts, -1 for errors and notices.
    virtual void report(const QString &text, int progress) = 0;
    virtual bool isCancelled() = 0;
};

} // namespace cranksix
