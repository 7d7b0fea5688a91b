// The first start: the "Initial Setup" wizard, then the steps that prepare the data folder.
#include "FirstRunWizardSetup.h"

#include "AppSetupWizard.h"

#include <QCoreApplication>
#include <QMessageBox>

// The wizard lives in its own scope, so it is destroyed once the name and password are copied out,
// and before the set-up steps run.
bool FirstRunWizardSetup::run(VLAppContext *context, QWidget *parent, const SetupSteps &steps)
{
    QString userName;
    QString password;
    {
        AppSetupWizard wizard(context, parent);
        if (wizard.exec() != QDialog::Accepted) {
            QMessageBox::information(
                parent, QCoreApplication::translate("FirstRunWizardSetup", "Set-up cancelled"),
                QCoreApplication::translate("FirstRunWizardSetup",
                                            "The program needs an account to start. Start it "
                                            "again to set one up."));
            return false;
        }
        userName = wizard.username();
        password = wizard.password();
    }
    // An empty steps function counts as failure, just like a cancelled wizard.
    return steps ? steps(userName, password) : false;
}
