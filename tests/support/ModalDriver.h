// Answers the modal dialogs that open while a test runs, so that no test waits for a click:
// every message box is recorded and answered, the first-run wizard is finished or cancelled as
// the test asks, other dialogs go to a handler.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWizard;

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
    void answerNext(QMessageBox::StandardButton button) { m_answers.append({button, {}}); }
    // The button with this text on the next message box (for boxes with buttons of their own).
    void answerNext(const QString &buttonText)
    {
        m_answers.append({QMessageBox::NoButton, buttonText});
    }
    // Handles a modal dialog that is no message box; true when it dealt with it (closed it).
    std::function<bool(QWidget *dialog)> otherDialog;
    // Whether the next message box that has a check box gets it ticked before the answer.
    void tickNextCheckBox() { m_tickCheckBox = true; }

    // What a wizard ("Initial Setup") gets. Finish walks it page by page to the end with its
    // fields as they are (empty credentials: the first account is "unknown"); Cancel closes
    // it. Unanswered hands it to otherDialog like any other dialog.
    enum class Wizard { Unanswered, Finish, Cancel };
    void answerWizard(Wizard answer) { m_wizard = answer; }

    QList<Box> boxes;
    // The boxes so far as "title|text", for comparing with a list of expected ones.
    QStringList titlesAndTexts() const;
    // The titles of the wizards answered, in order.
    QStringList wizards;
    // The titles of the message boxes and wizards answered, in the order they came.
    QStringList titles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    // Finishes or cancels a wizard; one whose page refuses Next stays where it is.
    void answer(QWizard *wizard);

    QTimer m_poll;
    struct Answer
    {
        QMessageBox::StandardButton button;
        QString text;
    };
    QList<Answer> m_answers;
    bool m_tickCheckBox = false;
    Wizard m_wizard = Wizard::Unanswered;
    // The dialog the handler dealt with last; it may take a moment to close.
    QPointer<QWidget> m_handled;
};
