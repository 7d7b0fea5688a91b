// Whether the version document publishes firmware newer than the watch's.
#pragma once

#include <QString>

#include <optional>

class QDomDocument;

struct FirmwareOffer
{
    int major = 0;
    int minor = 0;
    int build = 0;
    QString url;

    // The watch's own version n counts as 1.0.n.
    bool isNewerThanWatch(int watchVersion) const;
    QString versionText() const;
};

class FirmwareAvailability
{
public:
    static const char ProductName[];

    // The watch firmware's entry of the document, if it has one.
    static std::optional<FirmwareOffer> offer(const QDomDocument &document);
};
