#pragma once

#include "DataModule.h"
#include "DateRangeFrm.h"
#include "Loginfrm.h"
#include "MainMenufrm.h"
#include "Session.h"
#include "UptoDate_Frm.h"

namespace orv {

class Prompter;
class Workstation;

// The objects that live from start to end, made in this order: the login dialog (the
// program's first window), the data module with the connections, the two date dialogs and
// the main menu. A good login hands over to the main menu; closing the main menu closes the
// login dialog, and closing that ends the program.
class Startup {
public:
    Startup(const Workstation& workstation, Prompter& prompter);

    // Shows the login dialog and runs the program until it ends.
    int run();
    // Shows the login dialog without running the event loop.
    void show();
    // True once the login dialog has closed.
    bool ended() const { return m_ended; }

    Session session;
    TLoginfrm login;
    DataModule dm;
    TDateRangeFrm dateRange;
    TUptoDate_Frm uptoDate;
    TMainMenufrm mainMenu;

private:
    bool m_ended = false;
};

} // namespace orv
