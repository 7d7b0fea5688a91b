/*
 * Shows a logout countdown. exec resets the count to CountdownSeconds and starts a one-second
 * timer. Each tick lowers the count and shows it, and reaching zero accepts the dialog. The Stay
 * logged in button rejects it instead.
 */
#include "CKioskWatchdogDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CKioskWatchdogDlg::CKioskWatchdogDlg(QWidget *parent)
    : QDialog(parent)
    , m_countdown(new QLabel(tr("10 seconds"), this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("CKioskWatchdogDlgClass"));
    setWindowTitle(tr("Logout"));
    m_countdown->setObjectName(QStringLiteral("lblCountdown"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Stay logged in"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("You will be automatically logged out in..."), this));
    layout->addWidget(m_countdown);
    layout->addWidget(buttons);

    m_timer->setObjectName(QStringLiteral("countdownTimer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &CKioskWatchdogDlg::onTimer);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CKioskWatchdogDlg::exec()
{
    m_remaining = CountdownSeconds;
    m_timer->start();
    const int result = QDialog::exec();
    // Stopping here keeps the timer from ticking between runs.
    m_timer->stop();
    return result;
}

void CKioskWatchdogDlg::onTimer()
{
    // Ticks after the count reaches zero change nothing, so accept runs once.
    if (m_remaining <= 0)
        return;
    --m_remaining;
    m_countdown->setText(tr("%1 Seconds").arg(m_remaining));
    if (m_remaining == 0)
        accept();
}
