// The plug-in that opens SDX workout files from disk as if they came from a device.
#include "CSdxBrowse.h"

#include "CSdxBulkDevice.h"

#include <QFileDialog>
#include <QFileInfo>

// The plug-in owns its single device kind; the destructor deletes it.
CSdxBrowse::CSdxBrowse(QObject *parent)
    : QObject(parent)
{
    m_devices.append(new CSdxBulkDevice);
}

CSdxBrowse::~CSdxBrowse()
{
    qDeleteAll(m_devices);
}

CBulkDevice *CSdxBrowse::deviceFor(int id) const
{
    // A linear search. An id that no device reports gives null, which the public methods turn into
    // empty results or false.
    for (CBulkDevice *device : m_devices) {
        if (device->id() == id)
            return device;
    }
    return nullptr;
}

QList<int> CSdxBrowse::deviceIds()
{
    QList<int> ids;
    for (const CBulkDevice *device : qAsConst(m_devices))
        ids.append(device->id());
    return ids;
}

QString CSdxBrowse::manufacturer(int id)
{
    const CBulkDevice *device = deviceFor(id);
    return device ? device->manufacturer() : QStringLiteral("");
}

QString CSdxBrowse::model(int id)
{
    const CBulkDevice *device = deviceFor(id);
    return device ? device->model() : QStringLiteral("");
}

QStringList CSdxBrowse::ports(int id)
{
    const CBulkDevice *device = deviceFor(id);
    return device ? device->ports() : QStringList();
}

// The same labels are returned for every id.
QString CSdxBrowse::portLabel(int)
{
    return tr("Browse:");
}

QString CSdxBrowse::downloadLabel(int)
{
    return tr("Open Files");
}

QStringList CSdxBrowse::fileExtensions(int id)
{
    const CBulkDevice *device = deviceFor(id);
    return device ? device->fileExtensions() : QStringList();
}

void CSdxBrowse::report(const QString &message, double percent)
{
    // Reports go out only while download holds a callback; outside a download m_progress is null
    // and nothing is sent.
    if (m_progress)
        m_progress(m_context, message, percent);
}

bool CSdxBrowse::download(int id, const QString &port, const QString &, QSqlDatabase &,
                          QList<CLogbridgeWorkout *> &workouts, QObject *context,
                          ProgressCallback progress, CancelCallback, QString &)
{
    CBulkDevice *device = deviceFor(id);
    if (!device)
        return false;
    // The callback and context are kept in members so report can reach them. From here on they are
    // cleared on every return path.
    m_progress = progress;
    m_context = context;
    report(QString(), 0);

    m_folder = device->lastPath(port);
    const QString filter = device->fileFilter(port);
    // An empty folder or filter ends the download before any file dialog is shown.
    if (m_folder.isEmpty() || filter.isEmpty()) {
        m_progress = nullptr;
        m_context = nullptr;
        return false;
    }

    const QStringList files = QFileDialog::getOpenFileNames(
        qobject_cast<QWidget *>(context), tr("Select one or more files to open"), m_folder, filter);
    if (!files.isEmpty()) {
        // The folder of the first chosen file is remembered, both in m_folder and through the
        // device's setLastPath.
        m_folder = QFileInfo(files.first()).absolutePath();
        device->setLastPath(m_folder);
    }
    for (int index = 0; index < files.size(); ++index) {
        // A refused file adds nothing; the remaining files are still read.
        importFile(id, files.at(index), nullptr, workouts);
        // Each report gives the share of files done before this one: with 4 files the reports are
        // 0, 25, 50 and 75, and then 100 after the loop.
        report(QFileInfo(files.at(index)).fileName(), double(index) / files.size() * 100);
    }

    report(QString(), 100);
    m_progress = nullptr;
    m_context = nullptr;
    // True even when the user cancelled or every file was refused; the caller sees the outcome
    // only in what was appended to workouts.
    return true;
}

bool CSdxBrowse::importFile(int id, QString path, QObject *context,
                            QList<CLogbridgeWorkout *> &workouts)
{
    CBulkDevice *device = deviceFor(id);
    return device && device->parseFile(path, context, workouts);
}

bool CSdxBrowse::configure(int, const QString &, const QString &, QSqlDatabase &, QWidget *)
{
    // There is nothing to configure, so this always reports success.
    return true;
}
