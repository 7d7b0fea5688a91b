// Entry point: one instance per user, then branding, translation, plug-ins and the main window.
#include "CMainWindowImpl.h"
#include "IBranding.h"
#include "ProgramIdentity.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "StartupOptions.h"
#include "VLAppContext.h"

#include <QApplication>
#include <QDir>
#include <QSplashScreen>
#include <QTimer>

#include <cstdio>

namespace {
// How long, in milliseconds, a second start waits while handing its arguments to the running
// instance.
constexpr int HandOffTimeoutMs = 5000;
} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    // The arguments joined with '|', the separator handleMessage splits on. The same string goes
    // either to the running instance or to this window.
    const QString joined = arguments.join(QLatin1Char('|'));

    // The hand-off and the usage line need no display, so they come before the application.
    SingleInstance instance(SingleInstance::defaultKey(QStringLiteral("Logbridge")));
    // When the program is already running for this key, it gets the arguments and this process
    // exits with 0. No options are parsed and no window is made.
    if (instance.isRunning()) {
        instance.sendMessage(joined, HandOffTimeoutMs);
        return 0;
    }
    const StartupOptions options = StartupOptions::parse(arguments);
    if (options.help) {
        std::printf("%s\n", qPrintable(StartupOptions::usage(arguments.value(0))));
        return 0;
    }

    QApplication app(argc, argv);
    // Listening for later starts begins only once the application object exists.
    instance.listen();

    ProgramIdentity::apply();

    VLAppContext context(options.kiosk);
    const QString programFolder = QApplication::applicationDirPath();
    const QString devicesFolder = QDir(programFolder).filePath(QStringLiteral("devices"));

    QString error;
    IBranding *branding = Startup::loadBranding(options.branding, devicesFolder, &error);
    if (!branding) {
        std::fprintf(stderr, "logbridge: cannot start: %s\n", qPrintable(error));
        // Without branding the program cannot start: the reason goes to stderr and the exit code
        // is 1.
        return 1;
    }
    context.setBranding(branding);

    QSplashScreen splash{QPixmap()};
    splash.show();
    Startup::loadTranslation(options.locale, programFolder);
    Startup::loadPlugins(&splash, devicesFolder);

    CMainWindowImpl window;
    // An uninitialised window means no database could be opened or created, as after a cancelled
    // set-up wizard. The program then ends quietly with 0.
    if (!window.isInitialised())
        return 0;
    window.handleMessage(joined);
    window.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    // Arguments from later starts reach the window through handleMessage, just as this start's own
    // arguments did above.
    QObject::connect(&instance, &SingleInstance::messageReceived, &window,
                     &CMainWindowImpl::handleMessage);
    instance.setActivationWindow(&window);

    context.finishSplash(&window);
    splash.hide();
    // A kiosk starts signed out: the sign-in comes once the event loop runs.
    if (context.isKiosk())
        QTimer::singleShot(0, &window, [&window] { window.logoutKioskUser(true); });
    return app.exec();
}
