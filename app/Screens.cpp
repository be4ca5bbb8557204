#include "Screens.h"

#include "ClientInfo_frm.h"
#include "Modal.h"
#include "Startup.h"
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
}

} // namespace orv
