// Chooses the simulated PowerControl VI/7 head unit that the next opened adapter leads to.
#pragma once

#include <QString>

namespace cranksix::test {

inline const QString ModelName = QStringLiteral("cranksix");

// Options and faults as LOGBRIDGE_SIM_OPTIONS and LOGBRIDGE_SIM_FAULTS take them.
inline void configureUnit(const QString &options, const QString &faults = QString())
{
    qputenv("LOGBRIDGE_SIM_MODEL", ModelName.toUtf8());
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

} // namespace cranksix::test
