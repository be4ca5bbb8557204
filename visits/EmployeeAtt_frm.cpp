/*
 * Lets an operator write one attendance line by hand: a user, a day, a time in, remarks and a
 * leave flag. The BS date field is the date kept, and the calendar picker beside it is kept in
 * step both ways, through dateLeft and the picker's editingFinished. Each showing reloads the user
 * list and resets both dates to the session date. SaveClick runs save and turns any exception from
 * it into a nothing-saved report. save checks the entry step by step and writes the line only
 * after the user confirms.
 */
#include "EmployeeAtt_frm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "ConfigLookups.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "Prompter.h"
#include "Session.h"
#include "VisitFunction.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

TEmployeeAtt_frm::TEmployeeAtt_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("EmployeeAtt_frm"));
    setWindowTitle(QStringLiteral("EmployeeAtt_frm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cboemp = new KeyedList(this, "cboemp", QStringLiteral("Employee"));
    cboemp->setMinimumContentsLength(22);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtbs_date = new BsDateEdit(this);
    txtbs_date->setObjectName(QStringLiteral("txtbs_date"));
    txtin_time = textField(this, "txtin_time");
    // Each 9 requires a digit, so the mask lets through values like 99:99; save checks the time
    // with isclocktime.
    txtin_time->setInputMask(QStringLiteral("99:99"));
    txtin_time->setFixedWidth(
        txtin_time->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    txtremarks = textField(this, "txtremarks", 100);
    chkleave = new QCheckBox(QStringLiteral("Leave"), this);
    chkleave->setObjectName(QStringLiteral("chkleave"));
    btnsave = new QPushButton(QStringLiteral("Save"), this);
    btnsave->setObjectName(QStringLiteral("btnsave"));
    btnsave->setAutoDefault(false);
    btnsave->setMinimumWidth(90);
    connect(btnsave, &QPushButton::clicked, this, &TEmployeeAtt_frm::SaveClick);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(8);
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(label(QStringLiteral("Employee"), cboemp), 0, 0);
    g->addWidget(cboemp, 0, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Date"), txtbs_date), 1, 0);
    g->addWidget(txtbs_date, 1, 1);
    g->addWidget(DateTimePicker1, 1, 2);
    g->addWidget(label(QStringLiteral("In Time"), txtin_time), 2, 0);
    g->addWidget(txtin_time, 2, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Remarks"), txtremarks), 3, 0);
    g->addWidget(txtremarks, 3, 1, 1, 2);
    g->addWidget(chkleave, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnsave);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(18, 14, 18, 14);
    top->addLayout(g);
    top->addSpacing(6);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Enter walks the fields in entry order up to the save button; Enter in the picker returns to
    // the BS field.
    auto* enter = new EnterChain(this);
    enter->link(cboemp, txtbs_date)
        .link(txtbs_date, txtin_time)
        .link(txtin_time, txtremarks)
        .link(txtremarks, chkleave)
        .link(chkleave, btnsave)
        .link(DateTimePicker1, txtbs_date);
    // The BS field is the date kept; the picker follows it, and it follows the picker.
    connect(txtbs_date, &BsDateEdit::left, this, &TEmployeeAtt_frm::dateLeft);
    // The picker's AD date is converted back into the BS field when editing in the picker ends.
    connect(DateTimePicker1, &QDateEdit::editingFinished, this,
            [this] { txtbs_date->setText(adtobs(DateTimePicker1->date())); });
}

void TEmployeeAtt_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const FirstErrorOnly once;
    loadUsers();
    // Both dates start at the session date, while the week rule in save is measured against the
    // server's today.
    DateTimePicker1->setDate(m_session.gDate);
    try {
        txtbs_date->setText(adtobs(m_session.gDate));
    } catch (const DbError& e) {
        // A failed conversion leaves the BS field as it was; the user list and the picker are
        // already set.
        showError(m_prompter, e);
    }
    cboemp->setFocus();
}

// Every active user is listed; the device's codes stay with the entries.
void TEmployeeAtt_frm::loadUsers() {
    try {
        cboemp->fill(visitqueries::deviceUsers(), QStringLiteral("emp_code"),
                     QStringLiteral("username"));
    } catch (const DbError& e) {
        // On failure the list is left empty, so save stops at its no-user check.
        cboemp->clear();
        showError(m_prompter, e);
    }
}

void TEmployeeAtt_frm::dateLeft() {
    try {
        // An impossible BS date keeps focus in the field and leaves the picker on its last day.
        if (!bsdateexists(txtbs_date->text())) {
            txtbs_date->setFocus();
            return;
        }
        DateTimePicker1->setDate(bstoad(txtbs_date->text()));
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
}

void TEmployeeAtt_frm::SaveClick() {
    try {
        save();
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NothingSaved,
                  QStringLiteral("The attendance line was not saved."));
    }
}

void TEmployeeAtt_frm::save() {
    // Empty remarks end the save silently, before any other check or message.
    if (txtremarks->text().isEmpty())
        return;
    // Without a user there is no line to write.
    if (cboemp->currentIndex() < 0)
        return;
    const int code = cboemp->key();
    // The BS field is the date kept; the picker follows it.
    if (!bsdateexists(txtbs_date->text())) {
        m_prompter.information(QStringLiteral("Date: not a day of the calendar."));
        txtbs_date->setFocus();
        return;
    }
    // From here on the AD date is used, both for the duplicate check and for the week window.
    const QDate day = bstoad(txtbs_date->text());
    const Dialect d = Dialect::of(m_session);
    // One line per user and day: any existing log line for the pair blocks the save.
    if (attendancelogexists(d, code, day)) {
        m_prompter.information(QStringLiteral("Already Time Exists"));
        return;
    }
    const QDate today = servertoday(d);
    // The window is measured from the server's date in both directions. With today the 15th, the
    // 8th is 7 days away and passes, while the 7th or the 23rd is 8 days away and is refused.
    if (std::abs(day.daysTo(today)) > 7) {
        m_prompter.information(QStringLiteral("Only Weekly Date Accepted"));
        return;
    }
    if (!isclocktime(txtin_time->text())) {
        m_prompter.information(QStringLiteral("Invalid Time"));
        txtin_time->setFocus();
        return;
    }
    // The default answer is No, so pressing Enter on the prompt does not save.
    if (m_prompter.question(QStringLiteral("All Information Correct"),
                            QStringLiteral("Employee Time"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    // Any other mode passes every check and closes the dialog as accepted without writing a line.
    if (mode == QLatin1String("Insert")) {
        Transaction t;
        attendancelogsave(
            {code, day, txtin_time->text(), txtremarks->text(), chkleave->isChecked()});
        // The commit is reached only after the write returns; an exception skips it and is
        // reported by SaveClick.
        t.commit();
    }
    accept();
}

} // namespace orv
