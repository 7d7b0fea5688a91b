// Answers the modal dialogs and message boxes that the code under test opens, in the order the
// test expects them, by polling QApplication::activeModalWidget().
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QWidget *modal)>;

    struct Seen
    {
        QString className;
        QString title;
        QString text; // a message box's text, else empty
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool expected = true;
    };

    explicit ModalAnswerer(QObject *parent = nullptr);

    // Each time another widget becomes the active modal one, the next handler gets it (a
    // dialog that comes back after a message box closed counts again). Handlers run from the
    // event loop, so a handler may click a button that opens a further modal.
    void expect(const Handler &handler) { m_handlers.append(handler); }
    // Expects a message box and presses button on it.
    void expectBox(QMessageBox::StandardButton button = QMessageBox::Ok);

    // Modals seen so far, message boxes with their title and text. A modal that came with no
    // handler left is recorded as unexpected and closed.
    const QList<Seen> &seen() const { return m_seen; }
    QList<Seen> boxes() const;
    int unexpectedCount() const;
    int handlersLeft() const { return m_handlers.size(); }

    // Turns the event loop until every handler ran and no modal is open, or timeoutMs passed.
    bool waitUntilDone(int timeoutMs = 10000);

private:
    void poll();

    QTimer m_timer;
    QList<Handler> m_handlers;
    QList<Seen> m_seen;
    QPointer<QWidget> m_active;
    QPointer<QWidget> m_candidate;
};
