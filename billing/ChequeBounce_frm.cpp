/*
 * Builds the cheque-bounce dialog and posts a bounce for the receipt number its opener sets in
 * r_no. Each time the dialog is shown, the label takes the opener's description, and an empty
 * bounce date is filled from the session date converted by adtobs. Enter in the date moves to the
 * reason, and Enter in the reason posts, just as the Bounce button does. Posting fills a
 * ChequeBounceDocument and hands validation, confirmation and the post to confirmAndPost; the
 * dialog is accepted only when that call returns true.
 */
#include "ChequeBounce_frm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "ChequeStates.h"
#include "ErrorReport.h"
#include "Fields.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "Session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

TChequeBounce_frm::TChequeBounce_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TChequeBounce_frm"));
    setWindowTitle(QStringLiteral("Cheque Bounce"));
    auto* outer = new QVBoxLayout(this);
    lblreceipt = new QLabel(this);
    lblreceipt->setObjectName(QStringLiteral("lblreceipt"));
    outer->addWidget(lblreceipt);
    auto* form = new QFormLayout;
    txtbounce_date = new BsDateEdit(this);
    txtbounce_date->setObjectName(QStringLiteral("txtbounce_date"));
    txtreason = textField(this, "txtreason", ChequeBouncePosting::kReasonLength);
    txtreason->setMinimumWidth(320);
    form->addRow(QStringLiteral("Bounce Date"), txtbounce_date);
    form->addRow(QStringLiteral("Reason"), txtreason);
    outer->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnBounce = new QPushButton(QStringLiteral("&Bounce"), this);
    btnBounce->setObjectName(QStringLiteral("btnBounce"));
    btnBounce->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btnBounce);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    connect(btnBounce, &QPushButton::clicked, this, [this] { bounce(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtbounce_date, &QLineEdit::returnPressed, txtreason,
            [this] { txtreason->setFocus(); });
    connect(txtreason, &QLineEdit::returnPressed, this, [this] { bounce(); });
}

void TChequeBounce_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    lblreceipt->setText(description);
    // Slashes are removed before the test, so a field showing only its separators counts as empty;
    // a date the user already entered is kept when the dialog is shown again.
    if (txtbounce_date->text().remove(QLatin1Char('/')).trimmed().isEmpty()) {
        try {
            txtbounce_date->setText(adtobs(m_session.gDate));
        } catch (const std::exception& e) {
            // A failed conversion is reported and leaves the date blank; the dialog still opens
            // with the focus on the date.
            showError(m_prompter, e);
        }
    }
    txtbounce_date->setFocus();
}

void TChequeBounce_frm::bounce() {
    // The receipt, date text and reason are copied in as typed; checking them is left to
    // posting.validate() inside confirmAndPost.
    ChequeBounceDocument d = ChequeBounceDocument::forSession(m_session);
    d.rNo = r_no;
    d.dateText = txtbounce_date->text();
    d.reason = txtreason->text();
    ChequeBouncePosting posting(d);
    // The last two arguments are a count query for this receipt's Bounced rows and its binding,
    // passed with the failure message. accept() runs only on a true result, so a refusal or
    // failure leaves the dialog open for correction.
    if (confirmAndPost(
            this, m_prompter, [&] { return posting.validate(); }, QStringLiteral("Cheque Bounce"),
            [&] { posting.post(); }, QStringLiteral("Cheque bounce failed."),
            QStringLiteral("select count(*) from cashreceipt where r_no=:r_no and "
                           "cheque_state='Bounced'"),
            {{QStringLiteral(":r_no"), d.rNo}}))
        accept();
}

} // namespace orv
