/*
 * A masked line edit for a slashed year/month/day date. Its size hint fits one date, gaining focus
 * selects the whole text, and losing focus to something other than a window switch or a popup
 * emits left.
 */
#include "BsDateEdit.h"

#include <QFocusEvent>
#include <QTimer>

namespace orv {

BsDateEdit::BsDateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("9999/99/99;_"));
}

QSize BsDateEdit::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00"));
    // The width fits a full date plus two average characters and a fixed allowance; the height
    // stays Qt's.
    s.setWidth(text + 2 * fontMetrics().averageCharWidth() + 12);
    return s;
}

void BsDateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click places the cursor after this handler; select once it has.
    if (event->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] {
            // The field may have lost focus before the deferred call runs.
            if (hasFocus())
                selectAll();
        });
}

void BsDateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason r = event->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
        emit left();
}

} // namespace orv
