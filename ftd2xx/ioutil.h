// Bounded blocking reads from any QIODevice, the exception device code throws when a link
// fails, and the diagnostic line format of device code.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QException>
#include <QString>

class QIODevice;

// Thrown by device protocol code when a link fails; the reason goes to the debug log first.
// It keeps what went wrong, so that the plug-in boundary can tell the user which it was.
class IOException : public QException
{
    Q_DECLARE_TR_FUNCTIONS(IOException)

public:
    enum class Kind {
        Timeout, // the unit did not answer in time
        IOError, // the port, or the device the download goes to, failed
        BadData, // what arrived is damaged or not what the protocol allows
    };

    IOException(Kind kind, const QString &message)
        : m_kind(kind)
        , m_message(message)
    {
    }

    Kind kind() const { return m_kind; }
    // What went wrong in the device code's own words, for the debug log.
    QString message() const { return m_message; }
    // What went wrong in the user's words, to follow a sentence such as "The download failed:".
    QString reason() const
    {
        switch (m_kind) {
        case Kind::Timeout:
            return tr("the unit did not answer");
        case Kind::IOError:
            return tr("the port failed");
        case Kind::BadData:
            return tr("the data was damaged");
        }
        return QString();
    }

    void raise() const override { throw *this; }
    IOException *clone() const override { return new IOException(*this); }

private:
    Kind m_kind;
    QString m_message;
};

// How a blocking_read ended.
enum class ReadStatus {
    Complete, // every byte asked for arrived
    TimedOut, // the attempts ran out while the device had nothing to give
    Failed,   // the device reported an error (or there was none); the read ended at once
};

// Reads `length` bytes into buffer + offset. A read that brings nothing costs one of the
// attempts; a read that brings bytes costs none; a read that fails ends the reading at once.
// Returns the number of bytes read, short when the attempts ran out or the device failed;
// status, when given, says which.
qint64 blocking_read(QIODevice *device, char *buffer, qint64 offset, qint64 length, int attempts,
                     ReadStatus *status = nullptr);

// The same, returning the bytes read.
QByteArray blocking_read(QIODevice *device, qint64 length, int attempts,
                         ReadStatus *status = nullptr);

// A device diagnostic as "<source>, line <line>: <message>".
QString deviceLogLine(const char *source, int line, const QString &message);
