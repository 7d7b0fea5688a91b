// The link to a running AXO application over a local socket named after its window class.
#include "AxoHandOff.h"

#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>

// Info and higher messages are shown by default; debug messages need the category enabled.
Q_LOGGING_CATEGORY(lcAxo, "logbridge.axo", QtInfoMsg)

namespace {

// An empty name fails at once, without trying to connect; otherwise this waits up to timeoutMs.
bool connectTo(QLocalSocket &socket, const QString &name, int timeoutMs)
{
    if (name.isEmpty())
        return false;
    socket.connectToServer(name);
    return socket.waitForConnected(timeoutMs);
}

} // namespace

AxoHandOff::AxoHandOff(int edition, int ioTimeoutMs)
    : m_edition(edition)
    , m_ioTimeoutMs(ioTimeoutMs)
{
    // Any other edition leaves the server name empty, so socketPath() is empty and every
    // connection fails.
    if (edition == 2)
        m_serverName = QStringLiteral("CORVEXA_AXO_WNDCLASS");
    else if (edition == 3)
        m_serverName = QStringLiteral("CORVEXA_AXO4_WNDCLASS");
}

QString AxoHandOff::runtimeFolder()
{
    // Qt checks that the folder is the user's own and only the user's (0700), falling back to
    // a private folder it makes when XDG_RUNTIME_DIR is unset.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString AxoHandOff::socketPath() const
{
    const QString folder = runtimeFolder();
    if (m_serverName.isEmpty() || folder.isEmpty())
        return QString();
    return QDir(folder).filePath(m_serverName);
}

QString AxoHandOff::executablePath() const
{
    QString key;
    if (m_edition == 2)
        key = QStringLiteral("AppPaths/AxoDesk.exe");
    else if (m_edition == 3)
        key = QStringLiteral("AppPaths/AXO4.exe");
    else
        return QString();
    // A default QSettings reads the application's own settings. Whitespace around the stored path
    // is dropped.
    return QSettings().value(key).toString().trimmed();
}

bool AxoHandOff::findWindow() const
{
    QLocalSocket socket;
    // Only tests that the server accepts a connection; nothing is sent.
    const bool found = connectTo(socket, socketPath(), m_ioTimeoutMs);
    if (found)
        socket.disconnectFromServer();
    return found;
}

bool AxoHandOff::isReady() const
{
    QLocalSocket socket;
    if (!connectTo(socket, socketPath(), m_ioTimeoutMs))
        return false;
    socket.write(&ReadyProbe, 1);
    if (!socket.waitForBytesWritten(m_ioTimeoutMs))
        return false;
    // Waits only when no answer is buffered yet, since an answer that has already arrived would
    // not wake the wait.
    if (!socket.bytesAvailable() && !socket.waitForReadyRead(m_ioTimeoutMs))
        return false;
    char answer = 0;
    // No byte, or a zero byte, means not ready.
    const bool ready = socket.read(&answer, 1) == 1 && answer != 0;
    socket.disconnectFromServer();
    return ready;
}

QByteArray AxoHandOff::encodeMessage(const QByteArray &text)
{
    // An 8-byte header: the identifier at offset 0 and the text length at offset 4. A 5-byte text
    // gives 13 bytes, the length stored as 05 00 00 00.
    QByteArray message(8, Qt::Uninitialized);
    qToLittleEndian<quint32>(MessageId, message.data());
    qToLittleEndian<quint32>(quint32(text.size()), message.data() + 4);
    return message + text;
}

bool AxoHandOff::send(const QByteArray &text) const
{
    QLocalSocket socket;
    if (!connectTo(socket, socketPath(), m_ioTimeoutMs))
        return false;
    const QByteArray message = encodeMessage(text);
    if (socket.write(message) != message.size())
        return false;
    // Each wait gets the full time-out, so a slow flush can take longer than m_ioTimeoutMs in all.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(m_ioTimeoutMs)) {
            qCWarning(lcAxo) << "Cannot send the files to" << m_serverName << socket.errorString();
            return false;
        }
    }
    socket.disconnectFromServer();
    // The disconnect may still be pending. Waiting lets the bytes reach the peer before the socket
    // is destroyed. The wait's result is ignored, so send is already true once every byte was
    // written.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(m_ioTimeoutMs);
    return true;
}
