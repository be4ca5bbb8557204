/*
 * Binds main-menu keys to functions that build a list dialog on the stack, run it modally and
 * destroy it when it closes. The three staffwise lists share openList. The program-typewise list
 * also gets callbacks for opening an invoice or a client from one of its rows.
 */
#include "ListScreens.h"

#include "ClientInfo_frm.h"
#include "ClientInvoice_frm.h"
#include "FirmwiseClientReport_frm.h"
#include "Modal.h"
#include "ProgTypewiseClientList_frm.h"
#include "StaffwiseDeactiveClientList_frm.h"
#include "StaffwiseMonthlyReport_frm.h"
#include "StaffwiseVisitClientList_frm.h"
#include "Startup.h"
#include "invoice_qrp.h"

namespace orv {

namespace {

// Screen must take session, prompter, workstation and parent, and must offer a bool load(); a
// false load skips the modal run.
template <class Screen> void openList(Startup& startup, Prompter& prompter) {
    Screen screen(startup.session, prompter, startup.dm.workstation(), &startup.mainMenu);
    if (screen.load())
        execModal(screen);
}

} // namespace

void registerListScreens(Startup& startup, Prompter& prompter) {
    startup.mainMenu.setScreen(QStringLiteral("_5"), [&startup, &prompter] {
        openList<TStaffwiseClientList_frm>(startup, prompter);
    });
    startup.mainMenu.setScreen(QStringLiteral("_8"), [&startup, &prompter] {
        openList<TStaffwiseVisitClientList_frm>(startup, prompter);
    });
    startup.mainMenu.setScreen(QStringLiteral("_9"), [&startup, &prompter] {
        openList<TStaffwiseDeactiveClientList_frm>(startup, prompter);
    });
    startup.mainMenu.setScreen(QStringLiteral("_6"), [&startup, &prompter] {
        Session& session = startup.session;
        TProgTypewiseClientList_frm screen(session, prompter, &startup.mainMenu);
        // Both callbacks capture screen and session by reference. They are stored in screen and
        // destroyed with it at the end of this lambda. The invoice opens in insert mode for the
        // row's sn, which is 0 on a heading or when no row is current.
        screen.openInvoice = [&](int sn) {
            TClientInvoice_frm invoice(session, prompter, &screen);
            invoice.sn1 = sn;
            invoice.mode = EditMode::Insert;
            execModal(invoice);
        };
        screen.openClient = [&](int sn) {
            TClientInfo_frm client(session, prompter, &screen);
            client.SN1 = sn;
            // Previews an invoice by number, with the client dialog as parent.
            client.invoicePrinter = [&](const QString& invNo) {
                invoiceprint(invNo, QStringLiteral("Preview"), session, prompter, &client);
            };
            execModal(client);
        };
        if (screen.load())
            execModal(screen);
    });
    // Its item stays hidden; the screen is there for when it is shown.
    startup.mainMenu.setScreen(QStringLiteral("_7"), [&startup, &prompter] {
        TFirmwiseClientReport_frm screen(startup.session, prompter, &startup.mainMenu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_26"), [&startup, &prompter] {
        TStaffwiseMonthlyReport_frm screen(startup.session, prompter, &startup.mainMenu);
        execModal(screen);
    });
}

} // namespace orv
