/*
 * Builds a new list of thirteen fixed sport display names on every call, always in the same order
 * and ending with "Other".
 */
#include "CSdxSportType.h"

QStringList CSdxSportType::getDisplayNames()
{
    return {QStringLiteral("Swim"),    QStringLiteral("Bike"),     QStringLiteral("Run"),
            QStringLiteral("Brick"),   QStringLiteral("X-Train"),  QStringLiteral("Race"),
            QStringLiteral("Day off"), QStringLiteral("Mtn Bike"), QStringLiteral("Strength"),
            QStringLiteral("Custom"),  QStringLiteral("XC-Ski"),   QStringLiteral("Rowing"),
            QStringLiteral("Other")};
}
