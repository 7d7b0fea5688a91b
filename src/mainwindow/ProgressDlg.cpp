// The progress dialog of a device operation and the callback pair that plug-ins report through.
#include "ProgressDlg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <cmath>

namespace {
constexpr double LargestPercent = 1e6;

// Plug-ins report a failure as a message that holds "Error:", in English or translated.
bool isErrorMessage(const QString &message)
{
    return message.contains(QLatin1String("Error:")) ||
           message.contains(ProgressDlg::tr("Error:", "marks a progress message as a failure"));
}
} // namespace

ProgressDlg::ProgressDlg(QWidget *parent)
    : QProgressDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setWindowModality(Qt::ApplicationModal);
    setAutoClose(false);
    setAutoReset(false);
    setRange(0, 100);
}

void ProgressDlg::reportProgress(QObject *context, const QString &message, const double &percent)
{
    auto *dialog = qobject_cast<ProgressDlg *>(context);
    if (!dialog)
        return;
    const bool isError = isErrorMessage(message);
    if (!message.isEmpty() && !isError)
        dialog->setLabelText(message);
    // A percent that is no number or far out of range (a division by a zero count, say) moves
    // nothing; converting it to int would be undefined.
    if (std::isfinite(percent) && std::abs(percent) < LargestPercent) {
        const int value = qRound(percent);
        if (value >= 0 && value <= 100)
            dialog->setValue(value);
    }
    if (isError && dialog->errorText.isEmpty())
        dialog->errorText = message;
    QCoreApplication::processEvents();
}

bool ProgressDlg::isCancelled(QObject *context)
{
    auto *dialog = qobject_cast<ProgressDlg *>(context);
    return dialog && dialog->wasCanceled();
}

void ProgressDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !findChild<QPushButton *>()) {
        event->accept();
        return;
    }
    QProgressDialog::keyPressEvent(event);
}
