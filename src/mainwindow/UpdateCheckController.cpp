/*
 * Runs update checks and decides what the user sees. execute picks the address and starts the
 * request. complete receives the answer and either parks it in m_pending while held or passes it
 * to process. process first points every device plug-in at the new version document and takes
 * ownership of it, then offers the newer version or, for a non-silent check, says that none was
 * found. The last release processes a waiting answer, and the destructor clears plug-in pointers
 * that still refer to the owned document.
 */
#include "UpdateCheckController.h"

#include "CheckForUpdateRequest.h"
#include "DeviceEntry.h"
#include "DevicePluginInterface.h"
#include "DeviceRegistry.h"
#include "MainWindowLog.h"
#include "ProgramIdentity.h"
#include "ProgramSettings.h"
#include "UpdateVersion.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDomDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

UpdateCheckController::UpdateCheckController(const QString &brandingAddress,
                                             const QString &displayName,
                                             const DeviceRegistry &devices, QWidget *window)
    : QObject(window)
    , m_request(new CheckForUpdateRequest(QCoreApplication::applicationName(), QUrl(), this))
    , m_brandingAddress(brandingAddress)
    , m_displayName(displayName)
    , m_devices(devices)
    , m_window(window)
{
    connect(m_request, &CheckForUpdateRequest::updateCheckFailed, this,
            &UpdateCheckController::onFailed);
}

UpdateCheckController::~UpdateCheckController()
{
    // No plug-in keeps pointing at the document that goes with the window.
    for (int index = 0; const DeviceEntry *entry = m_devices.deviceAt(index); ++index) {
        if (entry->plugin->versionDocument == m_document.get())
            entry->plugin->versionDocument = nullptr;
    }
}

void UpdateCheckController::checkSilently()
{
    execute(true);
}

void UpdateCheckController::check()
{
    execute(false);
}

void UpdateCheckController::execute(bool silent)
{
    const QString configured = ProgramSettings::updateAddress();
    // A non-empty configured address wins over the branding address on every check, so a changed
    // setting takes effect without a restart.
    m_request->setAddress(QUrl(configured.isEmpty() ? m_brandingAddress : configured));
    m_request->execute(silent);
}

void UpdateCheckController::hold()
{
    ++m_holds;
}

void UpdateCheckController::release()
{
    if (m_holds > 0 && --m_holds == 0 && m_pending) {
        // Moving the answer out first empties m_pending before process runs, so an answer that
        // arrives during its modal boxes starts from an empty slot.
        std::unique_ptr<Answer> answer = std::move(m_pending);
        process(std::move(*answer));
    }
}

void UpdateCheckController::complete(const QStringList &newVersion, const QString &url, bool silent,
                                     QDomDocument *document)
{
    // The unique_ptr takes the document at once, so a pending answer that is replaced frees its
    // document.
    Answer answer{newVersion, url, silent, std::unique_ptr<QDomDocument>(document)};
    if (m_holds > 0) {
        // A later answer replaces one that waits; no plug-in has seen the waiting document.
        m_pending = std::make_unique<Answer>(std::move(answer));
        return;
    }
    process(std::move(answer));
}

void UpdateCheckController::process(Answer answer)
{
    keepDocument(std::move(answer.document));
    if (UpdateVersion::isNewer(answer.version, answer.silent,
                               ProgramSettings::ignoredUpdateVersion(), ProgramIdentity::version()))
        offer(answer.version, answer.url);
    else if (!answer.silent)
        QMessageBox::information(m_window, m_window->windowTitle(), tr("No updates found."));
}

void UpdateCheckController::keepDocument(std::unique_ptr<QDomDocument> document)
{
    for (int index = 0; const DeviceEntry *entry = m_devices.deviceAt(index); ++index)
        entry->plugin->versionDocument = document.get();
    m_document = std::move(document);
}

void UpdateCheckController::offer(const QStringList &version, const QString &url)
{
    QMessageBox box(QMessageBox::Information, m_window->windowTitle(),
                    tr("A new version of %1 is available for download").arg(m_displayName),
                    QMessageBox::NoButton, m_window);
    QPushButton *download = box.addButton(tr("Download Now"), QMessageBox::AcceptRole);
    QPushButton *later = box.addButton(tr("Remind Me Later"), QMessageBox::RejectRole);
    QPushButton *skip = box.addButton(tr("Skip this Update"), QMessageBox::DestructiveRole);
    box.setDefaultButton(download);
    // Escape counts as Remind Me Later, which leaves the settings as they are.
    box.setEscapeButton(later);
    box.exec();

    if (box.clickedButton() == download) {
        // Downloading clears the skipped version that Skip stores below.
        ProgramSettings::removeIgnoredUpdateVersion();
        const QUrl address(url);
        // The document names the page; only a web page is handed to the desktop.
        if (address.scheme() == QLatin1String("http") ||
            address.scheme() == QLatin1String("https")) {
            if (!QDesktopServices::openUrl(address))
                qCWarning(lcMainWindow) << "Cannot open" << url;
        } else {
            qCWarning(lcMainWindow) << "Not opening the download address" << url;
        }
    } else if (box.clickedButton() == skip) {
        // The version parts are stored joined by dots, so {"2","1","0"} becomes "2.1.0".
        ProgramSettings::setIgnoredUpdateVersion(version.join(QLatin1Char('.')));
    }
}

void UpdateCheckController::onFailed(bool silent)
{
    if (!silent)
        QMessageBox::information(m_window, m_window->windowTitle(),
                                 tr("The update server could not be reached."));
}
