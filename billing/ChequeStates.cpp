/*
 * Keeps the history of cheque states and posts a bounced cheque. chequestatesave appends one
 * history row, and bouncedreceiptrefusal lets a cancellation refuse a bounced receipt.
 * ChequeBouncePosting first validates without locks. Then, in one transaction, it reads the
 * receipt row for update, checks it again, lowers the invoice's paid amount and mirrors the
 * receipt's ledger lines. It finishes by marking the receipt bounced and saving the history step.
 * receiptRefusals indexes receiptRow's columns by position, so the two column lists must stay in
 * the same order.
 */
#include "ChequeStates.h"

#include "Calendar.h"
#include "Session.h"
#include "TextRoutines.h"

namespace orv {

// An empty reason is bound as a typed SQL NULL rather than an empty string. The station is this
// computer's name.
void chequestatesave(const ChequeStateEntry& entry, const QSqlDatabase& db) {
    // Kept prepared: a cheque receipt writes it under the receipt number's key lock.
    lookupRow(QStringLiteral("insert into cheque_state_history (r_no, state, ddate, reason, "
                             "userid, station) values (:r_no, :state, :ddate, :reason, "
                             ":userid, :station)"),
              {{QStringLiteral(":r_no"), entry.rNo},
               {QStringLiteral(":state"), entry.state},
               {QStringLiteral(":ddate"), entry.day},
               {QStringLiteral(":reason"), entry.reason.isEmpty()
                                               ? QVariant(QMetaType(QMetaType::QString))
                                               : QVariant(entry.reason)},
               {QStringLiteral(":userid"), entry.userId},
               {QStringLiteral(":station"), computername()}},
              db);
}

std::optional<Refusal> bouncedreceiptrefusal(const QString& rNo, bool lock,
                                             const QSqlDatabase& db) {
    // A missing receipt, or any state other than kBounced (Received or Cleared, for example),
    // gives no refusal.
    const QVariantList row = lookupRow(
        lock ? QStringLiteral("select cheque_state from cashreceipt where r_no=:r_no for update")
             : QStringLiteral("select cheque_state from cashreceipt where r_no=:r_no"),
        {{QStringLiteral(":r_no"), rNo}}, db);
    if (row.isEmpty() || row.first().toString() != chequestate::kBounced)
        return std::nullopt;
    // Named after the receipt grid, like the other receipt refusals in this file.
    return Refusal{QStringLiteral("DBGrid1"),
                   QStringLiteral("Receipt %1: its cheque bounced; a bounced receipt stays on "
                                  "record and cannot be cancelled.")
                       .arg(rNo)};
}

// Fills only the fiscal period and the user. The receipt number, date text and reason are left for
// the caller.
ChequeBounceDocument ChequeBounceDocument::forSession(const Session& session) {
    ChequeBounceDocument d;
    d.fyStart = session.fystart;
    d.fyEnd = session.fyend;
    d.userId = session.gUserId;
    return d;
}

namespace {

// Control name for refusals about the bounce date.
const QString kBounceDate = QStringLiteral("txtbounce_date");

// cash, cheque_state, ddate, inv_no, amount, cancelled_at; locked when asked.
QVariantList receiptRow(const QString& rNo, bool lock, const QSqlDatabase& db) {
    return lookupRow(lock ? QStringLiteral("select cash, cheque_state, ddate, inv_no, amount, "
                                           "cancelled_at from cashreceipt where r_no=:r_no for "
                                           "update")
                          : QStringLiteral("select cash, cheque_state, ddate, inv_no, amount, "
                                           "cancelled_at from cashreceipt where r_no=:r_no"),
                     {{QStringLiteral(":r_no"), rNo}}, db);
}

// Refusal used when no row matches the receipt number, both in the unlocked check and under the
// lock.
Refusal gone(const QString& rNo) {
    return {QStringLiteral("DBGrid1"),
            QStringLiteral("Receipt %1 is no longer in the database.").arg(rNo)};
}

} // namespace

// The checks run in order: cash receipt, then already bounced, then cancelled. Each of these
// returns alone. The day is compared only when both dates are valid, so a bounce one day before
// the receipt is refused, while an unreadable bounce date skips the comparison.
Refusals ChequeBouncePosting::receiptRefusals(const QVariantList& row, const QDate& day) const {
    Refusals r;
    // Column 0 is cash. Any non-zero value marks a cash receipt.
    if (row.at(0).toInt() != 0) {
        r.append({QStringLiteral("DBGrid1"),
                  QStringLiteral("Receipt %1 is a cash receipt: only a cheque can bounce.")
                      .arg(m_doc.rNo)});
        return r;
    }
    if (row.at(1).toString() == chequestate::kBounced) {
        r.append({QStringLiteral("DBGrid1"),
                  QStringLiteral("Receipt %1: its cheque has already bounced.").arg(m_doc.rNo)});
        return r;
    }
    // Column 5, cancelled_at, is non-null on a cancelled receipt.
    if (!row.at(5).isNull()) {
        r.append(
            {QStringLiteral("DBGrid1"),
             QStringLiteral("Receipt %1 is cancelled: its cheque cannot bounce.").arg(m_doc.rNo)});
        return r;
    }
    const QDate received = row.at(2).toDate();
    if (day.isValid() && received.isValid() && day < received)
        r.append({kBounceDate, QStringLiteral("Bounce Date: the cheque cannot bounce before the "
                                              "day of its receipt (%1).")
                                   .arg(received.toString(Qt::ISODate))});
    return r;
}

Refusals ChequeBouncePosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    const QVariantList row = receiptRow(m_doc.rNo, false, db);
    if (row.isEmpty()) {
        r.append(gone(m_doc.rNo));
        return r;
    }
    // Stays invalid when the text is not a calendar date, so receiptRefusals does not compare
    // against it and only the date refusal is shown.
    QDate day;
    if (!bsdateexists(m_doc.dateText, db))
        r.append({kBounceDate,
                  QStringLiteral("Bounce Date: type a BS date of the calendar as YYYY/MM/DD.")});
    else {
        day = bstoad(m_doc.dateText, db);
        checkFiscalPeriod(r, kBounceDate, day, m_doc.fyStart, m_doc.fyEnd);
    }
    r += receiptRefusals(row, day);
    if (m_doc.reason.trimmed().isEmpty())
        r.append(
            {QStringLiteral("txtreason"), QStringLiteral("Reason: say why the cheque bounced.")});
    checkText(r, QStringLiteral("txtreason"), QStringLiteral("Reason"), m_doc.reason,
              kReasonLength);
    return r;
}

ChequeBounced ChequeBouncePosting::post(const QSqlDatabase& db) {
    // Validated without a lock. Any refusal is thrown before the transaction opens, so nothing is
    // written.
    if (const Refusals r = validate(db); !r.isEmpty())
        throw PostingRefused(r.first());
    // Converted again here, since validate only reports and does not hand the date back.
    const QDate day = bstoad(m_doc.dateText, db);
    Transaction t(db);
    // Checked again under the lock: a posting or a bounce from elsewhere may have come first.
    const QVariantList row = receiptRow(m_doc.rNo, true, db);
    if (row.isEmpty())
        throw PostingRefused(gone(m_doc.rNo));
    if (const Refusals r = receiptRefusals(row, day); !r.isEmpty())
        throw PostingRefused(r.first());
    ChequeBounced done;
    done.invNo = row.at(3).toString();
    // The receipt's amount, which both the invoice update and the result report.
    done.amount = Amount::fromSql(row.at(4));

    // For example, an invoice with paid 5000 and a receipt of 2000 is left with paid 3000.
    SqlQuery(db)
        .prepare(QStringLiteral("update invoice set paid=paid-:amount where inv_no=:inv_no"))
        .bind(QStringLiteral(":amount"), done.amount.toSql())
        .bind(QStringLiteral(":inv_no"), done.invNo)
        .exec();
    // Whatever the receipt put in the ledger (nothing while the cheque was in hand, nothing
    // for a payment taken with an invoice) is taken back on the bounce day.
    SqlQuery mirror(db);
    // Copies each line with vr_type 'RE' and this receipt's vr_no. Each copy is dated the bounce
    // day, has debit and credit swapped, and has 'BOUNCED ' prefixed to its narration, cut to 50
    // characters. A line with debit 2000 gets a twin with credit 2000, so the pair nets to zero.
    mirror
        .prepare(QStringLiteral(
            "insert into Ledger (sn, firm, vr_no, ddate, ddate1, ac_code, inv_no, naration, "
            "debit, credit, vr_type) select sn, firm, vr_no, :ddate, :ddate1, ac_code, inv_no, "
            "left('BOUNCED ' || coalesce(naration, ''), 50), credit, debit, vr_type from Ledger "
            "where vr_no=:r_no and vr_type='RE'"))
        .bind(QStringLiteral(":ddate"), day)
        .bind(QStringLiteral(":ddate1"), day)
        .bind(QStringLiteral(":r_no"), m_doc.rNo)
        .exec();
    // Zero when the receipt has no ledger lines.
    done.mirrorLines = mirror.numRowsAffected();
    SqlQuery(db)
        .prepare(QStringLiteral("update cashreceipt set cheque_state=:state where r_no=:r_no"))
        .bind(QStringLiteral(":state"), chequestate::kBounced)
        .bind(QStringLiteral(":r_no"), m_doc.rNo)
        .exec();
    // Saved in the same transaction as the state change. Since receiptRefusals refuses an already
    // bounced receipt, a second Bounced step does not reach the history's key.
    chequestatesave({m_doc.rNo, chequestate::kBounced, day, m_doc.reason, m_doc.userId}, db);
    t.commit();
    return done;
}

} // namespace orv
