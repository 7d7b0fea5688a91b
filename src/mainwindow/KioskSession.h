// Who is signed in at a kiosk and the idle timer that signs them out: the timer runs only while
// someone is signed in and no device operation or save holds it, and key and mouse presses in
// the window count as activity.
#pragma once

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

class KioskSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int IdleIntervalMs = 2 * 60 * 1000;

    // Watches the presses in window and the dialogs it owns.
    explicit KioskSession(QWidget *window);

    bool isSignedIn() const { return m_signedIn; }
    QString user() const { return m_user; }
    // Changes with every sign-out, so that work begun for one person can tell it is over.
    int session() const { return m_session; }
    void signIn(const QString &user);
    void signOut();

    // A device operation or a save holds the timer from its question to its end.
    void hold();
    void release();
    bool isHeld() const { return m_holds > 0; }

    // Starts the timer afresh when someone is signed in and nothing holds it.
    void restartIdleTimer();
    void stopIdleTimer();
    QTimer *idleTimer() const { return m_idleTimer; }

signals:
    // Nobody touched the window for the idle interval.
    void idle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QTimer *m_idleTimer;
    QString m_user;
    int m_session = 0;
    int m_holds = 0;
    bool m_signedIn = false;
};
