/*
 * Registers the main menu's utility items as callbacks keyed by item name. Each callback builds
 * its screen on the stack with the startup's session, the prompter and the main menu as parent,
 * then runs it through execModal. The callbacks capture startup and prompter by reference, so both
 * must outlive the menu. One backup callback serves both the menu item and the menu's close path.
 */
#include "AdminScreens.h"

#include "Backup_frm.h"
#include "ChangeDate_frm.h"
#include "ConfigurationSetup_frm.h"
#include "DateConvertor_frm.h"
#include "Db.h"
#include "Modal.h"
#include "PasswordScreens.h"
#include "Startup.h"
#include "YearClosing.h"

namespace orv {

void registerAdminScreens(Startup& startup, Prompter& prompter) {
    QWidget* menu = &startup.mainMenu;
    startup.mainMenu.setScreen(QStringLiteral("_42"), [&startup, &prompter, menu] {
        TDateConvertor_frm screen(startup.session, prompter, menu);
        execModal(screen);
    });
    // The main menu shows the login picker's date each time a screen closes.
    startup.mainMenu.setScreen(QStringLiteral("_41"), [&startup, &prompter, menu] {
        TChangeDate_frm screen(startup.session, prompter, menu);
        screen.dateChanged = [&startup](const QDate& day) { startup.login.setPickerDate(day); };
        execModal(screen);
    });
    const auto backup = [&startup, &prompter, menu] {
        TBackup_frm screen(startup.session, prompter, menu);
        execModal(screen);
    };
    startup.mainMenu.setScreen(QStringLiteral("_43"), backup);
    startup.mainMenu.setBackupOnClose(backup);
    startup.mainMenu.setScreen(QStringLiteral("_50"), [&startup, &prompter, menu] {
        const AppSettings& settings = startup.dm.workstation().settings();
        TConfigurationSetup_frm screen(startup.session, prompter, settings.databaseKey(),
                                       settings.orderAddress(), menu);
        // The setup screen opens only when load() succeeds.
        if (screen.load())
            execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_37"), [&startup, &prompter, menu] {
        // Year closing asks for the master password first, checked against the workstation's
        // database key; a refusal returns without touching the database.
        if (!TMasterPw_frm::confirm(prompter, startup.dm.workstation().settings().databaseKey(),
                                    menu))
            return;
        // A true result from runyearclosing ends the whole program rather than returning to the
        // menu.
        if (runyearclosing(startup.session, prompter, mainDb()))
            startup.mainMenu.endProgram();
    });
}

} // namespace orv
