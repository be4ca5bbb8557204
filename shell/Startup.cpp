#include "Startup.h"

#include <QApplication>

namespace orv {

Startup::Startup(const Workstation& workstation, Prompter& prompter)
    : login(session, workstation, dm, prompter), dm(workstation, prompter),
      dateRange(session, dm, prompter), uptoDate(session, prompter),
      mainMenu(session, dm, workstation, prompter, login, dateRange, uptoDate) {
    dateRange.setCentreOn(&mainMenu);
    QObject::connect(&login, &TLoginfrm::loggedIn, &mainMenu, &TMainMenufrm::start);
    // The login dialog is hidden by then; rejecting it closes it all the same.
    QObject::connect(&mainMenu, &TMainMenufrm::closed, &login, &TLoginfrm::reject);
    QObject::connect(&login, &QDialog::finished, &login, [this] {
        m_ended = true;
        QCoreApplication::exit(0);
    });
}

void Startup::show() {
    login.show();
}

int Startup::run() {
    // Hiding the login dialog while the main menu opens must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    show();
    return QApplication::exec();
}

} // namespace orv
