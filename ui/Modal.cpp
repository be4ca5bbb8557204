/*
 * Routes modal dialogs through execModal, which guards the dialog's text fields and then runs
 * either the installed driver or the dialog's own exec.
 */
#include "Modal.h"

#include "Fields.h"

#include <QAction>
#include <QDialog>
#include <QMenuBar>

namespace orv {

namespace {
ModalDriver& driver() {
    static ModalDriver d;
    return d;
}
} // namespace

int execModal(QDialog& dialog) {
    guardTextFields(&dialog);
    if (driver())
        return driver()(dialog);
    return dialog.exec();
}

ModalDriver setModalDriver(ModalDriver d) {
    // Moved out and returned, so a test can put it back when done.
    ModalDriver previous = std::move(driver());
    driver() = std::move(d);
    return previous;
}

QAction* addExitItem(QMenuBar* bar, QDialog* dialog, const QString& caption, const QString& name) {
    QAction* exit = bar->addAction(caption);
    exit->setObjectName(name);
    // Esc triggers reject, the same result as closing the dialog.
    exit->setShortcut(Qt::Key_Escape);
    QObject::connect(exit, &QAction::triggered, dialog, &QDialog::reject);
    return exit;
}

} // namespace orv
