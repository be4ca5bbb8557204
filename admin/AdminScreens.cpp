#include "AdminScreens.h"

#include "ChangeDate_frm.h"
#include "DateConvertor_frm.h"
#include "Modal.h"
#include "Startup.h"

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
}

} // namespace orv
