// "Options": the dialog around the save options form.
#include "COptionsDlg.h"

#include "ServiceBranding.h"
#include "UserOptions.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

// The UserOptions form loads the stored settings itself when it is built; the dialog only puts OK
// and Cancel below it.
COptionsDlg::COptionsDlg(QWidget *mainWindow)
    : QDialog(mainWindow)
    , m_options(new UserOptions(this))
    , m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(tr("Options"));
    setWindowIcon(ServiceBranding::applicationIcon());
    // Removes the title-bar help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_options);
    layout->addWidget(m_buttonBox);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Hooks the on_buttonBox_ slots to the box by its object name "buttonBox". The name must be
    // set first and must not change, or OK and Cancel do nothing.
    QMetaObject::connectSlotsByName(this);
}

void COptionsDlg::on_buttonBox_accepted()
{
    // Settings are written before the dialog closes; Cancel writes nothing.
    m_options->apply();
    accept();
}

void COptionsDlg::on_buttonBox_rejected()
{
    reject();
}
