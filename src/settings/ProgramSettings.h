// The program's own settings in the per-user settings store: one typed accessor per key, with
// the value an unset key reads as. Plug-ins keep their keys ("device/<plug-in>/...") themselves.
#pragma once

#include <QByteArray>
#include <QString>

class ProgramSettings
{
public:
    // "SaveTo": the save destination new workouts get; unset or not a number reads as Web.
    static int saveTo();
    static void setSaveTo(int destination);

    // "export/folder": where the Folder destination saves; unset or empty reads as the user's
    // documents folder.
    static QString exportFolder();
    static void setExportFolder(const QString &folder);
    // "export/format": the file format of Folder saves ("fit", "tcx", "gpx" or "csv"); unset
    // reads as "fit".
    static QString exportFormat();
    static void setExportFormat(const QString &format);

    // "DefaultSport": the sport new workouts get; empty when unset.
    static QString defaultSport();
    static void setDefaultSport(const QString &sport);

    // "ConfirmFileUpload": whether Save asks first; unset reads as false.
    static bool confirmFileUpload();
    static bool isConfirmFileUploadSet();
    static void setConfirmFileUpload(bool confirm);

    // "network/usessl": whether the web service is called over HTTPS; unset reads as true.
    static bool useSsl();
    static void setUseSsl(bool useSsl);

    // "network/host": a "host" or "host:port" that replaces the branding's service host; empty
    // when unset.
    static QString serviceHost();

    // "IgnoredUpdateVersion": the published version the user chose to skip; empty when unset.
    static QString ignoredUpdateVersion();
    static void setIgnoredUpdateVersion(const QString &version);
    static void removeIgnoredUpdateVersion();

    // "update/url": an address of the version document that replaces the branding's; empty
    // when unset.
    static QString updateAddress();

    // "import/maxSamples": the samples one imported file may decode into before it is refused
    // as too large; unset or not a positive number reads as 10 million.
    static qint64 maxImportSamples();

    // "window/geometry": the main window's size and place when it was last closed, as
    // QWidget::saveGeometry() gives it; empty when unset.
    static QByteArray windowGeometry();
    static void setWindowGeometry(const QByteArray &geometry);
};
