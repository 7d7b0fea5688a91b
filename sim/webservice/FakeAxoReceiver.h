// A stand-in for a running AXO application: listens where the hand-off looks for the
// application's window, answers the ready probe and keeps the file lists it receives.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QString>

class QLocalSocket;

class FakeAxoReceiver : public QObject
{
    Q_OBJECT

public:
    // edition 2 = AXO 3 ("CORVEXA_AXO_WNDCLASS"), 3 = AXO 4 ("CORVEXA_AXO4_WNDCLASS").
    explicit FakeAxoReceiver(int edition, QObject *parent = nullptr);
    ~FakeAxoReceiver() override;

    // Listens where the hand-off looks (the window class name in the user's runtime folder),
    // taking over a stale socket file of that name.
    bool start();
    QString serverName() const;

    // Whether the probe is answered with a non-zero byte (the window's user data is set).
    void setReady(bool ready) { m_ready = ready; }
    bool isReady() const { return m_ready; }

    int probeCount() const { return m_probes; }
    // Every message as received, identifier and length included.
    QList<QByteArray> rawMessages() const { return m_rawMessages; }
    // The text of every well-formed message (identifier 0x1973, length matching).
    QList<QByteArray> texts() const { return m_texts; }

signals:
    void textReceived(const QByteArray &text);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    QLocalServer m_server;
    int m_edition;
    bool m_ready = true;
    int m_probes = 0;
    QList<QByteArray> m_rawMessages;
    QList<QByteArray> m_texts;
};
