/*
 * Checks and posts money a client hands over against one invoice of a contract row. A
 * ReceiptDocument holds the typed fields plus session values, and ReceiptPosting works on its own
 * copy. validate only reads and collects refusals for the form. post runs one transaction in this
 * order: lock and recheck the invoice, raise its paid, save mobile and PAN, draw the receipt
 * number, write the receipt row, then a cheque state for cheques or ledger lines for cash. Each
 * stage is reported through the optional step hook. The drawn number is kept so savedAfterFailure
 * can later ask whether a failed commit still landed.
 */
#include "ReceiptPosting.h"

#include "BillingFunction.h"
#include "Calendar.h"
#include "ChequeStates.h"
#include "ClientFunction.h"
#include "ConfigLookups.h"
#include "LedgerPosting.h"
#include "Session.h"

namespace orv {

namespace {

// The invoice figures read under the row lock: due is amount less paid. staff and narration flow
// into the receipt row, the ledger narrations and the returned ReceiptPosted.
struct LockedInvoice {
    Amount due;
    int staff = 0;
    QString narration;
};

// The invoice of this contract row, locked until the end of the transaction.
std::optional<LockedInvoice> lockInvoice(const QString& invNo, int sn, const QSqlDatabase& db) {
    // "for update" holds the row until the Transaction ends, so a second workstation posting to
    // the same invoice waits here and then reads the raised paid. Only an uncancelled invoice with
    // this number and contract row matches; anything else gives nullopt, which post refuses as
    // another client's invoice.
    const QVariantList row =
        lookupRow(QStringLiteral("select amount-paid as due, staff, naration from invoice where "
                                 "inv_no=:inv_no and sn=:sn and cancelled_at is null for update"),
                  {{QStringLiteral(":inv_no"), invNo}, {QStringLiteral(":sn"), sn}}, db);
    if (row.isEmpty())
        return std::nullopt;
    return LockedInvoice{Amount::fromSql(row.at(0)), row.at(1).toInt(), row.at(2).toString()};
}

Refusal notThisClients(const QString& invNo) {
    return {QStringLiteral("txtinv_no"),
            QStringLiteral("Invoice No.: %1 is not an invoice of the chosen client.").arg(invNo)};
}

} // namespace

// Only the session's fields are filled; every field the form supplies keeps its default.
ReceiptDocument ReceiptDocument::forSession(const Session& session) {
    ReceiptDocument d;
    d.prefix = session.curprefix;
    d.fyStart = session.fystart;
    d.fyEnd = session.fyend;
    d.workingDate = session.gDate;
    d.userId = session.gUserId;
    d.tdsAccount = session.gTdsCode;
    return d;
}

ReceiptPosting::ReceiptPosting(ReceiptDocument document, Dialect dialect)
    : m_doc(std::move(document)), m_dialect(dialect) {}

Refusals ReceiptPosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    const ReceiptDocument& d = m_doc;
    // The period is checked against the server's date, not the workstation clock.
    checkFiscalPeriod(r, QString(), servertoday(m_dialect, db), d.fyStart, d.fyEnd);
    if (d.firm <= 0)
        r.append({QStringLiteral("cbofirm"),
                  QStringLiteral("Bill From: choose the firm the receipt is made out by.")});
    if (d.manualNo.isEmpty())
        r.append({QStringLiteral("txtdoc_no"), QStringLiteral("Mannual Receipt No Empty.")});
    // Any discount must be explained in the remarks.
    if (d.discount > Amount() && d.remarks.isEmpty())
        r.append({QStringLiteral("txtremarks"), QStringLiteral("Remarks Empty")});
    if (d.mobile.size() != 10)
        r.append({QStringLiteral("txtmobileno"), QStringLiteral("Mobile No., Not found")});
    if (d.clientId <= 0 || d.sn <= 0)
        r.append({QString(), QStringLiteral("Client Not Found")});
    if (d.invNo.isEmpty())
        r.append({QStringLiteral("txtinv_no"), QStringLiteral("Empty Invoice No.")});
    checkAmountRange(r, QStringLiteral("txttotal"), QStringLiteral("Amount"), d.total);
    checkAmountRange(r, QStringLiteral("txtdiscount"), QStringLiteral("Discount"), d.discount);
    checkAmountRange(r, QStringLiteral("txtTDS"), QStringLiteral("TDS"), d.tds);
    // A zero net gets its own "Empty Amount" refusal instead of a range check. For example, total
    // 0, discount 0 and tds 0 is refused as empty, while total 500 goes on to the range check.
    if (d.net().isZero())
        r.append({QStringLiteral("txttotal"), QStringLiteral("Empty Amount")});
    else
        checkAmountRange(r, QStringLiteral("txttotal"), QStringLiteral("Net Amount"), d.net());
    // Runs only when the invoice and contract row are known and net is positive, since earlier
    // refusals already cover the rest. The read takes no lock, so post checks again. For example,
    // with a due of 5,000 and a net of 5,200 (total 5,000 + tds 200), the amount is refused.
    if (!d.invNo.isEmpty() && d.sn > 0 && d.net() > Amount()) {
        SqlQuery q(db);
        q.prepare(QStringLiteral("select amount-paid from invoice where inv_no=:inv_no and sn=:sn "
                                 "and cancelled_at is null"))
            .bind(QStringLiteral(":inv_no"), d.invNo)
            .bind(QStringLiteral(":sn"), d.sn)
            .exec();
        if (!q.next())
            r.append(notThisClients(d.invNo));
        else if (d.net() > Amount::fromSql(q.value(0)))
            r.append({QStringLiteral("txttotal"), QStringLiteral("Plz Check Received Amount")});
    }
    // Both typed dates must exist in the BS calendar, and the cheque date is checked even for
    // cash.
    if (!bsdateexists(d.depositDateText, db))
        r.append({QStringLiteral("txtdeposit_date"), QStringLiteral("Invalid Deposit Date")});
    if (!d.cash && d.chequeNo.isEmpty())
        r.append({QStringLiteral("txtchequeno"), QStringLiteral("Empty Chq No.")});
    if (!bsdateexists(d.chequeDateText, db))
        r.append({QStringLiteral("txtcheque_date"), QStringLiteral("Invalid Cheque Date")});
    if (d.depositAccount <= 0)
        r.append({QStringLiteral("cbobank"),
                  QStringLiteral("Deposit To: choose the account the money goes to.")});
    if (d.collector <= 0)
        r.append({QStringLiteral("cbostaff1"),
                  QStringLiteral("Colltection By: choose who collected the money.")});
    // Cash posting credits the client's ledger account, so it must exist. The check is skipped
    // when no client was found, which already has its own refusal.
    if (d.cash && d.clientAccount <= 0 && d.clientId > 0)
        r.append({QStringLiteral("txtac_code"),
                  QStringLiteral("*Account Code: the client has no ledger account; set one on "
                                 "the client screen.")});
    checkText(r, QStringLiteral("txtdoc_no"), QStringLiteral("Manual R. No."), d.manualNo, 11);
    checkText(r, QStringLiteral("txtremarks"), QStringLiteral("Remarks"), d.remarks, 100);
    checkText(r, QStringLiteral("txtbankname"), QStringLiteral("Bank Name"), d.bankName, 50);
    checkText(r, QStringLiteral("txtchequeno"), QStringLiteral("Cheque No"), d.chequeNo, 50);
    checkText(r, QStringLiteral("txtmobileno"), QStringLiteral("Mobile No."), d.mobile, 10);
    checkText(r, QStringLiteral("txtpan"), QStringLiteral("PAN"), d.pan, 9);
    return r;
}

ReceiptPosted ReceiptPosting::post(const QSqlDatabase& db) {
    const ReceiptDocument& d = m_doc;
    // Cleared before anything can fail, so a post refused before numbering leaves number() empty
    // and savedAfterFailure answers false without a query.
    m_number.clear();
    // commit is reached only after every write below, so any throw on the way leaves the
    // transaction uncommitted.
    Transaction t(db);
    const std::optional<LockedInvoice> invoice = lockInvoice(d.invNo, d.sn, db);
    if (!invoice)
        throw PostingRefused(notThisClients(d.invNo));
    // Another receipt of this invoice may have been saved since the check.
    if (d.net() > invoice->due || d.net() <= Amount())
        throw PostingRefused(
            {QStringLiteral("txttotal"), QStringLiteral("Plz Check Received Amount")});
    const QString firmType = billingfirmtype(d.firm, db);
    // The firm's type feeds nextreceiptno and must be exactly one character.
    if (firmType.size() != 1)
        throw PostingRefused({QStringLiteral("cbofirm"),
                              QStringLiteral("Bill From: the firm has no receipt letter; set it "
                                             "in the company setup.")});
    // Everything that needs no receipt number comes first: the number's key lock, which
    // every workstation's receipt waits for, is then held only for the rows that carry it.
    const QDate chequeDate = bstoad(d.chequeDateText, db);
    const QDate depositDate = bstoad(d.depositDateText, db);
    // The server day dates the cash ledger lines; for cheques it stays an invalid date and is
    // never used.
    const QDate serverDay = d.cash ? servertoday(m_dialect, db) : QDate();
    lookupRow(
        QStringLiteral("update invoice set paid=paid+:amount where inv_no=:inv_no and sn=:sn"),
        {{QStringLiteral(":amount"), d.net().toSql()},
         {QStringLiteral(":inv_no"), d.invNo},
         {QStringLiteral(":sn"), d.sn}},
        db);
    if (d.saveMobile && d.mobile.size() == 10)
        clientmobilesave(d.clientId, d.mobile, db);
    if (d.savePan && d.pan.size() == 9)
        clientregnosave(d.sn, d.pan, db);
    step(PostStep::InvoiceUpdated);

    // m_number is set as soon as the number exists, so a failure in any later write or in the
    // commit still leaves it for number() and savedAfterFailure.
    const QString number = nextreceiptno(m_dialect, d.prefix, d.firm, firmType, db);
    m_number = number;
    step(PostStep::Numbered);

    CashReceiptRow row;
    row.r_no = number;
    row.fy = d.prefix;
    row.firm = d.firm;
    row.id = d.clientId;
    row.sn = d.sn;
    row.inv_no = d.invNo;
    row.amount = d.net();
    row.staff = invoice->staff;
    row.cash = d.cash;
    row.bankname = d.bankName;
    row.chequeno = d.chequeNo;
    row.cheque_date = chequeDate;
    row.ac_code = d.depositAccount;
    row.userid = d.userId;
    row.deposit_date = depositDate;
    row.ddate = d.workingDate;
    row.total = d.total;
    row.discount = d.discount;
    row.tds = d.tds;
    row.remarks = d.remarks;
    row.mobileno = d.mobile;
    row.docno = d.manualNo;
    row.staff1 = d.collector;
    row.ledgerpost = d.cash;
    cashreceiptsave(QStringLiteral("Insert"), row, db);
    // A cheque receipt gets a "received" cheque state instead of ledger lines.
    if (!d.cash)
        chequestatesave({number, chequestate::kReceived, d.workingDate, QString(), d.userId}, db);
    step(PostStep::DocumentWritten);

    if (d.cash) {
        const QString suffix = QLatin1Char(' ') + d.chequeNo;
        QList<LedgerLine> lines;
        // Every line shares the receipt number as voucher, the paper receipt number, voucher type
        // RE and the server day.
        const auto line = [&](int lineSn, int account, const QString& narration,
                              const Amount& debit, const Amount& credit) {
            LedgerLine l;
            l.sn = lineSn;
            l.firm = 1;
            l.acCode = account;
            l.vrNo = number;
            l.invNo = d.manualNo;
            l.narration = narration;
            l.vrType = QStringLiteral("RE");
            l.date = serverDay;
            l.date1 = serverDay;
            l.debit = debit;
            l.credit = credit;
            lines.append(l);
        };
        // Each part posts as a debit and credit pair. For example, total 4,800 and tds 200 debit
        // the deposit account 4,800 and the TDS account 200, and credit the client 4,800 and 200.
        // Discount has no line, and a zero part is skipped, so a receipt settled wholly by
        // discount passes an empty list.
        if (d.total > Amount()) {
            line(1, d.depositAccount, d.clientName + suffix, d.total, Amount());
            line(2, d.clientAccount, invoice->narration + suffix, Amount(), d.total);
        }
        if (d.tds > Amount()) {
            line(1, d.tdsAccount, d.clientName + suffix, d.tds, Amount());
            line(2, d.clientAccount, QStringLiteral("TDS: ") + invoice->narration + suffix,
                 Amount(), d.tds);
        }
        ledgerinsert(lines, db);
    }
    step(PostStep::LedgerWritten);
    step(PostStep::Committing);
    t.commit();
    return {number, invoice->staff, invoice->narration};
}

std::optional<bool> ReceiptPosting::savedAfterFailure(const QSqlDatabase& like) const {
    if (m_number.isEmpty())
        return false;
    // Matching number, contract row, invoice, amount and user ties the row to this document rather
    // than to any receipt that happens to carry the number.
    return countAside(like, QStringLiteral("orvante_receipt_lookup"),
                      QStringLiteral("select count(*) from cashreceipt where r_no=:r_no and "
                                     "sn=:sn and inv_no=:inv_no and amount=:amount and "
                                     "userid=:userid"),
                      {{QStringLiteral(":r_no"), m_number},
                       {QStringLiteral(":sn"), m_doc.sn},
                       {QStringLiteral(":inv_no"), m_doc.invNo},
                       {QStringLiteral(":amount"), m_doc.net().toSql()},
                       {QStringLiteral(":userid"), m_doc.userId}});
}

} // namespace orv
