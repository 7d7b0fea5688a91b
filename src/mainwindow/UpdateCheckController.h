// The main window's side of the update check: where the version document is read, the offer of
// a newer version, the skipped version, and the document that device plug-ins read.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CheckForUpdateRequest;
class DeviceRegistry;
class QDomDocument;
class QWidget;

class UpdateCheckController : public QObject
{
    Q_OBJECT

public:
    // brandingAddress is where the document is published unless the setting "update/url" says
    // otherwise; displayName names the program in the offer; window parents the boxes.
    UpdateCheckController(const QString &brandingAddress, const QString &displayName,
                          const DeviceRegistry &devices, QWidget *window);
    ~UpdateCheckController() override;

    CheckForUpdateRequest *request() const { return m_request; }
    // The document of the last completed check; null until one completed.
    QDomDocument *versionDocument() const { return m_document.get(); }

    // A check that reports only a newer version, and one that also says when there is none.
    void checkSilently();
    void check();

    // While held (a device operation runs and a plug-in may be reading the document), an answer
    // waits: the document stays as it is and no box opens until the hold is released.
    void hold();
    void release();

    // An answer of the request; takes document.
    void complete(const QStringList &newVersion, const QString &url, bool silent,
                  QDomDocument *document);

private:
    struct Answer
    {
        QStringList version;
        QString url;
        bool silent = false;
        std::unique_ptr<QDomDocument> document;
    };

    void execute(bool silent);
    void onFailed(bool silent);
    void process(Answer answer);
    // Points every plug-in at the new document before the old one goes.
    void keepDocument(std::unique_ptr<QDomDocument> document);
    void offer(const QStringList &version, const QString &url);

    CheckForUpdateRequest *m_request;
    QString m_brandingAddress;
    QString m_displayName;
    const DeviceRegistry &m_devices;
    QWidget *m_window;
    std::unique_ptr<QDomDocument> m_document;
    std::unique_ptr<Answer> m_pending;
    int m_holds = 0;
};
