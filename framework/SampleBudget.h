// Bounds the samples that decoding one file may build, far beyond any real device, so that a
// few megabytes of hostile input cannot make the program take gigabytes of memory.
#pragma once

#include <QtGlobal>

// An importer opens a budget around the decoding of one file. While it is open, every workout
// on the same thread counts the samples it appends (and caps the room it reserves) against it;
// samples past the limit are dropped and the budget reports itself exceeded, so that the
// importer can refuse the file whatever the decoder made of it. Without an open budget nothing
// is counted.
class SampleBudget
{
public:
    explicit SampleBudget(qint64 limit);
    ~SampleBudget();
    SampleBudget(const SampleBudget &) = delete;
    SampleBudget &operator=(const SampleBudget &) = delete;

    qint64 limit() const { return m_limit; }
    // True once a sample past the limit was offered.
    bool isExceeded() const { return m_exceeded; }

    // Counts one sample against the thread's open budget: false when it is past the limit and
    // must be dropped. Always true without an open budget.
    static bool admitSample();
    // How many of wanted more samples a workout may reserve room for: what the open budget
    // has not yet handed out to other reservations of the same file.
    static qint64 reservableSamples(qint64 wanted);
    // Samples the thread's open budget still admits; the largest number without one.
    static qint64 remainingSamples();
    // True when the thread's open budget is exceeded: decoders may stop early.
    static bool isExhausted();

private:
    const qint64 m_limit;
    qint64 m_admitted = 0;
    qint64 m_reserved = 0;
    bool m_exceeded = false;
    SampleBudget *m_previous;
};
