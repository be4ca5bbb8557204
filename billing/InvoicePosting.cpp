/*
 * Checks and writes one invoice, and optionally the receipt for money taken with it, in a single
 * database transaction. forSession copies the session's prefix, fiscal year, working date and user
 * into a document. validate reads the database to collect every refusal without writing anything.
 * post then takes the number, writes the rows and reports each stage through the step hook before
 * it commits. If a post throws, savedAfterFailure uses the number post recorded to ask a separate
 * connection whether the invoice was stored. post repeats the paid and cancelled checks under a
 * row lock, so a validate that passed earlier cannot be outrun.
 */
#include "InvoicePosting.h"

#include "BillingFunction.h"
#include "Calendar.h"
#include "ChequeStates.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QTime>

namespace orv {

namespace {

// Used by both validate and post so the refusal reads the same. For example, an invoice with 600
// paid that is edited down to 500 gets "Amount: 600.00 of this invoice is already paid".
Refusal belowPaid(const Amount& paid) {
    return {QStringLiteral("txtamount"),
            QStringLiteral("Amount: %1 of this invoice is already paid; the amount may not be "
                           "less.")
                .arg(paid.toGroupedString(2))};
}

} // namespace

InvoiceDocument InvoiceDocument::forSession(const Session& session) {
    InvoiceDocument d;
    d.prefix = session.curprefix;
    d.fyStart = session.fystart;
    d.fyEnd = session.fyend;
    d.workingDate = session.gDate;
    d.userId = session.gUserId;
    return d;
}

InvoicePosting::InvoicePosting(InvoiceDocument document, Dialect dialect)
    : m_doc(std::move(document)), m_dialect(dialect) {}

// Refusals are appended in screen order, and one field can collect several; for instance, an
// amount can be both out of range and zero.
Refusals InvoicePosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    const InvoiceDocument& d = m_doc;
    if (d.staff <= 0)
        r.append({QStringLiteral("cbostaff"),
                  QStringLiteral("Staff: choose the staff member the invoice is raised for.")});
    checkAmountRange(r, QStringLiteral("txtamount"), QStringLiteral("Amount"), d.amount);
    if (d.amount.isZero())
        r.append(
            {QStringLiteral("txtamount"), QStringLiteral("Amount: enter the invoice amount.")});
    // The working date is checked against the fiscal year with no field name, since no input on
    // the screen holds it.
    checkFiscalPeriod(r, QString(), d.workingDate, d.fyStart, d.fyEnd);
    if (d.clientId <= 0 || d.sn <= 0)
        r.append({QString(), QStringLiteral("Client Not Found")});
    if (d.firm <= 0)
        r.append({QStringLiteral("cbofirm"),
                  QStringLiteral("Bill From: choose the firm the invoice is made out by.")});
    if (d.salesType.isEmpty())
        r.append({QStringLiteral("cbotype"), QStringLiteral("Type: choose the kind of sale.")});
    // A narration or a period is enough; only both empty is refused.
    if (d.narration.isEmpty() && d.period.isEmpty())
        r.append({QStringLiteral("txtnaration"), QStringLiteral("Naration Empty")});
    // The typed date is converted only when the calendar has that day, because bstoad needs a real
    // BS day.
    if (!bsdateexists(d.dateText, db))
        r.append({QStringLiteral("txtdate"), QStringLiteral("Date: not a day of the calendar.")});
    else
        checkFiscalPeriod(r, QStringLiteral("txtdate"), bstoad(d.dateText, db), d.fyStart, d.fyEnd);
    // A null paid is taken to mean the invoice is missing. Otherwise the new amount may not drop
    // below what its receipts already settled.
    if (d.mode == EditMode::Edit) {
        const QVariant paid =
            scalar(QStringLiteral("select paid from invoice where inv_no=:inv_no"),
                   {{QStringLiteral(":inv_no"), d.invNo}}, db);
        if (paid.isNull())
            r.append({QStringLiteral("txtinv_no"),
                      QStringLiteral("Invoice %1 is not in the database.").arg(d.invNo)});
        else if (d.amount < Amount::fromSql(paid))
            r.append(belowPaid(Amount::fromSql(paid)));
    }
    if (d.payment) {
        const InvoicePayment& p = *d.payment;
        // The mobile number must be exactly 10 characters only when a payment is taken.
        if (d.mobile.size() != 10)
            r.append({QStringLiteral("txtmobileno"), QStringLiteral("Mobile No., Not found")});
        checkAmountRange(r, QStringLiteral("txtr_amount"), QStringLiteral("Received Amount"),
                         p.received);
        checkAmountRange(r, QStringLiteral("txttds"), QStringLiteral("TDS"), p.tds);
        // Received plus TDS may not exceed the invoice amount. For example, an amount of 1000 with
        // 990 received and 13 TDS settles 1003 and is refused.
        if (p.received.isZero())
            r.append({QStringLiteral("txtr_amount"), QStringLiteral("Empty Received Amount")});
        else if (p.settles() > d.amount)
            r.append({QStringLiteral("txtr_amount"), QStringLiteral("Plz Check Received Amount")});
        if (!bsdateexists(p.depositDateText, db))
            r.append({QStringLiteral("txtdeposit_date"), QStringLiteral("Invalid Deposit Date")});
        if (!bsdateexists(p.chequeDateText, db))
            r.append({QStringLiteral("txtcheque_date"), QStringLiteral("Invalid Cheque Date")});
        if (!p.cash && p.chequeNo.isEmpty())
            r.append({QStringLiteral("txtchequeno"), QStringLiteral("Empty Chq No.")});
        if (p.depositAccount <= 0)
            r.append({QStringLiteral("cbobank"),
                      QStringLiteral("Deposit To: choose the account the money goes to.")});
        checkText(r, QStringLiteral("txtbankname"), QStringLiteral("Bank Name"), p.bankName, 50);
        checkText(r, QStringLiteral("txtchequeno"), QStringLiteral("Cheque No"), p.chequeNo, 50);
    }
    // Length limits for the free text fields. The period is checked without an explicit length.
    checkText(r, QStringLiteral("txtnaration"), QStringLiteral("Naration"), d.narration, 100);
    checkText(r, QStringLiteral("txtperiod"), QStringLiteral("Period"), d.period);
    checkText(r, QStringLiteral("txtremarks"), QStringLiteral("Remarks"), d.remarks, 50);
    checkText(r, QStringLiteral("txtmobileno"), QStringLiteral("Mobile No."), d.mobile, 10);
    return r;
}

InvoicePosted InvoicePosting::post(const QSqlDatabase& db) {
    const InvoiceDocument& d = m_doc;
    // Cleared first, so that a failure before a number is taken makes savedAfterFailure answer
    // false.
    m_number.clear();
    Transaction t(db);
    InvoicePosted posted;
    InvoiceRow row;
    QString firmType;
    if (d.mode == EditMode::Insert) {
        // The firm's receipt letter is needed only to number the receipt, so it is fetched only
        // with a payment. It is checked before any number is taken.
        if (d.payment) {
            firmType = billingfirmtype(d.firm, db);
            if (firmType.size() != 1)
                throw PostingRefused({QStringLiteral("cbofirm"),
                                      QStringLiteral("Bill From: the firm has no receipt letter; "
                                                     "set it in the company setup.")});
        }
        row.inv_no =
            nextinvoiceno(m_dialect, d.prefix, QStringLiteral("A"), QStringLiteral("SL"), db);
        // A new invoice starts out paid by what the payment settles. For example, 990 received
        // plus 10 TDS gives 1000 paid, and without a payment it starts at zero.
        row.paid = d.payment ? d.payment->settles() : Amount();
    } else {
        row.inv_no = d.invNo;
        // What the invoice's receipts have settled stays settled.
        SqlQuery q(db);
        // "for update" locks the row until commit, so a receipt posted meanwhile cannot change
        // paid between this read and the write below. A non-null cancelled_at refuses the edit.
        q.prepare(QStringLiteral(
                      "select paid, cancelled_at from invoice where inv_no=:inv_no for update"))
            .bind(QStringLiteral(":inv_no"), d.invNo)
            .exec();
        if (!q.next())
            throw PostingRefused(
                {QStringLiteral("txtinv_no"),
                 QStringLiteral("Invoice %1 is not in the database.").arg(d.invNo)});
        if (!q.value(1).isNull())
            throw PostingRefused(
                {QStringLiteral("txtinv_no"),
                 QStringLiteral("Invoice %1 is cancelled; it cannot be changed.").arg(d.invNo)});
        row.paid = Amount::fromSql(q.value(0));
        if (d.amount < row.paid)
            throw PostingRefused(belowPaid(row.paid));
    }
    // Recorded before anything is written, so savedAfterFailure can look for this number even when
    // a later step or the commit fails.
    m_number = row.inv_no;
    posted.invoiceNo = row.inv_no;
    step(PostStep::Numbered);

    row.fy = d.prefix;
    row.firm = d.firm;
    row.ddate = bstoad(d.dateText, db);
    // The bill time is the clock at posting, while the date comes from the typed BS date.
    row.billtime = timetext(QTime::currentTime());
    row.id = d.clientId;
    row.sn = d.sn;
    row.naration = d.narration;
    row.period = d.period;
    row.amount = d.amount;
    row.staff = d.staff;
    row.remarks = d.remarks;
    row.salestype = d.salesType;
    invoicesave(d.mode == EditMode::Insert ? QStringLiteral("Insert") : QStringLiteral("Edit"), row,
                db);
    step(PostStep::DocumentWritten);

    // A receipt is written only for a new invoice whose payment settles something.
    if (d.mode == EditMode::Insert && d.payment && !d.payment->settles().isZero()) {
        const InvoicePayment& p = *d.payment;
        CashReceiptRow r;
        // Uses the firm's receipt letter fetched above for this same firm.
        r.r_no = nextreceiptno(m_dialect, d.prefix, d.firm, firmType, db);
        r.fy = d.prefix;
        r.firm = d.firm;
        r.id = d.clientId;
        r.sn = d.sn;
        r.inv_no = row.inv_no;
        // The receipt's amount is what it settles (received + tds), and its total is the money
        // received. The receipt date is the working date, not the invoice's date.
        r.amount = p.settles();
        r.staff = d.staff;
        r.cash = p.cash;
        r.bankname = p.bankName;
        r.chequeno = p.chequeNo;
        r.cheque_date = bstoad(p.chequeDateText, db);
        r.ac_code = p.depositAccount;
        r.userid = d.userId;
        r.deposit_date = bstoad(p.depositDateText, db);
        r.ddate = d.workingDate;
        r.total = p.received;
        r.tds = p.tds;
        r.mobileno = d.mobile;
        r.staff1 = d.staff;
        // Payments taken with an invoice count as posted; they carry no ledger lines.
        r.ledgerpost = true;
        cashreceiptsave(QStringLiteral("Insert"), r, db);
        // Only cheque receipts get a cheque state row, set to received on the working date.
        if (!r.cash)
            chequestatesave({r.r_no, chequestate::kReceived, d.workingDate, QString(), d.userId},
                            db);
        posted.receiptNo = r.r_no;
    }
    step(PostStep::InvoiceUpdated);
    if (d.updateAnnualFee)
        clientannualfeesave(d.sn, d.amount, db);
    // The mobile number is stored only when asked and only when it has exactly 10 characters.
    if (d.saveMobile && d.mobile.size() == 10)
        clientmobilesave(d.clientId, d.mobile, db);
    step(PostStep::Committing);
    t.commit();
    return posted;
}

// Answers false when no number was taken. Otherwise it counts invoices matching the number,
// contract row, amount and narration; a null narration is compared as empty text. The count runs
// on a connection of its own, named in the call, so it does not depend on the one that failed.
std::optional<bool> InvoicePosting::savedAfterFailure(const QSqlDatabase& like) const {
    if (m_number.isEmpty())
        return false;
    return countAside(like, QStringLiteral("orvante_invoice_lookup"),
                      QStringLiteral("select count(*) from invoice where inv_no=:inv_no and "
                                     "sn=:sn and amount=:amount and "
                                     "coalesce(naration,'')=:naration"),
                      {{QStringLiteral(":inv_no"), m_number},
                       {QStringLiteral(":sn"), m_doc.sn},
                       {QStringLiteral(":amount"), m_doc.amount.toSql()},
                       {QStringLiteral(":naration"), m_doc.narration}});
}

} // namespace orv
