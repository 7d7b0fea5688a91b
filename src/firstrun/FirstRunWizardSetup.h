// The first start: the "Initial Setup" wizard, then the steps that prepare the data folder.
#pragma once

#include <QString>

#include <functional>

class QWidget;
class VLAppContext;

namespace FirstRunWizardSetup {

// The steps that make the data folder, its sub-folders, the database and the first account
// from the name and password typed in the wizard (both empty when none were); true when a
// database exists afterwards.
using SetupSteps = std::function<bool(const QString &userName, const QString &password)>;

// Runs the wizard, application-modal over parent. Cancelled: nothing is created, the user is
// told that the program needs an account to start, and the result is false. Finished: the chosen
// options are stored and the result is that of steps.
bool run(VLAppContext *context, QWidget *parent, const SetupSteps &steps);

} // namespace FirstRunWizardSetup
