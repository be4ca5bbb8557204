/*
 * Registers seven main-menu entries, each keyed by a menu item name, with a callback that builds
 * its billing screen and runs it modally. Each callback creates its screen on the stack for that
 * one click, so the screen lives only until execModal returns.
 */
#include "BillingScreens.h"

#include "AMCBillNotRaised_frm.h"
#include "AMCInvoiceRun_frm.h"
#include "AuditTrail_frm.h"
#include "ClientBalanceFY_frm.h"
#include "ClientMultipleInvoice_frm.h"
#include "DueReminder_frm.h"
#include "HardwareBillEntry_frm.h"
#include "Modal.h"
#include "Startup.h"

namespace orv {

// The lambdas capture session and prompter by reference and the menu by pointer, so startup and
// prompter must outlive every later menu click.
void registerBillingScreens(Startup& startup, Prompter& prompter) {
    Session& session = startup.session;
    QWidget* menu = &startup.mainMenu;
    // The item stays hidden; the screen is there for a menu that shows it.
    startup.mainMenu.setScreen(QStringLiteral("_4"), [&session, &prompter, menu] {
        THardwareBillEntry_frm screen(session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_19"), [&session, &prompter, menu] {
        TAMCBillNotRaised_frm screen(session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_51"), [&session, &prompter, menu] {
        TAMCInvoiceRun_frm screen(session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("FiscalYearwiseClientDue"),
                               [&session, &prompter, menu] {
                                   TClientBalanceFY_frm screen(session, prompter, menu);
                                   execModal(screen);
                               });
    startup.mainMenu.setScreen(QStringLiteral("MultipleInvoiceList"), [&session, &prompter, menu] {
        TClientMultipleInvoice_frm screen(session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_52"), [&session, &prompter, menu] {
        TDueReminder_frm screen(session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_54"), [&session, &prompter, menu] {
        TAuditTrail_frm screen(session, prompter, menu);
        execModal(screen);
    });
}

} // namespace orv
