// Writes imported workouts as the converter's JSON document, streaming it file by file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class CLogbridgeWorkout;
class CSdxWorkout;
class QIODevice;

class WorkoutJsonWriter
{
public:
    // The device must be open for writing; the writer does not take ownership.
    explicit WorkoutJsonWriter(QIODevice *device);

    void begin();
    // One entry of "files"; deviceName is written as null when the file was not imported.
    void writeFile(const QString &path, bool imported, const QString &deviceName,
                   const QList<CLogbridgeWorkout *> &workouts);
    // Closes the document; false when any byte could not be written.
    bool end();

private:
    void writeWorkout(const CLogbridgeWorkout &workout);
    void writeDocumentParts(const CSdxWorkout &document);
    void flushIfFull();
    void flush();

    QIODevice *m_device;
    QByteArray m_buffer;
    bool m_firstFile = true;
    bool m_failed = false;
};
