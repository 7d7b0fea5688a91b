// Writes workouts as an SDX file.
#pragma once

#include <QList>
#include <QString>

class CSdxWorkout;
class QIODevice;

class SdxWriter
{
public:
    // Writes one SDX document holding the workouts to an open device; creator is the writing
    // program's version text. False, with errorString() set, when the device fails.
    bool write(QIODevice *device, const QList<const CSdxWorkout *> &workouts,
               const QString &creator);
    QString errorString() const { return m_error; }

private:
    QString m_error;
};
