// Progress reporting for device code: a callback adapter and monitors with a value range.
#pragma once

#include "DeviceCallbacks.h"

#include <QString>

class QObject;

// Binds the plug-in callbacks to their context, so device code can report without knowing it.
class DeviceCallbackAdapter
{
public:
    DeviceCallbackAdapter(QObject *context = nullptr, ProgressCallback progress = nullptr,
                          CancelCallback isCancelled = nullptr)
        : m_context(context)
        , m_progress(progress)
        , m_isCancelled(isCancelled)
    {
    }

    void progress(const QString &text, double percent) const;
    bool isCancelled() const;

private:
    QObject *m_context;
    ProgressCallback m_progress;
    CancelCallback m_isCancelled;
};

// A value moving between a minimum and a maximum; reports go nowhere unless a subclass sends
// them on. The cancelled flag can be raised by whoever owns the monitor.
class ProgressMonitor
{
public:
    virtual ~ProgressMonitor() = default;

    double minimum() const { return m_minimum; }
    void setMinimum(double minimum) { m_minimum = minimum; }
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum) { m_maximum = maximum; }
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    void setRange(double minimum, double maximum);

    // Advances the value by step and reports.
    void progress(const QString &text, double step);
    // Sets the value and reports.
    void progressWithValue(const QString &text, double value);
    // The value as a percentage of the range, 0 when the range is empty.
    double percent() const;

    virtual bool isCancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }

protected:
    virtual void report(const QString &, double) {}

private:
    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 0;
    bool m_cancelled = false;
};

// A monitor that sends every report to the plug-in callbacks as a percentage.
class CallbackProgressMonitor : public ProgressMonitor
{
public:
    CallbackProgressMonitor(QObject *context, ProgressCallback progress, CancelCallback isCancelled)
        : m_adapter(context, progress, isCancelled)
    {
    }

    bool isCancelled() const override;

protected:
    void report(const QString &text, double percent) override;

private:
    DeviceCallbackAdapter m_adapter;
};
