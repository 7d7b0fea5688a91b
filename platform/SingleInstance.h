// Makes sure one instance of the program runs per user and passes later starts' messages to it.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // Instances that share the key exclude each other.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The key for this user and home folder.
    static QString defaultKey(const QString &application);

    // True when another process holds the key's lock; otherwise this one takes it. When no lock
    // can be made at all this is false too (the reason is logged): the start goes on without
    // the hand-off. Needs no application object, so a second start can hand over before
    // creating one.
    bool isRunning();
    // Starts taking messages from later starts; needs the application object.
    bool listen();
    // Sends the message to the running instance, waiting at most timeoutMs.
    bool sendMessage(const QString &message, int timeoutMs);
    // The window raised and activated when a message arrives.
    void setActivationWindow(QWidget *window) { m_window = window; }

signals:
    void messageReceived(const QString &message);

private:
    void acceptConnection();
    void activateWindow();

    QString m_key;
    QString m_lockPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    QPointer<QWidget> m_window;
};
