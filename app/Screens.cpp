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
#include "invoice_qrp.h"

namespace orv {

void registerScreens(Startup& startup, Prompter& prompter) {
    Session& session = startup.session;
    QWidget* menu = &startup.mainMenu;
    startup.mainMenu.setScreen(QStringLiteral("_3"), [&session, &prompter, menu] {
        TClientInfo_frm screen(session, prompter, menu);
        screen.invoicePrinter = [&](const QString& invNo) {
            invoiceprint(invNo, QStringLiteral("Preview"), session, prompter, &screen);
        };
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_11"), [&startup, &prompter, menu] {
        TClientVisit_frm screen(startup.session, startup.dm, startup.dm.workstation(), prompter,
                                startup.dateRange, menu);
        screen.invoicePrinter = [&](const QString& invNo) {
            invoiceprint(invNo, QStringLiteral("Preview"), startup.session, prompter, &screen);
        };
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("DailyWorkSheet"), [&startup, &prompter, menu] {
        TStaffDailyWorkList_frm screen(startup.session, prompter, startup.uptoDate, menu);
        screen.invoicePrinter = [&](const QString& invNo) {
            invoiceprint(invNo, QStringLiteral("Preview"), startup.session, prompter, &screen);
        };
        execModal(screen);
    });
    startup.mainMenu.setAttendanceEntry([&session, &prompter, menu] {
        TEmployeeAtt_frm screen(session, prompter, menu);
        screen.mode = QStringLiteral("Insert");
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_17"), [&startup, &prompter, menu] {
        TClientInvoice_frm screen(startup.session, prompter, menu);
        screen.dataConnect = [&startup] {
            if (startup.dm.opendatabase(DataModule::Main, startup.session.alias))
                startup.dm.openadoconnection(DataModule::Ado, startup.session.alias,
                                             startup.session.gDatabase, QString());
        };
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
    registerSecurityScreens(startup, prompter);
    registerAdminScreens(startup, prompter);
    registerBillingScreens(startup, prompter);
    registerBookScreens(startup, prompter);
    registerChequeQuotationScreens(startup, prompter);
    registerListScreens(startup, prompter);
}

} // namespace orv
