/*
 * Tracks a signed-in kiosk user and signs them out after inactivity. signIn and the last release
 * start a single-shot timer whose timeout emits idle, while signOut and hold stop it. An
 * application-wide event filter restarts the timer on each mouse or key press in a widget that has
 * the window among its ancestors. Holds are counted, so the timer restarts only when the count
 * drops back to zero and someone is still signed in.
 */
#include "KioskSession.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

KioskSession::KioskSession(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_idleTimer(new QTimer(this))
{
    m_idleTimer->setObjectName(QStringLiteral("kioskIdleTimer"));
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(IdleIntervalMs);
    connect(m_idleTimer, &QTimer::timeout, this, &KioskSession::idle);
    // Filtering the whole application, not just the window, catches presses in the dialogs the
    // window owns, which are separate top-level widgets.
    qApp->installEventFilter(this);
}

void KioskSession::signIn(const QString &user)
{
    m_user = user;
    m_signedIn = true;
    restartIdleTimer();
}

void KioskSession::signOut()
{
    m_signedIn = false;
    m_user.clear();
    ++m_session;
    stopIdleTimer();
}

void KioskSession::hold()
{
    ++m_holds;
    stopIdleTimer();
}

void KioskSession::release()
{
    if (m_holds > 0 && --m_holds == 0)
        restartIdleTimer();
}

void KioskSession::restartIdleTimer()
{
    if (m_signedIn && m_holds == 0)
        m_idleTimer->start(IdleIntervalMs);
}

void KioskSession::stopIdleTimer()
{
    m_idleTimer->stop();
}

bool KioskSession::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
        // Presses in the window itself and in the dialogs and boxes it opened.
        QWidget *widget = qobject_cast<QWidget *>(watched);
        for (QWidget *ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
            if (ancestor == m_window) {
                restartIdleTimer();
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
