// A stand-in for a running AXO application on the local socket of its window class.
#include "FakeAxoReceiver.h"

#include "AxoHandOff.h"

#include <QLocalSocket>
#include <QtEndian>

namespace {

// A header is a little-endian 32-bit identifier followed by a little-endian 32-bit text length.
constexpr int HeaderSize = 8;
// Messages above this length are refused rather than buffered.
constexpr quint32 MaxTextSize = 16 * 1024 * 1024;

} // namespace

FakeAxoReceiver::FakeAxoReceiver(int edition, QObject *parent)
    : QObject(parent)
    , m_edition(edition)
{
    connect(&m_server, &QLocalServer::newConnection, this, &FakeAxoReceiver::onNewConnection);
}

FakeAxoReceiver::~FakeAxoReceiver() = default;

QString FakeAxoReceiver::serverName() const
{
    return AxoHandOff(m_edition).socketPath();
}

bool FakeAxoReceiver::start()
{
    const QString name = serverName();
    if (name.isEmpty())
        return false;
    // Removes a leftover socket file of this name so that listen() can take it over.
    QLocalServer::removeServer(name);
    return m_server.listen(name);
}

void FakeAxoReceiver::onNewConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data that arrived before the readyRead connection was made is handled now.
        if (socket->bytesAvailable())
            onReadyRead(socket);
    }
}

void FakeAxoReceiver::onReadyRead(QLocalSocket *socket)
{
    // Bytes of an unfinished message wait in the socket's "buffer" property between calls and go
    // in front of the new data.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    while (!buffer.isEmpty()) {
        // A probe byte at the front is answered with one byte, 1 when ready and 0 otherwise, and
        // is then consumed.
        if (buffer.at(0) == AxoHandOff::ReadyProbe) {
            ++m_probes;
            const char answer = m_ready ? 1 : 0;
            socket->write(&answer, 1);
            buffer.remove(0, 1);
            continue;
        }
        if (buffer.size() < HeaderSize)
            break;
        const quint32 id = qFromLittleEndian<quint32>(buffer.constData());
        const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + 4);
        // A wrong identifier or an oversized length stores the whole remainder as a raw message
        // and drops the connection.
        if (id != AxoHandOff::MessageId || length > MaxTextSize) {
            m_rawMessages.append(buffer);
            socket->abort();
            return;
        }
        // Example: a header giving length 5 with 3 text bytes behind it waits; once all 5 are
        // there, 13 bytes are taken off.
        if (quint32(buffer.size() - HeaderSize) < length)
            break;
        const int total = HeaderSize + int(length);
        m_rawMessages.append(buffer.left(total));
        const QByteArray text = buffer.mid(HeaderSize, int(length));
        m_texts.append(text);
        buffer.remove(0, total);
        emit textReceived(text);
    }
    socket->setProperty("buffer", buffer);
}
