/*
 * Starts the program. With --check it runs the unattended install check and exits with that
 * check's code. Otherwise it installs a widget prompter for the guarded application, prepares the
 * workstation's folders and settings keys, ensures the embedded default, registers the screens and
 * hands control to Startup::run.
 */
#include "EmbeddedDefault.h"
#include "Errors.h"
#include "Fonts.h"
#include "GuardedApplication.h"
#include "InstallCheck.h"
#include "Screens.h"
#include "Startup.h"
#include "WidgetPrompter.h"
#include "Workstation.h"

using namespace orv;

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvante"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvante"));
    installfontfallbacks();
    if (QApplication::arguments().contains(QStringLiteral("--check"))) {
        Workstation workstation;
        return runInstallCheck(workstation);
    }
    WidgetPrompter prompter;
    GuardedApplication::setPrompter(&prompter);
    Workstation workstation;
    try {
        workstation.prepareFolders();
        workstation.settings().checkKeys();
    } catch (const Error& e) {
        // A folder or key failure is shown to the user and ends with code 1 before any database is
        // touched.
        prompter.information(e.message());
        return 1;
    }
    if (!ensureEmbeddedDefault(workstation, prompter))
        return 1;
    Startup startup(workstation, prompter);
    registerScreens(startup, prompter);
    return startup.run();
}
