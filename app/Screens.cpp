/*
 * Binds menu item keys to callbacks, each of which builds a screen on the stack and runs it with
 * execModal, so a screen lives only while its modal run lasts. The callbacks capture startup and
 * prompter by reference and reach the session, data module, date range and upto date through
 * startup. The Startup passed in must therefore outlive every menu callback. Two local lambdas,
 * dataConnect and visitEntry, are copied into several items, and the other areas' items are wired
 * by their own registration functions at the end.
 */
#include "Screens.h"

#include "AdminScreens.h"
#include "BillingScreens.h"
#include "BookScreens.h"
#include "ChequeQuotationScreens.h"
#include "ClientInfo_frm.h"
#include "ClientInvoice_frm.h"
#include "ClientVisit_frm.h"
#include "EmployeeAtt_frm.h"
#include "InvoiceReceipt_frm.h"
#include "ListScreens.h"
#include "Modal.h"
#include "SecurityScreens.h"
#include "StaffDailyWorkList_frm.h"
#include "Startup.h"
#include "Telephone_frm.h"
#include "VisitReport_frm.h"
#include "VisitSummaries_frm.h"
#include "invoice_qrp.h"

namespace orv {

void registerScreens(Startup& startup, Prompter& prompter) {
    Session& session = startup.session;
    QWidget* menu = &startup.mainMenu;
    // Reads session.alias when called, not when registered, so it reopens whichever service the
    // session holds at that moment.
    const auto dataConnect = [&startup] {
        startup.dm.opendatabase(DataModule::Main, startup.session.alias);
    };
    // Takes its parent as an argument so the same entry can open over the main menu or over the
    // client information screen.
    const auto visitEntry = [&startup, &prompter](QWidget* parent) {
        TClientVisit_frm screen(startup.session, startup.dm, startup.dm.workstation(), prompter,
                                startup.dateRange, parent);
        // The printer captures screen by reference, so it is valid only during execModal below;
        // invoices preview with this screen as their parent.
        screen.invoicePrinter = [&](const QString& invNo) {
            invoiceprint(invNo, QStringLiteral("Preview"), startup.session, prompter, &screen);
        };
        execModal(screen);
    };
    startup.mainMenu.setScreen(
        QStringLiteral("_3"), [&startup, &prompter, menu, dataConnect, visitEntry] {
            Session& session = startup.session;
            TClientInfo_frm screen(session, prompter, menu);
            screen.invoicePrinter = [&](const QString& invNo) {
                invoiceprint(invNo, QStringLiteral("Preview"), session, prompter, &screen);
            };
            // These links point into startup, so changes made on the screen to the date range or
            // upto date are what later screens see.
            screen.links.dateRange = &startup.dateRange;
            screen.links.uptoDate = &startup.uptoDate;
            screen.links.workstation = &startup.dm.workstation();
            screen.links.dataConnect = dataConnect;
            // Opens the invoice form in Insert mode over the client information screen, with the
            // same reconnect used elsewhere.
            screen.links.invoiceEntry = [&] {
                TClientInvoice_frm invoice(session, prompter, &screen);
                invoice.mode = EditMode::Insert;
                invoice.dataConnect = dataConnect;
                execModal(invoice);
            };
            screen.links.visitEntry = [&] { visitEntry(&screen); };
            execModal(screen);
        });
    // The same visit entry as from client information, here parented to the menu.
    startup.mainMenu.setScreen(QStringLiteral("_11"), [visitEntry, menu] { visitEntry(menu); });
    startup.mainMenu.setScreen(QStringLiteral("DailyWorkSheet"), [&startup, &prompter, menu] {
        TStaffDailyWorkList_frm screen(startup.session, prompter, startup.uptoDate, menu);
        screen.invoicePrinter = [&](const QString& invNo) {
            invoiceprint(invNo, QStringLiteral("Preview"), startup.session, prompter, &screen);
        };
        execModal(screen);
    });
    // Attendance has its own setter rather than a key, and always opens in Insert mode.
    startup.mainMenu.setAttendanceEntry([&session, &prompter, menu] {
        TEmployeeAtt_frm screen(session, prompter, menu);
        screen.mode = QStringLiteral("Insert");
        execModal(screen);
    });
    // Unlike the entry from client information, this invoice form keeps whatever mode it starts
    // with.
    startup.mainMenu.setScreen(QStringLiteral("_17"), [&startup, &prompter, menu, dataConnect] {
        TClientInvoice_frm screen(startup.session, prompter, menu);
        screen.dataConnect = dataConnect;
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_24"), [&session, &prompter, menu] {
        TInvoiceReceipt_frm screen(session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_36"), [&session, &prompter, menu] {
        TTelephone_frm screen(session, prompter, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_14"), [&startup, &prompter, menu] {
        TVisitReport_frm screen(startup.session, prompter, startup.dateRange, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_12"), [&startup, &prompter, menu] {
        TClientVisitSummary_frm screen(startup.session, prompter, startup.dateRange, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("MonthlyClientVisit"), [&startup, &prompter, menu] {
        TClientVisitMonthly_frm screen(startup.session, prompter, startup.dateRange, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("NewClientVisitStatus"), [&startup, &prompter, menu] {
        TNewClientVisitSummary_frm screen(startup.session, prompter, startup.dateRange, menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_13"), [&startup, &prompter, menu] {
        TClientVisitMethod_frm screen(startup.session, prompter, startup.dateRange, menu);
        execModal(screen);
    });
    // The remaining menu items are wired by each area's own registration function, given the same
    // startup and prompter.
    registerSecurityScreens(startup, prompter);
    registerAdminScreens(startup, prompter);
    registerBillingScreens(startup, prompter);
    registerBookScreens(startup, prompter);
    registerChequeQuotationScreens(startup, prompter);
    registerListScreens(startup, prompter);
}

} // namespace orv
