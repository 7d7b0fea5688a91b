// One registered device kind: an id within the plug-in that serves it.
#pragma once

#include <QString>

class DevicePluginInterface;

struct DeviceEntry
{
    int id = 0;
    QString manufacturer;
    QString model;
    QString libraryPath;
    DevicePluginInterface *plugin = nullptr;
};
