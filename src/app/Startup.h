// The start-up steps that load what the program is made of: branding, translation, plug-ins.
#pragma once

#include <QString>

class IBranding;
class QSplashScreen;

namespace Startup {
// The branding plug-in "brand<name>.so" from the folder; null with error set when none is there
// or the file is no branding plug-in.
IBranding *loadBranding(const QString &name, const QString &folder, QString *error);
// Installs the translation "Logbridge_<locale>" from the folder, or the system locale's when
// locale is empty; false when no file was found, which is not an error.
bool loadTranslation(const QString &locale, const QString &folder);
// Loads every plug-in of the folder, showing progress on the splash screen.
void loadPlugins(QSplashScreen *splash, const QString &folder);
} // namespace Startup
