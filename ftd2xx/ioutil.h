// Bounded blocking reads from any QIODevice, the exception device code throws when a link
// fails, and the diagnostic line format of device code.
#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

class QIODevice;

// Thrown by device protocol code when a link fails; the reason goes to the debug log first.
class IOException : public QException
{
public:
    void raise() const override { throw *this; }
    IOException *clone() const override { return new IOException(*this); }
};

// Reads `length` bytes into buffer + offset. A read that brings nothing (the device's own
// time-out, or an error) costs one of the attempts; a read that brings bytes costs none.
// Returns the number of bytes read, short when the attempts ran out.
qint64 blocking_read(QIODevice *device, char *buffer, qint64 offset, qint64 length, int attempts);

// The same, returning the bytes read.
QByteArray blocking_read(QIODevice *device, qint64 length, int attempts);

// A device diagnostic as "<source>, line <line>: <message>".
QString deviceLogLine(const char *source, int line, const QString &message);
