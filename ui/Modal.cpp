#include "Modal.h"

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
    if (driver())
        return driver()(dialog);
    return dialog.exec();
}

ModalDriver setModalDriver(ModalDriver d) {
    ModalDriver previous = std::move(driver());
    driver() = std::move(d);
    return previous;
}

QAction* addExitItem(QMenuBar* bar, QDialog* dialog) {
    QAction* exit = bar->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    QObject::connect(exit, &QAction::triggered, dialog, &QDialog::reject);
    return exit;
}

} // namespace orv
