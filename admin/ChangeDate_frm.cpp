/*
 * Lets the user move the session's working date, typed as a B.S. date or picked as an A.D. date.
 * On show, both editors are filled from the session's gDate. Enter in the B.S. field converts the
 * text with bstoad into the picker when the calendar has that date. Enter in the picker stores the
 * date in the session, tells dateChanged and accepts. One event filter on both editors handles
 * Enter and keeps focus in an invalid B.S. field. Database errors from the calendar lookups are
 * shown without closing the dialog.
 */
#include "ChangeDate_frm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Prompter.h"
#include "Session.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace orv {

TChangeDate_frm::TChangeDate_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TChangeDate_frm"));
    buildForm();
}

void TChangeDate_frm::buildForm() {
    setWindowTitle(QStringLiteral("Change Effective Date"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    MaskEdit1 = new BsDateEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel(QStringLiteral("B.S. Date"), this), 0, 0);
    grid->addWidget(MaskEdit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("A.D. Date"), this), 1, 0);
    grid->addWidget(DateTimePicker1, 1, 1);
    grid->setColumnMinimumWidth(1, 130);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Enter and focus-out on both editors reach eventFilter through these filters.
    MaskEdit1->installEventFilter(this);
    DateTimePicker1->installEventFilter(this);
}

void TChangeDate_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    DateTimePicker1->setDate(m_session.gDate);
    try {
        // If adtobs throws, the error is shown and the dialog still opens, with the picker set and
        // the B.S. field unfilled.
        MaskEdit1->setText(adtobs(m_session.gDate));
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    MaskEdit1->setFocus(Qt::OtherFocusReason);
}

bool TChangeDate_frm::bsValid() const {
    return bsdateexists(MaskEdit1->text());
}

void TChangeDate_frm::bsEntered() {
    // A text without a calendar row stays where it is to be put right.
    if (!bsValid())
        return;
    DateTimePicker1->setDate(bstoad(MaskEdit1->text()));
    DateTimePicker1->setFocus(Qt::TabFocusReason);
}

void TChangeDate_frm::pickerEntered() {
    // Text typed but not yet parsed is committed before the date is read.
    DateTimePicker1->interpretText();
    const QDate day = DateTimePicker1->date();
    m_session.gDate = day;
    if (dateChanged)
        dateChanged(day);
    accept();
}

bool TChangeDate_frm::eventFilter(QObject* watched, QEvent* event) {
    try {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (watched == MaskEdit1)
                    bsEntered();
                else if (watched == DateTimePicker1)
                    pickerEntered();
                // Enter is always consumed, so the dialog never treats it as a default-button
                // press.
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut && watched == MaskEdit1 && isVisible()) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus lost to another window or to the calendar popup is not pulled back. The
            // refocus is deferred with a zero timer until the focus change has finished, and
            // visibility is checked again because the dialog may have closed by then.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                !bsValid())
                QTimer::singleShot(0, MaskEdit1, [this] {
                    if (MaskEdit1->isVisible())
                        MaskEdit1->setFocus(Qt::OtherFocusReason);
                });
        }
    } catch (const DbError& e) {
        showError(m_prompter, e);
        // After a database error the event is consumed so it does not act further.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orv
