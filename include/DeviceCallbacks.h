// The progress and cancel callbacks through which a running device operation reports to its caller.
#pragma once

class QObject;
class QString;

// Reports progress; percent runs from 0 to 100, an empty message moves only the bar.
typedef void (*ProgressCallback)(QObject *context, const QString &message, const double &percent);

// True once the user has asked to cancel the running operation.
typedef bool (*CancelCallback)(QObject *context);
