// The bytes the host wrote to the simulated D2XX adapter, read from its call log.
#pragma once

#include "SimD2xxControl.h"

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QRegularExpression>

namespace joule::test {

// The simulated library's call log and its clearing; false when the library on the path is not
// the simulated one.
inline bool resolveCallLog(SimD2xx::CallLogFn *callLog, SimD2xx::ClearCallLogFn *clearCallLog)
{
    QLibrary driver(QStringLiteral("ftd2xx"));
    if (!driver.load())
        return false;
    *callLog = reinterpret_cast<SimD2xx::CallLogFn>(driver.resolve(SimD2xx::CallLogName));
    *clearCallLog =
        reinterpret_cast<SimD2xx::ClearCallLogFn>(driver.resolve(SimD2xx::ClearCallLogName));
    return *callLog && *clearCallLog;
}

// One entry per successful FT_Write call, in order.
inline QList<QByteArray> adapterWrites(SimD2xx::CallLogFn callLog)
{
    static const QRegularExpression write(QStringLiteral("^FT_Write \\[([0-9a-f ]*)\\] -> 0"),
                                          QRegularExpression::MultilineOption);
    QList<QByteArray> writes;
    QRegularExpressionMatchIterator it = write.globalMatch(QString::fromLatin1(callLog()));
    while (it.hasNext())
        writes.append(QByteArray::fromHex(it.next().captured(1).toLatin1()));
    return writes;
}

} // namespace joule::test
