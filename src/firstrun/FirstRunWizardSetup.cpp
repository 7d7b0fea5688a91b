// The first start: the "Initial Setup" wizard, then the steps that prepare the data folder.
#include "FirstRunWizardSetup.h"

#include "AppSetupWizard.h"

bool FirstRunWizardSetup::run(VLAppContext *context, QWidget *parent, const SetupSteps &steps)
{
    QString userName;
    QString password;
    {
        AppSetupWizard wizard(context, parent);
        if (wizard.exec() != QDialog::Accepted)
            return false;
        userName = wizard.username();
        password = wizard.password();
    }
    return steps ? steps(userName, password) : false;
}
