#include "ListScreens.h"

#include "FirmwiseClientReport_frm.h"
#include "Modal.h"
#include "StaffwiseMonthlyReport_frm.h"
#include "Startup.h"

namespace orv {

void registerListScreens(Startup& startup, Prompter& prompter) {
    QWidget* menu = &startup.mainMenu;
    // Its item stays hidden; the screen is there for when it is shown.
    startup.mainMenu.setScreen(QStringLiteral("_7"), [&startup, &prompter, menu] {
        TFirmwiseClientReport_frm screen(startup.session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_26"), [&startup, &prompter, menu] {
        TStaffwiseMonthlyReport_frm screen(startup.session, prompter, menu);
        execModal(screen);
    });
}

} // namespace orv
