// The default branding: the program's title, its pictures (drawn here) and its addresses.
#pragma once

#include "IBranding.h"

#include <QObject>

class BrandPlugin : public QObject, public IBranding
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IBranding_iid)
    Q_INTERFACES(IBranding)

public:
    BrandPlugin();
};
