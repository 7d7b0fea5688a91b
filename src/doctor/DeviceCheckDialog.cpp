/*
 * Shows the device check's report in a read-only, fixed-width text box and lets the user run it
 * again. Each refresh builds a new DeviceDoctor from the DoctorInputs copied at construction, so
 * the user, groups and settings stay as they were when the dialog opened.
 */
#include "DeviceCheckDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

DeviceCheckDialog::DeviceCheckDialog(const DoctorInputs &inputs, QWidget *parent)
    : QDialog(parent)
    , m_inputs(inputs)
    , m_lines(new QPlainTextEdit(this))
{
    setWindowTitle(tr("Check Devices"));
    m_lines->setObjectName(QStringLiteral("deviceCheckLines"));
    m_lines->setReadOnly(true);
    m_lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *again = buttons->addButton(tr("Check Again"), QDialogButtonBox::ActionRole);
    connect(again, &QPushButton::clicked, this, &DeviceCheckDialog::refresh);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lines);
    layout->addWidget(buttons);
    resize(760, 360);
    // Fills the box at construction, so the dialog never opens empty.
    refresh();
}

void DeviceCheckDialog::refresh()
{
    // Replaces the whole text each time rather than appending, one finding a line.
    m_lines->setPlainText(DeviceDoctor(m_inputs).report().join(QLatin1Char('\n')));
}
