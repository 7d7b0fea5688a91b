// A kind of device whose workouts come from files on disk rather than from a link.
#pragma once

#include <QList>
#include <QStringList>

class CLogbridgeWorkout;
class QObject;

class CBulkDevice
{
public:
    virtual ~CBulkDevice() = default;

    virtual int id() const = 0;
    virtual QString manufacturer() const = 0;
    virtual QString model() const = 0;
    virtual QStringList ports() const = 0;
    virtual QStringList fileExtensions() const = 0;
    // The folder in which the file dialog opens.
    virtual QString lastPath(const QString &port) const = 0;
    // Remembers the folder of the files chosen last; a device kind may ignore it.
    virtual void setLastPath(QString) {}
    virtual QString fileFilter(const QString &port) const = 0;
    // Reads one file and appends its workouts; false when the file is refused.
    virtual bool parseFile(QString path, QObject *context,
                           QList<CLogbridgeWorkout *> &workouts) = 0;
};
