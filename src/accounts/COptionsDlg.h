// "Options": the dialog around the save options form.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class UserOptions;

class COptionsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit COptionsDlg(QWidget *mainWindow = nullptr);

    // The form belongs to the dialog and is deleted with it.
    UserOptions *userOptions() const { return m_options; }

public slots:
    // Found by name through connectSlotsByName, so renaming these slots unhooks the buttons.
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    UserOptions *m_options;
    QDialogButtonBox *m_buttonBox;
};
