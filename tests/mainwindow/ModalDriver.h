// Answers the modal dialogs that open while a test runs, so that no test waits for a click:
// every message box is recorded and answered, other dialogs go to a handler.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class ModalDriver : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QString details;
        // The text of the box's check box, empty when it has none.
        QString checkBox;
    };

    explicit ModalDriver(QObject *parent = nullptr);

    // The button the next message box gets; without one a box gets its default button.
    void answerNext(QMessageBox::StandardButton button) { m_answers.append(button); }
    // Handles a modal dialog that is no message box; true when it dealt with it (closed it).
    std::function<bool(QWidget *dialog)> otherDialog;
    // Whether the next message box that has a check box gets it ticked before the answer.
    void tickNextCheckBox() { m_tickCheckBox = true; }

    QList<Box> boxes;

private:
    void poll();

    QTimer m_poll;
    QList<QMessageBox::StandardButton> m_answers;
    bool m_tickCheckBox = false;
    // The dialog the handler dealt with last; it may take a moment to close.
    QPointer<QWidget> m_handled;
};
