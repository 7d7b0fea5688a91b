/*
 * Fetches a published version document over HTTP and reports the entry for one product. execute()
 * sends a GET through the object's own network manager and stores the silent flag in the request
 * itself, so several checks can be in flight and each answer still knows its own flag. The
 * manager's finished signal leads to requestDidFinish(). That method turns a network error or
 * time-out into updateCheckFailed. Otherwise it searches the parsed document for the first Product
 * whose name matches and hands the document to the receiver.
 */
#include "CheckForUpdateRequest.h"

#include "ProgramIdentity.h"

#include <QDomDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

Q_LOGGING_CATEGORY(lcUpdateCheck, "logbridge.updatecheck", QtInfoMsg)

namespace {
// Where a request keeps whether its check is silent.
constexpr QNetworkRequest::Attribute SilentAttribute = QNetworkRequest::User;
// The most of a version document read; a real one is a few kilobytes.
constexpr qint64 MaxDocumentBytes = 4 * 1024 * 1024;
} // namespace

CheckForUpdateRequest::CheckForUpdateRequest(const QString &productName, const QUrl &address,
                                             QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_productName(productName)
    , m_address(address)
{
    connect(m_manager, &QNetworkAccessManager::finished, this,
            &CheckForUpdateRequest::requestDidFinish);
}

CheckForUpdateRequest::~CheckForUpdateRequest() = default;

QString CheckForUpdateRequest::userAgent()
{
    // The form the update server has always been sent, whatever the platform.
    return QStringLiteral("Logbridge_%1_windows").arg(ProgramIdentity::version());
}

void CheckForUpdateRequest::execute(bool silent)
{
    // An address that cannot be used fails at once and synchronously, before any request exists.
    if (!m_address.isValid() || m_address.isEmpty()) {
        qCWarning(lcUpdateCheck) << "No address to check for updates";
        emit updateCheckFailed(silent);
        return;
    }
    QNetworkRequest request(m_address);
    request.setRawHeader("User-Agent", userAgent().toUtf8());
    request.setAttribute(SilentAttribute, silent);
    // An unanswered check ends quietly instead of waiting for ever.
    request.setTransferTimeout(m_answerTimeoutMs);
    qCDebug(lcUpdateCheck) << "Checking" << m_address << (silent ? "silently" : "");
    m_manager->get(request);
}

void CheckForUpdateRequest::requestDidFinish(QNetworkReply *reply)
{
    // deleteLater is used because the reply is still read below while its finished signal is
    // handled.
    reply->deleteLater();
    const bool silent = reply->request().attribute(SilentAttribute).toBool();
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcUpdateCheck) << "Update check failed:" << reply->errorString();
        emit updateCheckFailed(silent);
        return;
    }
    auto document = std::make_unique<QDomDocument>();
    QString parseError;
    // At most MaxDocumentBytes are read. A parse failure is only logged, and the search below then
    // runs on whatever the document holds.
    if (!document->setContent(reply->read(MaxDocumentBytes), &parseError))
        qCWarning(lcUpdateCheck) << "Unreadable version document:" << parseError;

    const QDomNodeList products = document->elementsByTagName(QStringLiteral("Product"));
    for (int index = 0; index < products.count(); ++index) {
        const QDomElement product = products.at(index).toElement();
        // Names are matched without regard to case, so "logbridge" matches "LogBridge"; an element
        // with no attributes at all is skipped.
        if (!product.hasAttributes() ||
            product.attribute(QStringLiteral("name")).compare(m_productName, Qt::CaseInsensitive) !=
                0)
            continue;
        const QStringList version = {product.attribute(QStringLiteral("major")),
                                     product.attribute(QStringLiteral("minor")),
                                     product.attribute(QStringLiteral("build"))};
        const QString url = product.attribute(QStringLiteral("url"));
        // The receiver owns the document, so only the first match hands it over.
        emit updateCheckDidComplete(version, url, silent, document.release());
        return;
    }
    // When no Product matches, neither signal is emitted and the unique_ptr frees the document.
    qCDebug(lcUpdateCheck) << "No entry for" << m_productName << "in the version document";
}
