// Notes the addresses the code under test asks the desktop to open; install it with
// QDesktopServices::setUrlHandler(scheme, &recorder, "open").
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace testsupport {

class AddressRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace testsupport
