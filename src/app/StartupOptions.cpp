/*
 * Turns the raw argument list into StartupOptions in a single forward scan, and builds the
 * one-line usage text.
 */
#include "StartupOptions.h"

namespace {
QString valueOf(const QString &argument)
{
    const int equals = argument.indexOf(QLatin1Char('='));
    // "--locale=de" gives "de"; a bare "--locale" gives "--locale" itself.
    return equals < 0 ? argument : argument.mid(equals + 1);
}

bool matches(const QString &argument, const char *option)
{
    // A case-insensitive prefix test, so "--LOCALE=fr" matches and so does any longer word that
    // starts with an option.
    return argument.startsWith(QLatin1String(option), Qt::CaseInsensitive);
}
} // namespace

StartupOptions StartupOptions::parse(const QStringList &arguments)
{
    StartupOptions options;
    for (const QString &argument : arguments) {
        if (matches(argument, "--help")) {
            options.help = true;
            // Options after "--help" stay unread; those before it keep what they set.
            break;
        }
        if (matches(argument, "--locale"))
            options.locale = valueOf(argument);
        else if (matches(argument, "--branding"))
            options.branding = valueOf(argument);
        else if (matches(argument, "--kiosk"))
            options.kiosk = true;
    }
    return options;
}

QString StartupOptions::usage(const QString &program)
{
    return QStringLiteral("USAGE: %1 [--branding=brand] [--locale=ISO_639] [--kiosk] [--help]")
        .arg(program);
}
