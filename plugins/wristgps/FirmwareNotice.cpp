/*
 * Tells the user about newer watch firmware and fetches the version document that decides it.
 * VersionDocumentRequest downloads the document over http or https and emits it only when the
 * reply is a parseable 200 answer. checkFirmwareAvailable then looks up the watch firmware's entry
 * in it and, when that is newer than the watch, shows a dialog whose download button opens the
 * entry's address through openWebPage.
 */
#include "FirmwareNotice.h"

#include "FirmwareAvailability.h"
#include "WatchLog.h"

#include <QDesktopServices>
#include <QDomDocument>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>

bool FirmwareNotice::openWebPage(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Only web addresses are handed to the desktop, so an entry's address cannot launch a local
    // file or another handler.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcWatch) << "Not opening" << url.toString() << "(not a web address)";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool FirmwareNotice::checkFirmwareAvailable(QWidget *parent, const QDomDocument *document,
                                            int watchVersion, const QString &title)
{
    // Returns true on every path, whether or not a notice was shown or the page was opened.
    if (!document)
        return true;
    const std::optional<FirmwareOffer> offer = FirmwareAvailability::offer(*document);
    if (!offer || !offer->isNewerThanWatch(watchVersion))
        return true;
    QMessageBox box(QMessageBox::Information, title,
                    QObject::tr("A new version of firmware is available for download"),
                    QMessageBox::Open | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Open)->setText(QObject::tr("Download Now"));
    box.button(QMessageBox::Cancel)->setText(QObject::tr("Later"));
    box.setDefaultButton(QMessageBox::Open);
    box.setEscapeButton(QMessageBox::Cancel);
    const QString available =
        QStringLiteral("%1.%2.%3").arg(offer->major).arg(offer->minor).arg(offer->build);
    const QString current = QStringLiteral("1.0.%1").arg(watchVersion);
    box.setDetailedText(
        QObject::tr("For more information goto:\n %1\nNew Version: %2\nCurrent Version: %3\n")
            .arg(offer->url, available, current));
    if (box.exec() == QMessageBox::Open)
        openWebPage(QUrl(offer->url));
    return true;
}

VersionDocumentRequest::VersionDocumentRequest(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &VersionDocumentRequest::finished);
}

bool VersionDocumentRequest::start(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    QNetworkRequest request(url);
    // A reply that stalls for TimeoutMs is aborted, so finished still runs and the request does
    // not hang.
    request.setTransferTimeout(TimeoutMs);
    m_manager->get(request);
    return true;
}

void VersionDocumentRequest::finished(QNetworkReply *reply)
{
    // Deleted later rather than at once because the reply is still in use by the manager's signal;
    // failed and non-200 replies are dropped without any signal.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        return;
    QDomDocument document;
    const QByteArray body = reply->readAll();
    qCDebug(lcWatch).noquote() << QString::fromUtf8(body);
    if (document.setContent(body))
        emit received(document);
}
