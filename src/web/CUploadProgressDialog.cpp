// The "Uploading" progress dialog shown while the upload worker runs.
#include "CUploadProgressDialog.h"

CUploadProgressDialog::CUploadProgressDialog(QWidget *parent)
    : QProgressDialog(parent)
{
    setWindowTitle(tr("Uploading"));
    setWindowModality(Qt::ApplicationModal);
    setAutoClose(false);
    setAutoReset(false);
    setRange(0, 100);
    setMinimumDuration(0);
    // QProgressDialog shows itself a few seconds after construction unless reset; this one is
    // shown only when a run begins.
    reset();
    hide();
}

int CUploadProgressDialog::percent(int index, int count)
{
    if (index <= 0 || count <= 0)
        return -1;
    return int(qMin<qint64>(qint64(index) * 100 / count, 100));
}

void CUploadProgressDialog::begin()
{
    setValue(0);
    show();
}

void CUploadProgressDialog::showStep(const QString &text, int index, int count)
{
    const int value = percent(index, count);
    if (value >= 0)
        setValue(value);
    setLabelText(text);
}
