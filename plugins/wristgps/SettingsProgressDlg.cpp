/*
 * A window-modal progress dialog with no cancel button that appears from the first call.
 * onProgress sends each report to the label, the bar or the kept error text, then lets pending
 * events run.
 */
#include "SettingsProgressDlg.h"

#include <QCoreApplication>

SettingsProgressDlg::SettingsProgressDlg(const QString &title, QWidget *parent)
    : QProgressDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setRange(0, 100);
    setCancelButton(nullptr);
    setMinimumDuration(0);
    setLabelText(tr("Intializing..."));
    setValue(0);
}

void SettingsProgressDlg::onProgress(const QString &message, double percent)
{
    const bool error = message.contains(QLatin1String("Error:"));
    if (!message.isEmpty() && !error)
        setLabelText(message);
    // After rounding, values outside 0..100, such as -1, leave the bar as it is; 99.6 rounds to
    // 100.
    const int value = qRound(percent);
    if (value >= 0 && value <= 100)
        setValue(value);
    if (error && m_errorText.isEmpty())
        m_errorText = message;
    QCoreApplication::processEvents();
}
