// Chooses the simulated Joule unit that the next opened adapter leads to, for the link, plug-in
// and window tests.
#pragma once

#include <QByteArray>
#include <QString>

namespace joule::test {

// model: "joulegps" or "joule10"; options and faults as LOGBRIDGE_SIM_OPTIONS and
// LOGBRIDGE_SIM_FAULTS take them.
inline void configureUnit(const QByteArray &model, const QString &options = QString(),
                          const QString &faults = QString())
{
    qputenv("LOGBRIDGE_SIM_MODEL", model);
    qputenv("LOGBRIDGE_SIM_OPTIONS", options.toUtf8());
    qputenv("LOGBRIDGE_SIM_FAULTS", faults.toUtf8());
}

inline void clearUnit()
{
    qunsetenv("LOGBRIDGE_SIM_MODEL");
    qunsetenv("LOGBRIDGE_SIM_OPTIONS");
    qunsetenv("LOGBRIDGE_SIM_FAULTS");
    qunsetenv("LOGBRIDGE_SIM_SCENARIO");
}

} // namespace joule::test
