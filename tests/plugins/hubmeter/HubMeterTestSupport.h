// Byte fixtures, a parse shortcut and a log capture shared by the HubMeter decoder tests.
#pragma once

#include "Parser.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>

namespace hubmeter::test {

// A download stream: "WVU", the format code, version 1.0, then the records.
QByteArray stream(quint8 formatCode, std::initializer_list<Record> records = {});
QByteArray stream(quint8 formatCode, const QList<Record> &records);
QByteArray bytes(const Record &record);
Record record(const QByteArray &bytes);

// A time record for the given local date and time; marker is the record's byte 0.
Record timeRecord(quint8 marker, const QDate &date, const QTime &time);

// Decodes a whole stream held in memory.
bool parse(const QByteArray &stream, int gapSeconds, Workouts &workouts, QString *error = nullptr);

// Collects what the HubMeter category logs, debug lines included, while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &messages() const { return m_messages; }
    bool contains(const QString &message) const { return m_messages.contains(message); }
    // The messages with the "<source>, line <n>: " of device code lines taken off.
    QStringList deviceMessages() const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QStringList m_messages;
    QtMessageHandler m_previous;
};

} // namespace hubmeter::test
