// The link to a running AXO application: a local socket named after the application's window
// class, a one-byte ready probe and the file-list message.
#pragma once

#include <QByteArray>
#include <QString>

class AxoHandOff
{
public:
    // The message identifier the application expects before the length and the bytes.
    static constexpr quint32 MessageId = 0x1973;
    // The byte that asks "are you ready?"; a ready application answers with a non-zero byte.
    static constexpr char ReadyProbe = '?';

    // edition 2 = AXO 3, edition 3 = AXO 4; any other gives an empty server name.
    explicit AxoHandOff(int edition, int ioTimeoutMs = 2000);

    int edition() const { return m_edition; }
    // "CORVEXA_AXO_WNDCLASS" (edition 2) or "CORVEXA_AXO4_WNDCLASS" (edition 3).
    QString serverName() const { return m_serverName; }
    // Where the application listens: the server name inside the user's runtime folder, so that
    // no other local user can pose as the application. Empty without a server name or a
    // runtime folder.
    QString socketPath() const;
    // The user's private runtime folder: XDG_RUNTIME_DIR, else a folder of the user's own that
    // only the user may enter; empty when there is none.
    static QString runtimeFolder();
    // The application's executable: the setting "AppPaths/AxoDesk.exe" (edition 2) or
    // "AppPaths/AXO4.exe" (edition 3); empty when the application is not installed.
    QString executablePath() const;

    // Whether the application's window exists: its server accepts a connection.
    bool findWindow() const;
    // Whether the application is ready for files: it answers the probe with a non-zero byte.
    bool isReady() const;
    // Sends the 32-bit identifier, the 32-bit length and the bytes, little endian.
    bool send(const QByteArray &text) const;

    // The message as it goes over the socket.
    static QByteArray encodeMessage(const QByteArray &text);

private:
    int m_edition;
    int m_ioTimeoutMs;
    QString m_serverName;
};
