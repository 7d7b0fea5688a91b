// The "Uploading" progress dialog shown while the upload worker runs.
#pragma once

#include <QProgressDialog>

// Application-modal, 0 to 100 per cent, and it stays up at 100 % until the run's end hides
// it. Its canceled() signal is what stops the worker.
class CUploadProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    explicit CUploadProgressDialog(QWidget *parent = nullptr);

    // The per cent shown for step index of count: index * 100 / count, at most 100; -1 when
    // either is not above 0 (the progress then stays as it is).
    static int percent(int index, int count);

public slots:
    // A run starts: progress 0 and the dialog shown.
    void begin();
    // A step of the run: the label always, the progress when index and count are above 0.
    void showStep(const QString &text, int index, int count);
};
