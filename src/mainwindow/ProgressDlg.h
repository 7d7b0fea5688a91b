// The progress dialog of a device operation and the callback pair that plug-ins report through.
#pragma once

#include <QProgressDialog>

class ProgressDlg : public QProgressDialog
{
    Q_OBJECT

public:
    explicit ProgressDlg(QWidget *parent);

    // The first progress message of the running operation that contained "Error:" or its
    // translation.
    QString errorText;

    // The progress callback handed to plug-ins: updates the dialog given as context, keeps the
    // first error message and lets pending events run so the window stays alive.
    static void reportProgress(QObject *context, const QString &message, const double &percent);
    // The cancel callback handed to plug-ins: true once the dialog's cancel button was pressed.
    static bool isCancelled(QObject *context);

protected:
    // Escape cancels like the Cancel button; without that button (an operation that cannot be
    // stopped) it does nothing, since closing the dialog would not stop the device.
    void keyPressEvent(QKeyEvent *event) override;
};
