// The command-line options the program understands.
#pragma once

#include <QStringList>

struct StartupOptions
{
    bool help = false;
    bool kiosk = false;
    QString locale;
    QString branding;

    // Reads the arguments in order (the program path included). Each is matched without regard
    // to case, as a prefix, against "--help", "--locale", "--branding" and "--kiosk", the first
    // match deciding; "--help" ends the scan. A value is what follows the first "=", or the
    // whole argument when there is none. Other arguments are ignored.
    static StartupOptions parse(const QStringList &arguments);
    static QString usage(const QString &program);
};
