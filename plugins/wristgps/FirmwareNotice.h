// Tells the user when the version document publishes newer watch firmware, and fetches that
// document for the settings dialog.
#pragma once

#include <QObject>
#include <QUrl>

class QDomDocument;
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

class FirmwareNotice
{
public:
    // Offers the published firmware when it is newer than the watch's; always true.
    static bool checkFirmwareAvailable(QWidget *parent, const QDomDocument *document,
                                       int watchVersion, const QString &title);
    // Opens a web address in the desktop's browser, http and https ones only.
    static bool openWebPage(const QUrl &url);
};

// The settings dialog's own request for the version document: only http and https addresses, a
// bounded wait, and nothing but a complete 200 answer counts.
class VersionDocumentRequest : public QObject
{
    Q_OBJECT

public:
    static constexpr int TimeoutMs = 15000;
    static constexpr char UrlSetting[] = "device/wristgps/VersionDocumentUrl";

    explicit VersionDocumentRequest(QObject *parent = nullptr);
    // False when the address is not http or https.
    bool start(const QUrl &url);

signals:
    void received(const QDomDocument &document);

private:
    void finished(QNetworkReply *reply);

    QNetworkAccessManager *m_manager;
};
