#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <QWidget>

Q_LOGGING_CATEGORY(lcInstance, "logbridge.instance", QtInfoMsg)

namespace {
// The end of a message is the sender's disconnect; a stuck sender is dropped after this.
constexpr int ReceiveTimeoutMs = 5000;
constexpr int ConnectRetryMs = 50;

// The lock file in the temporary folder; empty when there is no temporary folder (Qt reports
// none when TMPDIR names a folder that does not exist), never a path in the current folder.
QString lockPathFor(const QString &key)
{
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        return QString();
    return QDir(temporary).filePath(key + QStringLiteral(".lock"));
}

QString lockErrorText(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::PermissionError:
        return QStringLiteral("no permission to write in its folder");
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("its folder is missing or cannot be written");
}
} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_lockPath(lockPathFor(key))
    , m_lock(m_lockPath)
{
    // A lock left by a process that died is recognised by its process id, whatever its age.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey(const QString &application)
{
    const QByteArray who = qgetenv("USER") + '\n' + QDir::homePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(who, QCryptographicHash::Sha1).toHex();
    return application + QLatin1Char('-') + QString::fromLatin1(hash.left(16));
}

bool SingleInstance::isRunning()
{
    if (m_lockPath.isEmpty()) {
        qCWarning(lcInstance) << "Single-instance hand-off is off: there is no temporary folder "
                                 "for the lock file";
        return false;
    }
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return false;
    if (m_lock.error() == QLockFile::LockFailedError)
        return true;
    // No lock file can be made (no writable temporary folder, say): nobody else can hold it
    // either, so this start goes on, alone but without the hand-off.
    qCWarning(lcInstance).noquote()
        << QStringLiteral("Single-instance hand-off is off: cannot create the lock file %1 (%2)")
               .arg(QDir::toNativeSeparators(m_lockPath), lockErrorText(m_lock.error()));
    return false;
}

bool SingleInstance::listen()
{
    if (m_server || !m_lock.isLocked())
        return false;
    // We hold the lock, so any server left under the key belongs to a dead process.
    QLocalServer::removeServer(m_key);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    if (m_server->listen(m_key))
        return true;
    qCWarning(lcInstance) << "Unable to listen for other instances:" << m_server->errorString();
    return false;
}

bool SingleInstance::sendMessage(const QString &message, int timeoutMs)
{
    // The running instance may hold the lock but not listen yet while it starts, so keep
    // trying until the time is up.
    const QDeadlineTimer deadline(timeoutMs);
    const auto remaining = [&deadline] {
        return int(qMax<qint64>(0, deadline.remainingTime()));
    };
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_key);
        if (socket.waitForConnected(remaining()))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(ConnectRetryMs);
    }
    socket.write(message.toUtf8());
    if (!socket.waitForBytesWritten(remaining()))
        return false;
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(remaining());
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        auto *buffer = new QByteArray;
        connect(socket, &QLocalSocket::readyRead, socket,
                [socket, buffer] { buffer->append(socket->readAll()); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const QString message = QString::fromUtf8(*buffer);
            delete buffer;
            socket->deleteLater();
            qCDebug(lcInstance) << "Message from another start:" << message;
            activateWindow();
            emit messageReceived(message);
        });
        // A sender that never hangs up is cut off; what it sent still counts.
        QTimer *guard = new QTimer(socket);
        guard->setSingleShot(true);
        connect(guard, &QTimer::timeout, socket, &QLocalSocket::abort);
        guard->start(ReceiveTimeoutMs);
    }
}

void SingleInstance::activateWindow()
{
    if (!m_window)
        return;
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
