/*
 * Gives three main-menu items their screens, each built anew on the stack and run modally over the
 * main menu. The lambdas capture startup and prompter by reference, so both must outlive the
 * menu's use of them.
 */
#include "ChequeQuotationScreens.h"

#include "ChequeSlipPrint_frm.h"
#include "Modal.h"
#include "Quotation_frm.h"
#include "Startup.h"

namespace orv {

void registerChequeQuotationScreens(Startup& startup, Prompter& prompter) {
    QWidget* menu = &startup.mainMenu;
    startup.mainMenu.setScreen(QStringLiteral("ChequePrint"), [&startup, &prompter, menu] {
        TChequeSlipPrint_frm screen(startup.session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("QuotationProposals"), [&startup, &prompter, menu] {
        TQuotation_frm screen(startup.session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("QuotationTemplate"), [&startup, &prompter, menu] {
        TQuotationTemplate_Frm screen(startup.session, prompter, menu);
        execModal(screen);
    });
}

} // namespace orv
