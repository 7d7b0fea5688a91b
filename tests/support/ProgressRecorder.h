// The context and callbacks a test hands to a plug-in operation: every report is kept and, as in
// the main window's progress dialog, the first message holding "Error:" is the error text.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace testsupport {

class ProgressRecorder : public QObject
{
public:
    QStringList messages;
    QList<double> percents;
    QString errorText;
    // Asked after each report; true cancels the operation from then on.
    std::function<bool(const QString &message)> cancelWhen;
    bool cancelled = false;

    static void progress(QObject *context, const QString &message, const double &percent)
    {
        auto *self = static_cast<ProgressRecorder *>(context);
        self->messages.append(message);
        self->percents.append(percent);
        if (self->errorText.isEmpty() && message.contains(QLatin1String("Error:")))
            self->errorText = message;
        if (self->cancelWhen && self->cancelWhen(message))
            self->cancelled = true;
    }

    static bool isCancelled(QObject *context)
    {
        return static_cast<ProgressRecorder *>(context)->cancelled;
    }
};

} // namespace testsupport
