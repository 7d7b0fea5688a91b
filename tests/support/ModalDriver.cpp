// Answers the modal dialogs that open while a test runs, so that no test waits for a click.
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QWizard>

ModalDriver::ModalDriver(QObject *parent)
    : QObject(parent)
{
    connect(&m_poll, &QTimer::timeout, this, &ModalDriver::poll);
    m_poll.start(10);
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    auto *wizard = qobject_cast<QWizard *>(modal);
    if (wizard && m_wizard != Wizard::Unanswered) {
        // Answered once: a wizard that stays open after that is the test's to see.
        if (modal != m_handled) {
            m_handled = modal;
            answer(wizard);
        }
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box) {
        if (otherDialog && modal != m_handled && otherDialog(modal)) {
            m_handled = modal;
            modal->installEventFilter(this);
        }
        return;
    }
    QCheckBox *check = box->checkBox();
    boxes.append({box->windowTitle(), box->text(), box->icon(), box->detailedText(),
                  check ? check->text() : QString()});
    titles.append(box->windowTitle());
    if (check && m_tickCheckBox) {
        check->setChecked(true);
        m_tickCheckBox = false;
    }
    QAbstractButton *button = nullptr;
    if (!m_answers.isEmpty()) {
        const Answer answer = m_answers.takeFirst();
        button = box->button(answer.button);
        for (QAbstractButton *candidate : box->buttons()) {
            if (!answer.text.isEmpty() && candidate->text() == answer.text)
                button = candidate;
        }
    }
    if (!button)
        button = box->defaultButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        button->click();
    else
        box->done(0);
}

void ModalDriver::answer(QWizard *wizard)
{
    wizards.append(wizard->windowTitle());
    titles.append(wizard->windowTitle());
    if (m_wizard == Wizard::Cancel) {
        wizard->reject();
        return;
    }
    // Each Next checks its page; one that refuses keeps the wizard where it is.
    for (int step = 0; step < wizard->pageIds().size(); ++step) {
        QAbstractButton *finish = wizard->button(QWizard::FinishButton);
        if (finish->isVisible() && finish->isEnabled()) {
            finish->click();
            return;
        }
        const int page = wizard->currentId();
        wizard->button(QWizard::NextButton)->click();
        if (wizard->currentId() == page)
            return;
    }
}

QStringList ModalDriver::titlesAndTexts() const
{
    QStringList seen;
    for (const Box &box : boxes)
        seen.append(box.title + QLatin1Char('|') + box.text);
    return seen;
}

bool ModalDriver::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog that closed and opens again (the same object run once more) counts as new.
    if (watched == m_handled && event->type() == QEvent::Hide)
        m_handled = nullptr;
    return QObject::eventFilter(watched, event);
}
