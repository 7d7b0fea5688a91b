// Finds the watch firmware's entry in the version document.
#include "FirmwareAvailability.h"

#include <QDomDocument>

const char FirmwareAvailability::ProductName[] = "Logbridge3_TIMEX_255_Firmware_MR2";

// Compares as if the watch were 1.0.watchVersion: a differing major or minor decides alone, and
// only 1.0.x looks at build. Example with watch version 12: 1.0.13 and 2.0.0 are newer, while
// 1.0.12 and 0.9.99 are not.
bool FirmwareOffer::isNewerThanWatch(int watchVersion) const
{
    if (major != 1)
        return major > 1;
    if (minor != 0)
        return minor > 0;
    return build > watchVersion;
}

QString FirmwareOffer::versionText() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build);
}

std::optional<FirmwareOffer> FirmwareAvailability::offer(const QDomDocument &document)
{
    // Takes the first Product element whose name attribute matches ProductName; missing numeric
    // attributes read as 0.
    const QDomNodeList products = document.elementsByTagName(QStringLiteral("Product"));
    for (int index = 0; index < products.size(); ++index) {
        const QDomElement product = products.at(index).toElement();
        if (!product.hasAttributes() ||
            product.attribute(QStringLiteral("name")) != QLatin1String(ProductName))
            continue;
        FirmwareOffer offer;
        offer.major = product.attribute(QStringLiteral("major")).toInt();
        offer.minor = product.attribute(QStringLiteral("minor")).toInt();
        offer.build = product.attribute(QStringLiteral("build")).toInt();
        offer.url = product.attribute(QStringLiteral("url"));
        return offer;
    }
    return std::nullopt;
}
