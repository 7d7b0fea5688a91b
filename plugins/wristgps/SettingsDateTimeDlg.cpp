/*
 * Asks for one date and time, starting at the current moment, with OK and Cancel wired to accept
 * and reject. The caller runs the dialog and reads dateTime() once it is accepted.
 */
#include "SettingsDateTimeDlg.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QVBoxLayout>

SettingsDateTimeDlg::SettingsDateTimeDlg(const QString &title, bool twentyFourHour, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    m_edit = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    m_edit->setObjectName(QStringLiteral("dteDateTime"));
    // The 24-hour form shows the day first and no seconds; the 12-hour form shows the month first,
    // with seconds and AM/PM.
    m_edit->setDisplayFormat(twentyFourHour ? QStringLiteral("dd.MM.yyyy hh:mm")
                                            : QStringLiteral("M/d/yyyy h:mm:ss AP"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

QDateTime SettingsDateTimeDlg::dateTime() const
{
    return m_edit->dateTime();
}
