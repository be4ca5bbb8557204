#pragma once

#include <QString>

#include <functional>

class QAction;
class QDialog;
class QMenuBar;

namespace orv {

// Every screen shown modally goes through here. The program runs the dialog's own event
// loop; a test puts a driver in place that shows the dialog, works its controls and returns
// its result, so no nested event loop has to be steered from outside.
using ModalDriver = std::function<int(QDialog&)>;

int execModal(QDialog& dialog);
// An empty driver restores the dialog's own event loop. Returns the previous driver.
ModalDriver setModalDriver(ModalDriver driver);

// The menu bar's "Exit" item (Esc) that closes the screen.
QAction* addExitItem(QMenuBar* bar, QDialog* dialog,
                     const QString& caption = QStringLiteral("Exit"),
                     const QString& name = QStringLiteral("Exit"));

} // namespace orv
