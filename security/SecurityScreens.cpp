/*
 * Binds four main-menu item keys to lambdas. Each lambda builds its dialog on the stack, parented
 * to the main menu, and runs it modally. A fresh dialog is made on every activation, and the
 * database key is read from the workstation settings at that moment. The lambdas hold startup and
 * prompter by reference, so both must outlive the menu.
 */
#include "SecurityScreens.h"

#include "Modal.h"
#include "PasswordScreens.h"
#include "Startup.h"
#include "UserMenuScreens.h"
#include "UserScreens.h"

namespace orv {

void registerSecurityScreens(Startup& startup, Prompter& prompter) {
    QWidget* menu = &startup.mainMenu;
    startup.mainMenu.setScreen(QStringLiteral("_48"), [&startup, &prompter, menu] {
        TChangePw_frm screen(startup.session, prompter,
                             startup.dm.workstation().settings().databaseKey(), menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_46"), [&startup, &prompter, menu] {
        TMasterPwSetup_frm screen(startup.session, prompter,
                                  startup.dm.workstation().settings().databaseKey(), menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_45"), [&startup, &prompter, menu] {
        Tusersetupfrm screen(startup.session, startup.dm, prompter, startup.dateRange,
                             startup.dm.workstation().settings().databaseKey(), menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_47"), [&startup, &prompter, menu] {
        // The menu-rights screen opens only when activation() returns true.
        TMenuControl_frm screen(startup.session, prompter, startup.session.alias, menu);
        if (screen.activation())
            execModal(screen);
    });
}

} // namespace orv
