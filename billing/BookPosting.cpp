/*
 * Writes of the invoice and receipt books: an invoice's expected pay day, the ledger posting of a
 * cheque receipt, and the cancelling of a receipt or an invoice. Each posting holds a document
 * filled by its forSession from the session. Its post opens one Transaction on the connection
 * given and commits only once every write has gone through. The cheque and cancel postings read
 * the receipt or invoice again inside that transaction, so a change made from another workstation
 * after validate still stops the write.
 */
#include "BookPosting.h"

#include "Amount.h"
#include "Calendar.h"
#include "ChequeStates.h"
#include "LedgerPosting.h"
#include "Session.h"
#include "TextRoutines.h"

namespace orv {

PayDayDocument PayDayDocument::forSession(const Session& session) {
    PayDayDocument d;
    d.workingDate = session.gDate;
    d.userId = session.gUserId;
    return d;
}

Refusals PayDayPosting::validate() const {
    Refusals r;
    bool ok = false;
    // The text is trimmed and then parsed: " 30 " gives 30, while "", "30d" or "2.5" clear ok and
    // are refused, as are 0 and anything above kMaxDays.
    const int days = m_doc.daysText.trimmed().toInt(&ok);
    if (!ok || days < 1 || days > kMaxDays)
        r.append(
            {QStringLiteral("txtpay_day"),
             QStringLiteral("Pay Day: type a whole number of days from 1 to %1.").arg(kMaxDays)});
    if (m_doc.invNo.isEmpty())
        r.append({QStringLiteral("DBGrid1"), QStringLiteral("Pay Day: no invoice is chosen.")});
    return r;
}

void PayDayPosting::post(const QSqlDatabase& db) {
    // validate runs again here so that a caller who skipped it still writes nothing; only the
    // first refusal is carried by the exception.
    if (const Refusals r = validate(); !r.isEmpty())
        throw PostingRefused(r.first());
    // This second parse needs no ok flag, because validate has just proved the text is a whole
    // number in range.
    const int days = m_doc.daysText.trimmed().toInt();
    Transaction t(db);
    SqlQuery q(db);
    // payment_date is the working day plus the days: a working day of 1 March with 30 days gives
    // 31 March. pay_date_entry takes the server's date, not the working day.
    q.prepare(QStringLiteral("update invoice set payment_date=:payment_date, pay_day=:pay_day, "
                             "pay_id=:pay_id, pay_date_entry=getdate()::date "
                             "where inv_no=:inv_no"))
        .bind(QStringLiteral(":payment_date"), m_doc.workingDate.addDays(days))
        .bind(QStringLiteral(":pay_day"), days)
        .bind(QStringLiteral(":pay_id"), m_doc.userId)
        .bind(QStringLiteral(":inv_no"), m_doc.invNo)
        .exec();
    // No affected row means no invoice has this number; throwing here skips the commit.
    if (q.numRowsAffected() == 0)
        throw PostingRefused(
            {QStringLiteral("DBGrid1"),
             QStringLiteral("Invoice %1 is no longer in the database.").arg(m_doc.invNo)});
    t.commit();
}

ChequePostDocument ChequePostDocument::forSession(const Session& session) {
    ChequePostDocument d;
    d.workingDate = session.gDate;
    d.tdsAccount = session.gTdsCode;
    d.userId = session.gUserId;
    return d;
}

ChequePostResult ChequePosting::post(const QSqlDatabase& db) {
    // The transaction opens before the read so that "for update of a" keeps the receipt row locked
    // until commit. Each row.at(n) below depends on the order of the select's columns.
    Transaction t(db);
    // Prepared once per connection, as the ledger lines are.
    const QVariantList row = lookupRow(
        QStringLiteral("select a.total, a.tds, a.ac_code, a.cash, a.ledgerpost, a.docno, "
                       "a.chequeno, b.firmname, b.ac_code as pt_code, f.naration, a.cheque_state, "
                       "a.cheque_date, a.cancelled_at from "
                       "cashreceipt a left join client b on a.sn=b.sn left join invoice f on "
                       "a.inv_no=f.inv_no where a.r_no=:r_no for update of a"),
        {{QStringLiteral(":r_no"), m_doc.rNo}}, db);
    if (row.isEmpty())
        throw PostingRefused(
            {QStringLiteral("DBGrid1"),
             QStringLiteral("Receipt %1 is no longer in the database.").arg(m_doc.rNo)});
    if (!row.at(12).isNull())
        throw PostingRefused(
            {QStringLiteral("DBGrid1"),
             QStringLiteral("Receipt %1 is cancelled; it is not posted.").arg(m_doc.rNo)});
    // A nonzero cash column marks a cash receipt, which is returned untouched.
    if (row.at(3).toInt() != 0)
        return ChequePostResult::NotCheque;
    const QString state = row.at(10).toString();
    if (state == chequestate::kBounced)
        throw PostingRefused({QStringLiteral("DBGrid1"),
                              QStringLiteral("Receipt %1: its cheque bounced; it cannot be posted.")
                                  .arg(m_doc.rNo)});
    // A payment taken with an invoice is posted without lines and waits only for clearing.
    const bool posted = row.at(4).toInt() != 0;
    // A cleared cheque is always done. A posted receipt counts as done in any state except
    // Received; a posted receipt still Received goes on to be cleared without lines.
    if (state == chequestate::kCleared || (posted && state != chequestate::kReceived))
        return ChequePostResult::AlreadyPosted;
    const QDate chequeDate = row.at(11).toDate();
    // A null cheque date makes the date invalid, so such a cheque is not held back by its date.
    if (chequeDate.isValid() && chequeDate > m_doc.workingDate)
        throw PostingRefused(
            {QStringLiteral("DBGrid1"),
             QStringLiteral("Receipt %1: the cheque is dated %2; it can be posted from that day.")
                 .arg(m_doc.rNo, adtobs(chequeDate, db))});
    // Sets ledgerpost and the Cleared state, records that state change dated the working day, then
    // commits. This is the only commit in post, so every earlier return or throw leaves nothing
    // committed.
    const auto cleared = [&] {
        lookupRow(QStringLiteral("update cashreceipt set ledgerpost=1, cheque_state=:state "
                                 "where r_no=:r_no"),
                  {{QStringLiteral(":r_no"), m_doc.rNo},
                   {QStringLiteral(":state"), chequestate::kCleared}},
                  db);
        chequestatesave(
            {m_doc.rNo, chequestate::kCleared, m_doc.workingDate, QString(), m_doc.userId}, db);
        t.commit();
        return ChequePostResult::Posted;
    };
    if (posted)
        return cleared();
    const Amount total = Amount::fromSql(row.at(0));
    const Amount tds = Amount::fromSql(row.at(1));
    const int depositAccount = row.at(2).toInt();
    const int clientAccount = row.at(8).toInt();
    const QString suffix = QLatin1Char(' ') + row.at(6).toString();
    const QString clientText = row.at(7).toString() + suffix;
    const QString invoiceText = row.at(9).toString() + suffix;
    const QString docNo = row.at(5).toString();
    // The client account takes both credit lines, so it is needed as soon as either amount is
    // positive. A zero amount needs no account and writes no lines.
    if ((total > Amount() || tds > Amount()) && clientAccount <= 0)
        throw PostingRefused(
            {QStringLiteral("DBGrid1"),
             QStringLiteral("Receipt %1: the client has no ledger account; set one on the "
                            "client screen.")
                 .arg(m_doc.rNo)});
    if (total > Amount() && depositAccount <= 0)
        throw PostingRefused({QStringLiteral("DBGrid1"),
                              QStringLiteral("Receipt %1 has no deposit account.").arg(m_doc.rNo)});
    if (tds > Amount() && m_doc.tdsAccount <= 0)
        throw PostingRefused(
            {QStringLiteral("DBGrid1"),
             QStringLiteral("No TDS account is set up (configuration item TDS_CODE).")});

    // Every line is firm 1 and voucher type RE, both dates are the working day, the voucher number
    // is the receipt and the invoice number is the receipt's docno.
    const auto line = [&](int sn, int account, const QString& narration, const Amount& debit,
                          const Amount& credit) {
        LedgerLine l;
        l.sn = sn;
        l.firm = 1;
        l.acCode = account;
        l.vrNo = m_doc.rNo;
        l.invNo = docNo;
        l.narration = narration;
        l.vrType = QStringLiteral("RE");
        l.date = m_doc.workingDate;
        l.date1 = m_doc.workingDate;
        l.debit = debit;
        l.credit = credit;
        ledgerinsert(l, db);
    };
    // Example: total 1000 and tds 100 give deposit debit 1000 against client credit 1000, then TDS
    // debit 100 against client credit 100. sn starts again at 1 for the second pair.
    if (total > Amount()) {
        line(1, depositAccount, clientText, total, Amount());
        line(2, clientAccount, invoiceText, Amount(), total);
    }
    if (tds > Amount()) {
        line(1, m_doc.tdsAccount, clientText, tds, Amount());
        line(2, clientAccount, invoiceText, Amount(), tds);
    }
    return cleared();
}

ReceiptCancelDocument ReceiptCancelDocument::forSession(const Session& session) {
    ReceiptCancelDocument d;
    d.fyStart = session.fystart;
    d.fyEnd = session.fyend;
    return d;
}

namespace {

// A reason that is blank after trimming is refused; otherwise the trimmed text is checked against
// maxLength.
void checkReason(Refusals& r, const QString& reason, int maxLength) {
    if (reason.trimmed().isEmpty())
        r.append({QStringLiteral("reason"), QStringLiteral("Reason: say why it is cancelled.")});
    else
        checkText(r, QStringLiteral("reason"), QStringLiteral("Reason"), reason.trimmed(),
                  maxLength);
}

} // namespace

Refusals ReceiptCancelPosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    const QVariantList row =
        lookupRow(QStringLiteral("select ddate, cancelled_at from cashreceipt where r_no=:r_no"),
                  {{QStringLiteral(":r_no"), m_doc.rNo}}, db);
    // Returns at once when the row is missing or cancelled, since the date and bounce checks below
    // need a live receipt.
    if (row.isEmpty()) {
        r.append({QStringLiteral("DBGrid1"),
                  QStringLiteral("Receipt %1 is no longer in the database.").arg(m_doc.rNo)});
        return r;
    }
    if (!row.at(1).isNull()) {
        r.append({QStringLiteral("DBGrid1"),
                  QStringLiteral("Receipt %1 is already cancelled.").arg(m_doc.rNo)});
        return r;
    }
    // The receipt's ddate, its first column, must fall within fyStart to fyEnd.
    checkFiscalPeriod(r, QString(), row.first().toDate(), m_doc.fyStart, m_doc.fyEnd);
    if (const auto bounced = bouncedreceiptrefusal(m_doc.rNo, false, db))
        r.append(*bounced);
    checkReason(r, m_doc.reason, kMaxReason);
    return r;
}

// Only the bounced check is repeated here, inside the transaction; the other checks of validate
// are left to the caller.
void ReceiptCancelPosting::post(const QSqlDatabase& db) {
    Transaction t(db);
    if (const auto bounced = bouncedreceiptrefusal(m_doc.rNo, true, db))
        throw PostingRefused(*bounced);
    // The number and the trimmed reason reach the procedure call only through quoted.
    SqlQuery(db).exec(m_dialect.procedureCall(QStringLiteral("sp_CashReceiptCancel"),
                                              {quoted(m_doc.rNo), quoted(m_doc.reason.trimmed())}));
    t.commit();
}

Refusals InvoiceCancelPosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    // The count takes the invoice's receipts that are not cancelled and whose cheque_state is not
    // Bounced. "is distinct from" means a null cheque_state still counts.
    const QVariantList row =
        lookupRow(QStringLiteral(
                      "select cancelled_at, (select count(*) from cashreceipt c where "
                      "c.inv_no=i.inv_no and c.cancelled_at is null and c.cheque_state is distinct "
                      "from 'Bounced') from invoice i where "
                      "i.inv_no=:inv_no"),
                  {{QStringLiteral(":inv_no"), m_doc.invNo}}, db);
    if (row.isEmpty()) {
        r.append({QStringLiteral("DBGrid1"),
                  QStringLiteral("Invoice %1 is no longer in the database.").arg(m_doc.invNo)});
        return r;
    }
    if (!row.at(0).isNull()) {
        r.append({QStringLiteral("DBGrid1"),
                  QStringLiteral("Invoice %1 is already cancelled.").arg(m_doc.invNo)});
        return r;
    }
    if (row.at(1).toInt() > 0)
        r.append({QStringLiteral("DBGrid1"),
                  QStringLiteral("Invoice %1 has receipts: cancel them first in the receipt book.")
                      .arg(m_doc.invNo)});
    // Uses the receipt cancel's reason limit, kMaxReason of 100.
    checkReason(r, m_doc.reason, ReceiptCancelPosting::kMaxReason);
    return r;
}

void InvoiceCancelPosting::post(const QSqlDatabase& db) {
    // validate runs before the transaction opens, so its reads take no lock; the procedure repeats
    // the receipt check.
    if (const Refusals r = validate(db); !r.isEmpty())
        throw PostingRefused(r.first());
    Transaction t(db);
    // The procedure checks again under the invoice's row lock: a receipt taken meanwhile
    // from another workstation stops it.
    SqlQuery(db).exec(m_dialect.procedureCall(
        QStringLiteral("sp_InvoiceCancel"), {quoted(m_doc.invNo), quoted(m_doc.reason.trimmed())}));
    t.commit();
}

} // namespace orv
