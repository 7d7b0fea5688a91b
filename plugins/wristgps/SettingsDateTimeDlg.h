// Asks for the date and time to set on the watch, in the watch's 12- or 24-hour form.
#pragma once

#include <QDateTime>
#include <QDialog>

class QDateTimeEdit;

class SettingsDateTimeDlg : public QDialog
{
    Q_OBJECT

public:
    SettingsDateTimeDlg(const QString &title, bool twentyFourHour, QWidget *parent = nullptr);
    QDateTime dateTime() const;

private:
    QDateTimeEdit *m_edit;
};
