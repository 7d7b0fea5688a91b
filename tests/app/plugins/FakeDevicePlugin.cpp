/*
 * Gives ids 7 and 8 the same display name, Fake Twin, with id 9 as Fake Other, each id claiming
 * different file extensions.
 */
#include "FakeDevicePlugin.h"

QString FakeDevicePlugin::manufacturer(int)
{
    return QStringLiteral("Fake");
}

QString FakeDevicePlugin::model(int id)
{
    return id == 9 ? QStringLiteral("Other") : QStringLiteral("Twin");
}

QStringList FakeDevicePlugin::fileExtensions(int id)
{
    if (id == 8)
        return {QStringLiteral("Fit")};
    if (id == 9)
        return {QStringLiteral("fit"), QStringLiteral("raw")};
    return {};
}
