// Hands saved workout files to the AXO application: starts it and sends it their paths.
#include "AxoDelivery.h"

#include "AxoHandOff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QThread>

Q_LOGGING_CATEGORY(lcAxoDelivery, "logbridge.axo.delivery", QtInfoMsg)

QStringList AxoDelivery::copyToTemporaryFolder(const QStringList &paths)
{
    QStringList copies;
    const QDir temporary(QDir::tempPath());
    for (const QString &path : paths) {
        const QFileInfo source(path);
        if (source.suffix().compare(QLatin1String("axo"), Qt::CaseInsensitive) == 0)
            continue;
        const QString target = temporary.absoluteFilePath(source.fileName());
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (!QFile::copy(path, target)) {
            qCWarning(lcAxoDelivery) << "Cannot copy" << path << "to" << target;
            continue;
        }
        copies.append(QDir::toNativeSeparators(target));
    }
    return copies;
}

bool AxoDelivery::handOffToAxo(const QStringList &paths, int edition) const
{
    const AxoHandOff link(edition);
    const QString executable = link.executablePath();
    if (executable.isEmpty() || paths.isEmpty())
        return false;
    const QStringList copies = copyToTemporaryFolder(paths);
    if (copies.isEmpty())
        return false;
    const QString joined = copies.join(QLatin1Char('|'));

    bool found = link.findWindow();
    if (!QProcess::startDetached(executable, {QStringLiteral("-Logbridge")}))
        qCDebug(lcAxoDelivery) << "Cannot start" << executable;
    if (!found) {
        QThread::msleep(m_timing.startWaitMs);
        for (int attempt = 0; attempt < m_timing.findTries && !found; ++attempt) {
            found = link.findWindow();
            if (!found)
                QThread::msleep(m_timing.findIntervalMs);
        }
        if (!found) {
            qCDebug(lcAxoDelivery) << "No AXO window" << link.serverName() << "appeared";
            return false;
        }
    }

    bool ready = link.isReady();
    for (int attempt = 0; attempt < m_timing.readyTries && !ready; ++attempt) {
        QThread::msleep(m_timing.readyIntervalMs);
        ready = link.isReady();
    }
    if (!ready)
        qCDebug(lcAxoDelivery) << "The AXO application did not report ready; sending anyway";
    return link.send(joined.toLocal8Bit());
}
