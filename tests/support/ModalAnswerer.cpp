// Answers the modal dialogs and message boxes that the code under test opens, in the order the
// test expects them, by polling QApplication::activeModalWidget().
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>

ModalAnswerer::ModalAnswerer(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

void ModalAnswerer::expectBox(QMessageBox::StandardButton button)
{
    expect([button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            QFAIL(qPrintable(QStringLiteral("a message box was expected, got %1")
                                 .arg(QLatin1String(modal->metaObject()->className()))));
            return;
        }
        QAbstractButton *pressed = box->button(button);
        if (!pressed) {
            box->reject();
            QFAIL("the message box has not the expected button");
            return;
        }
        pressed->click();
    });
}

QList<ModalAnswerer::Seen> ModalAnswerer::boxes() const
{
    QList<Seen> result;
    for (const Seen &seen : m_seen) {
        if (seen.className == QLatin1String("QMessageBox"))
            result.append(seen);
    }
    return result;
}

int ModalAnswerer::unexpectedCount() const
{
    int count = 0;
    for (const Seen &seen : m_seen)
        count += seen.expected ? 0 : 1;
    return count;
}

bool ModalAnswerer::waitUntilDone(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] { return m_handlers.isEmpty() && !QApplication::activeModalWidget(); }, timeoutMs);
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == m_active.data()) {
        m_candidate = nullptr;
        return;
    }
    // Another modal counts once it is still the active one at the next poll. A dialog that
    // opened a message box is the active modal again for the moment between the box closing
    // and the dialog closing itself; taken as a further modal, it was answered as unexpected.
    if (modal != m_candidate.data()) {
        m_candidate = modal;
        return;
    }
    m_candidate = nullptr;
    m_active = modal;
    if (!modal || !modal->isVisible())
        return;

    Seen seen;
    seen.className = QLatin1String(modal->metaObject()->className());
    seen.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.text = box->text();
        seen.icon = box->icon();
    }
    seen.expected = !m_handlers.isEmpty();
    m_seen.append(seen);

    QPointer<QWidget> target = modal;
    Handler handler = seen.expected ? m_handlers.takeFirst() : Handler([](QWidget *widget) {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
        else
            widget->close();
    });
    // From a fresh single-shot timer: this poll timer does not fire again while its slot runs,
    // and a handler may open a nested modal that must be answered meanwhile.
    QTimer::singleShot(0, this, [target, handler] {
        if (target)
            handler(target.data());
    });
}
