// Byte fixtures, a parse shortcut and a log capture shared by the HubMeter decoder tests.
#include "HubMeterTestSupport.h"

#include "ParseRides.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cstring>

namespace hubmeter::test {

namespace {
// The LogCapture alive now, which the static handler appends to. It is null when none lives, and a
// second capture would replace the first.
LogCapture *s_capture = nullptr;
} // namespace

QByteArray stream(quint8 formatCode, std::initializer_list<Record> records)
{
    return stream(formatCode, QList<Record>(records));
}

QByteArray stream(quint8 formatCode, const QList<Record> &records)
{
    // The header is six bytes: "WVU", the format code, then 1 and 0 for version 1.0. Each record
    // then adds RecordSize bytes.
    QByteArray data("WVU");
    data.append(char(formatCode)).append(char(1)).append(char(0));
    for (const Record &r : records)
        data.append(bytes(r));
    return data;
}

QByteArray bytes(const Record &record)
{
    return QByteArray(reinterpret_cast<const char *>(record.data()), RecordSize);
}

Record record(const QByteArray &bytes)
{
    // The record is zero-filled first, so shorter input leaves the remaining bytes zero, and
    // longer input is cut to RecordSize.
    Record r{};
    std::memcpy(r.data(), bytes.constData(), size_t(qMin(bytes.size(), RecordSize)));
    return r;
}

Record timeRecord(quint8 marker, const QDate &date, const QTime &time)
{
    // The seconds are split: second >> 3 goes into the top three bits of the day byte and second &
    // 7 into those of the hour byte. For 2012-07-15 13:45:37, 37 >> 3 = 4 and 37 & 7 = 5, so day
    // 15 becomes 0x8F and hour 13 becomes 0xAD, giving 0C 07 8F AD 2D after the marker.
    const int second = time.second();
    return {marker,
            quint8(date.year() - 2000),
            quint8(date.month()),
            quint8(date.day() | ((second >> 3) << 5)),
            quint8(time.hour() | ((second & 7) << 5)),
            quint8(time.minute())};
}

bool parse(const QByteArray &data, int gapSeconds, Workouts &workouts, QString *error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QString reason;
    const bool ok = tryParseRides(&buffer, gapSeconds, nullptr, workouts, reason);
    // error receives the reason only when a pointer is given; the return value is tryParseRides's
    // own.
    if (error)
        *error = reason;
    return ok;
}

LogCapture::LogCapture()
{
    // This turns the category's debug lines on so they reach the handler at all. The destructor
    // undoes the three steps in reverse order.
    QLoggingCategory::setFilterRules(QStringLiteral("logbridge.hubmeter.debug=true"));
    s_capture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    s_capture = nullptr;
    QLoggingCategory::setFilterRules(QString());
}

QStringList LogCapture::deviceMessages() const
{
    // The greedy ".+" backtracks to the last ", line <n>: ", and DotMatchesEverythingOption lets
    // multi-line messages match too. Messages without that prefix are kept whole.
    static const QRegularExpression deviceLine(QStringLiteral("^.+, line \\d+: (.*)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    QStringList result;
    for (const QString &line : m_messages) {
        const QRegularExpressionMatch match = deviceLine.match(line);
        result.append(match.hasMatch() ? match.captured(1) : line);
    }
    return result;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Only an exact category match is captured, and such messages are not passed on. All others go
    // to the previous handler, or are dropped if there is none.
    if (s_capture && context.category && std::strcmp(context.category, "logbridge.hubmeter") == 0)
        s_capture->m_messages.append(text);
    else if (s_capture && s_capture->m_previous)
        s_capture->m_previous(type, context, text);
}

} // namespace hubmeter::test
