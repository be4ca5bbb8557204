/*
 * Attaches screen launchers to the main menu under fixed keys. Four entries open the invoice book,
 * each in a different role. Two open the cash receipt book, one of them set to cheques in hand
 * before it is shown. Each launcher builds a fresh modal screen on the stack when its entry is
 * picked. The invoice book also receives an envelope-printing callback and an invoice-editing
 * callback.
 */
#include "BookScreens.h"

#include "CashReceiptBook_frm.h"
#include "ClientInvoice_frm.h"
#include "ClientReports.h"
#include "InvoiceBook_frm.h"
#include "Modal.h"
#include "Startup.h"

namespace orv {

void registerBookScreens(Startup& startup, Prompter& prompter) {
    QWidget* menu = &startup.mainMenu;
    // A factory: given a role, it returns the closure the menu stores. Both startup and prompter
    // are captured by reference, so they must outlive the menu.
    const auto invoiceBook = [&startup, &prompter, menu](TInvoiceBook_frm::Role role) {
        return [&startup, &prompter, menu, role] {
            // A new screen is built each time the entry is picked, and it lives only while
            // execModal runs.
            TInvoiceBook_frm screen(startup.session, prompter, startup.dateRange,
                                    startup.dm.workstation(), menu);
            screen.setRole(role);
            screen.envelopePrinter = [&prompter](const QString& name, const QString& address) {
                TEnvelopSlip_Qrp(name, address).send(prompter);
            };
            // The editor is parented to the book screen, and the lambda holds a reference to that
            // stack object, so it must not be kept or called after execModal(screen) returns.
            screen.invoiceEditor = [&startup, &prompter, &screen](const QString& invNo) {
                TClientInvoice_frm editor(startup.session, prompter, &screen);
                editor.mode = EditMode::Edit;
                editor.inv_no = invNo;
                // When the editor asks for a connection, the main database is opened under the
                // session's alias.
                editor.dataConnect = [&startup] {
                    startup.dm.opendatabase(DataModule::Main, startup.session.alias);
                };
                execModal(editor);
            };
            execModal(screen);
        };
    };
    startup.mainMenu.setScreen(QStringLiteral("_18"), invoiceBook(TInvoiceBook_frm::Role::Book));
    startup.mainMenu.setScreen(QStringLiteral("_22"), invoiceBook(TInvoiceBook_frm::Role::Due));
    startup.mainMenu.setScreen(QStringLiteral("_20"),
                               invoiceBook(TInvoiceBook_frm::Role::NotDistributed));
    startup.mainMenu.setScreen(QStringLiteral("_21"),
                               invoiceBook(TInvoiceBook_frm::Role::OriginalNotDistributed));
    startup.mainMenu.setScreen(QStringLiteral("_25"), [&startup, &prompter, menu] {
        TCashReceiptBook_frm screen(startup.session, prompter, startup.dateRange,
                                    startup.dm.workstation(), menu);
        execModal(screen);
    });
    startup.mainMenu.setScreen(QStringLiteral("_53"), [&startup, &prompter, menu] {
        TCashReceiptBook_frm screen(startup.session, prompter, startup.dateRange,
                                    startup.dm.workstation(), menu);
        // Must come before execModal, because opening() lists the cheques at once only when this
        // flag was set beforehand.
        screen.showChequesInHand();
        execModal(screen);
    });
}

} // namespace orv
