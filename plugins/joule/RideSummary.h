// One ride in a Joule unit's memory, as its summary reply lists it.
#pragma once

#include <QDateTime>
#include <QList>
#include <QtGlobal>

namespace Joule {

struct RideSummary
{
    // The entry's position in the summary reply; sent back to download or clear the ride.
    quint16 index = 0;
    QDateTime start;
    // Seconds; -1 when unknown.
    qint32 duration = -1;
    // Millimetres.
    quint64 distance = 0;
    quint16 pageCount = 0;
};

using RideSummaries = QList<RideSummary>;

} // namespace Joule
