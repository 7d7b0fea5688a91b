// The progress dialog that follows a settings save: texts without "Error:" become its label,
// percentages its value, and the first "Error:" text is kept.
#pragma once

#include <QProgressDialog>

class SettingsProgressDlg : public QProgressDialog
{
    Q_OBJECT

public:
    SettingsProgressDlg(const QString &title, QWidget *parent = nullptr);
    const QString &errorText() const { return m_errorText; }

public slots:
    void onProgress(const QString &message, double percent);

private:
    QString m_errorText;
};
