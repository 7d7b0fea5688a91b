// The wristgps plug-in's operations on the watch: the activity download, erase, the settings
// dialog and the firmware update, each under the one-watch rule.
#pragma once

#include "DeviceCallbacks.h"

#include <QList>
#include <QString>

#include <functional>

class CLogbridgeWorkout;
class QDomDocument;
class QObject;
class QWidget;

class WatchOperations
{
public:
    using Import = std::function<bool(const QString &path, QList<CLogbridgeWorkout *> &workouts)>;

    // title: "%1 %2" of manufacturer and model, for the boxes.
    explicit WatchOperations(const QString &title);

    // The version document of the last update check, not owned; may be null.
    void setVersionDocument(const QDomDocument *document) { m_document = document; }

    bool download(const QString &port, QList<CLogbridgeWorkout *> &workouts, QObject *context,
                  ProgressCallback progress, CancelCallback isCancelled, const Import &import);
    bool erase(const QString &port, QObject *context, ProgressCallback progress,
               CancelCallback isCancelled);
    bool configure(const QString &port, QWidget *parent);
    bool update(const QString &port, QObject *context, ProgressCallback progress,
                CancelCallback isCancelled);

    // The question before an erase, with the number of activities the watch holds.
    static QString eraseQuestion(const QString &port);

private:
    bool oneWatch(QObject *context, const QString &sentence) const;

    QString m_title;
    const QDomDocument *m_document = nullptr;
};
