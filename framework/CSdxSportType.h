// The sport names a workout can carry.
#pragma once

#include <QStringList>

class CSdxSportType
{
public:
    // The display names in the order the program lists them.
    static QStringList getDisplayNames();
};
