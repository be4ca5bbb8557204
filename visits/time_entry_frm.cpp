/*
 * Builds a fixed-size "Attendance" dialog with one time field and a Save button. Save runs on a
 * click or on Enter in the field. It checks the time, records it against inv_no through
 * visitattendance, and closes with accept. On a DbError it reports the error and the dialog stays
 * open.
 */
#include "time_entry_frm.h"

#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "Modal.h"
#include "Prompter.h"
#include "VisitFunction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

Ttime_entry_frm::Ttime_entry_frm(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("time_entry_frm"));
    setWindowTitle(QStringLiteral("Attendance"));
    // With CustomizeWindowHint, only the listed title hint is shown, so the title bar has no
    // system buttons and closing goes through the menu's exit item, Save or the dialog's own keys.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);

    auto* bar = new QMenuBar(this);
    addExitItem(bar, this);

    txttime = textField(this, "txttime");
    // Each 9 requires a digit, so the field holds exactly the HH:MM shape. The width below fits
    // "00:000" plus 16 pixels of room.
    txttime->setInputMask(QStringLiteral("99:99"));
    txttime->setFixedWidth(txttime->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    btnsave = new QPushButton(QStringLiteral("&Save"), this);
    btnsave->setObjectName(QStringLiteral("btnsave"));
    // Keeps the button from acting as the dialog's default, so Enter in the field is handled by
    // the EnterChain link below.
    btnsave->setAutoDefault(false);
    connect(btnsave, &QPushButton::clicked, this, &Ttime_entry_frm::SaveClick);
    (new EnterChain(this))->link(txttime, [this] { SaveClick(); });

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(bar);
    top->setContentsMargins(18, 12, 18, 14);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Time"), this);
    label->setBuddy(txttime);
    row->addWidget(label);
    row->addWidget(txttime);
    row->addSpacing(12);
    row->addWidget(btnsave);
    top->addLayout(row);
    // Fixes the dialog at its layout's size hint, so it cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

void Ttime_entry_frm::SaveClick() {
    // The mask only keeps the shape; a time such as 25:70 would be stored as typed.
    if (!isclocktime(txttime->text())) {
        m_prompter.information(QStringLiteral("Invalid Time"));
        txttime->setFocus();
        return;
    }
    try {
        // inv_no must already be set by the opener. The time goes through as typed, for example
        // "09:30".
        visitattendance(inv_no, txttime->text());
    } catch (const DbError& e) {
        showError(m_prompter, e, Outcome::NothingSaved,
                  QStringLiteral("The attendance was not saved."));
        return;
    }
    // Reached only after a successful save, so an Accepted result tells the opener that the
    // attendance was stored.
    accept();
}

} // namespace orv
