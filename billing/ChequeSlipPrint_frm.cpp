/*
 * Collects a payee, a BS date, an amount, a narration and the A/C PAYEE choice, and prints them on
 * a cheque slip through the first cheque layout on record. The first show fills the date from the
 * session's working date and the bank from that layout. The Setup menu opens the layout screen and
 * then reads the bank again. Print checks the fields through cheque(), reads the layout again,
 * builds a TChequeSlipPrint_Qrp and hands it to `present`.
 */
#include "ChequeSlipPrint_frm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "ChequeSlipPrintSetup_frm.h"
#include "Db.h"
#include "ErrorReport.h"
#include "Fields.h"
#include "Modal.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "Session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

// One text serves both the check run when the date is left and the refusal shown at print time.
const QString kBadDate = QStringLiteral("Date: not a day of the calendar.");

} // namespace

TChequeSlipPrint_frm::TChequeSlipPrint_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TChequeSlipPrint_frm"));
    setWindowTitle(QStringLiteral("Cheque Slip Print"));
    // The default previews the slip's report with this dialog as parent. Assigning another
    // function changes only what ChequePrintClick does with the slip it builds.
    present = [this](TChequeSlipPrint_Qrp& layout) { layout.report().preview(m_prompter, this); };
    buildScreen();
}

// Closing takes the focus from the date: its check may not run then.
TChequeSlipPrint_frm::~TChequeSlipPrint_frm() {
    txtbs_date->disconnect(this);
}

void TChequeSlipPrint_frm::buildScreen() {
    auto* bar = new QMenuBar(this);
    addExitItem(bar, this);
    QAction* setup = bar->addAction(QStringLiteral("Setup"));
    setup->setObjectName(QStringLiteral("Setup"));
    // Errors from Setup are shown here and do not leave the Qt slot.
    connect(setup, &QAction::triggered, this, [this] {
        try {
            openSetup();
        } catch (const std::exception& e) {
            showError(m_prompter, e);
        }
    });

    txtpt_code = textField(this, "txtpt_code", 0, true);
    txtpt_code->setMaximumWidth(70);
    txtparticular = textField(this, "txtparticular", 100);
    txtbs_date = new BsDateEdit(this);
    txtbs_date->setObjectName(QStringLiteral("txtbs_date"));
    txtamount = new AmountField(this, "txtamount", QStringLiteral("Amount"));
    txtamount->setMaximumWidth(160);
    txtnaration = textField(this, "txtnaration", 100);
    txtbank_code = textField(this, "txtbank_code", 0, true);
    txtbank_code->setMaximumWidth(70);
    txtbankname = textField(this, "txtbankname", 0, true);
    chkacpayee = new QCheckBox(QStringLiteral("chkacpayee"), this);
    chkacpayee->setObjectName(QStringLiteral("chkacpayee"));
    chkacpayee->setToolTip(QStringLiteral("Print the A/C PAYEE crossing"));
    btnprint = new QPushButton(QStringLiteral("Cheque Print"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    // Neither button is auto-default, so Enter in a field is handled by the enter chain and does
    // not press a button that once had the focus.
    btnprint->setAutoDefault(false);
    btnclose = new QPushButton(QStringLiteral("&Close"), this);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnclose->setAutoDefault(false);
    // Closing is no leaving of the date: a half-typed one is not complained of.
    btnclose->setFocusPolicy(Qt::NoFocus);
    connect(btnprint, &QPushButton::clicked, this, [this] { ChequePrintClick(); });
    connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);

    auto* g = new QGridLayout;
    int row = 0;
    // Puts the caption in column 0 and one widget, or two side by side, in column 1. A second
    // widget gets stretch 1, so a short code sits beside a name that fills the rest. `row` is
    // captured by reference and moves on after each call.
    const auto pair = [&](const QString& caption, QWidget* first, QWidget* second = nullptr) {
        g->addWidget(new QLabel(caption, this), row, 0);
        if (second) {
            auto* h = new QHBoxLayout;
            h->addWidget(first);
            h->addWidget(second, 1);
            g->addLayout(h, row, 1);
        } else {
            g->addWidget(first, row, 1, Qt::AlignLeft);
        }
        ++row;
    };
    pair(QStringLiteral("Account Name"), txtpt_code, txtparticular);
    pair(QStringLiteral("Date"), txtbs_date);
    pair(QStringLiteral("Amount"), txtamount);
    pair(QStringLiteral("Naration"), txtnaration);
    pair(QStringLiteral("Bank Name"), txtbank_code, txtbankname);
    pair(QStringLiteral("A/C PAYEE"), chkacpayee);
    g->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnprint);
    buttons->addWidget(btnclose);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(g);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The account and bank codes are passed over: the payee is typed, the bank is the
    // layout's.
    auto* enter = new EnterChain(this);
    // Enter in the payee reaches txtpt_code, whose hook sends the focus on to the date. In the
    // same way, Enter in the narration reaches txtbank_code, which passes it to the print button.
    enter->link(txtparticular, txtpt_code)
        .onEntered(txtpt_code, [this] { txtbs_date->setFocus(Qt::TabFocusReason); })
        .link(txtpt_code, txtbs_date)
        .link(txtbs_date, txtamount)
        .link(txtamount, txtnaration)
        .link(txtnaration, txtbank_code)
        .onEntered(txtbank_code, [this] { btnprint->setFocus(Qt::TabFocusReason); })
        .link(txtbank_code, btnprint);
    // A calendar date returns quietly. A bad date, or a failed check, shows a message and then
    // puts the focus back on the date.
    connect(txtbs_date, &BsDateEdit::left, this, [this] {
        try {
            if (bsdateexists(txtbs_date->text()))
                return;
            m_prompter.information(kBadDate);
        } catch (const std::exception& e) {
            showError(m_prompter, e);
        }
        // Deferred by a zero timer, so the refocus runs after the current focus change has
        // finished and is not overridden by it.
        QTimer::singleShot(0, txtbs_date, [this] { txtbs_date->setFocus(); });
    });
    reportRefusals(this, m_prompter);
    resize(620, 300);
}

void TChequeSlipPrint_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs on every show, but the fields are filled only the first time, so values typed before a
    // hide and show stay.
    if (m_opened)
        return;
    m_opened = true;
    txtamount->setAmount(Amount());
    const FirstErrorOnly once;
    try {
        txtbs_date->setText(adtobs(m_session.gDate));
    } catch (const std::exception& e) {
        // On failure the date keeps its empty text, and the bank and focus steps below still run.
        showError(m_prompter, e, Outcome::NoWrite,
                  QStringLiteral("Cheque Slip Print could not read the working date."));
    }
    showBank();
    txtparticular->setFocus(Qt::OtherFocusReason);
}

// The account whose layout the cheque prints with.
void TChequeSlipPrint_frm::showBank() {
    // Cleared first, so with no layout, or a failed read, both fields are empty rather than
    // showing a bank from before.
    txtbank_code->clear();
    txtbankname->clear();
    try {
        const std::optional<ChequeSlipLayout> layout = ChequeSlipLayout::first();
        if (!layout)
            return;
        // The code is the layout's account; the name is read from that account's particular.
        txtbank_code->setText(QString::number(layout->acCode));
        txtbankname->setText(
            scalar(QStringLiteral("select particular from ac_code where ac_code=:ac_code"),
                   {{QStringLiteral(":ac_code"), layout->acCode}})
                .toString());
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TChequeSlipPrint_frm::openSetup() {
    TChequeSlipPrintSetup_frm setup(m_session, m_prompter, this);
    execModal(setup);
    // Read again after Setup closes, since the setup screen may have changed the first layout.
    showBank();
}

std::optional<Cheque> TChequeSlipPrint_frm::cheque() {
    // All three checks are collected, but only the first refusal is shown, and no cheque is built
    // while any refusal remains.
    Refusals r;
    if (!bsdateexists(txtbs_date->text()))
        r.append({QStringLiteral("txtbs_date"), kBadDate});
    checkText(r, QStringLiteral("txtparticular"), QStringLiteral("Account Name"),
              txtparticular->text());
    checkText(r, QStringLiteral("txtnaration"), QStringLiteral("Naration"), txtnaration->text());
    if (showFirstRefusal(this, m_prompter, r))
        return std::nullopt;
    Cheque c;
    // Payee and narration are trimmed. The date is passed as the BS text the user typed.
    c.payee = txtparticular->text().trimmed();
    c.dateText = txtbs_date->text();
    c.amount = txtamount->amount();
    c.narration = txtnaration->text().trimmed();
    c.acPayee = chkacpayee->isChecked();
    return c;
}

void TChequeSlipPrint_frm::ChequePrintClick() {
    try {
        const std::optional<Cheque> c = cheque();
        if (!c)
            return;
        // Read at print time rather than taken from the bank fields, which hold only a code and a
        // name.
        const std::optional<ChequeSlipLayout> layout = ChequeSlipLayout::first();
        if (!layout) {
            m_prompter.information(
                QStringLiteral("No cheque layout is set up yet. Open Setup, enter the bank "
                               "account and the positions of its cheque leaf, and Update."));
            return;
        }
        // The slip lives on this stack frame: `present` gets a reference and must be done with it
        // before returning.
        TChequeSlipPrint_Qrp slip(*layout, *c, m_prompter);
        present(slip);
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NoWrite, QStringLiteral("The cheque was not printed."));
    }
}

} // namespace orv
