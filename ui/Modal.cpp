#include "Modal.h"

#include <QDialog>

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

} // namespace orv
