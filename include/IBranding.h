// Interface of the branding plug-in: the title, pictures and addresses the program shows.
#pragma once

#include <QPixmap>
#include <QString>
#include <QtPlugin>

class IBranding
{
public:
    virtual ~IBranding() = default;

    QString title;
    QString updateAddress;
    QPixmap splashPicture;
    QPixmap icon;
    QPixmap bannerLeft;
    QPixmap bannerRight;
    QPixmap bannerFill;
    QString webSiteAddress;
    QString helpAddress;
    QString devicesAddress;
    // The service's name, the welcome text and the sign-up address used by the first-run setup.
    QString serviceName;
    QString signUpAddress;
    QString webServiceHost;
};

#define IBranding_iid "com.corvexa.logbridge/IBranding/1.0"
Q_DECLARE_INTERFACE(IBranding, IBranding_iid)
