// The count-down before an idle kiosk user is signed out; its button keeps the user signed in.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

class CKioskWatchdogDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int CountdownSeconds = 10;

    explicit CKioskWatchdogDlg(QWidget *parent = nullptr);

    // Counts down from ten; accepted when the count-down ran out, rejected by the button.
    int exec() override;
    int remainingSeconds() const { return m_remaining; }

public slots:
    // One second of the count-down.
    void onTimer();

private:
    QLabel *m_countdown;
    QTimer *m_timer;
    int m_remaining = CountdownSeconds;
};
