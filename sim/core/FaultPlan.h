// The faults a simulated link injects, parsed from a text such as "delay=200;drop=3,7-9;pace".
#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace Sim {

// Byte positions of a stream, written as "3,7-9".
class IndexSet
{
public:
    static bool parse(const QString &text, IndexSet *set, QString *error);
    bool contains(qint64 index) const;
    bool isEmpty() const { return m_ranges.isEmpty(); }

private:
    struct Range
    {
        qint64 first;
        qint64 last;
    };
    QList<Range> m_ranges;
};

// Every fault is off unless named. Positions count from 0 over the bytes the device sends
// (or, for drop-host, the bytes the host writes), before any is dropped.
struct FaultPlan
{
    bool silent = false;     // "silent": the device never answers
    int delayMs = 0;         // "delay=ms": every answer comes this much later
    bool pace = false;       // "pace": answers leave at the line's baud rate
    IndexSet dropReply;      // "drop=positions": these answer bytes are lost
    IndexSet corruptReply;   // "corrupt=positions": these answer bytes arrive inverted
    IndexSet dropHost;       // "drop-host=positions": these host bytes never reach it
    qint64 unplugAfter = -1; // "unplug=n": the link breaks once n answer bytes arrived
    // "fail=name,name:n": these driver calls or port steps fail, every time or the first n
    // times; the value is how many failures are left, -1 for all of them.
    QMap<QString, int> failingCalls;
    int writeChunk = 0;         // "write-chunk=n": one write takes at most n bytes
    qint64 writeFailAfter = -1; // "write-fail-after=n": writes fail once n bytes went out
    // "write-stall-after=n": once n bytes went out, nothing more does (as when flow control
    // holds the line): a write waits out its time-out and takes nothing.
    qint64 writeStallAfter = -1;

    // Faults aimed at a step of the conversation: step n is the host's n-th write (from 0) that
    // reaches the device, and its answer is what the device sends while it takes that write.
    IndexSet dropInStep;     // "step-drop=steps": the middle byte of these answers is lost
    IndexSet corruptInStep;  // "step-corrupt=steps": the middle byte arrives inverted
    int silentFromStep = -1; // "step-silent=n": from step n on the device answers nothing
    // "step-unplug=n": the link breaks once the first half of step n's answer arrived (right
    // after the write when the step has no answer).
    int unplugInStep = -1;

    // Parses "name;name=value;...". Unknown names and bad values are errors, never ignored.
    static bool parse(const QString &text, FaultPlan *plan, QString *error);

    // Whether this call of `call` fails; counts it against a limited failure.
    bool fails(const QString &call);
};

} // namespace Sim
