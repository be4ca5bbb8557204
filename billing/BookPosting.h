#pragma once

#include "Db.h"
#include "Dialect.h"
#include "Posting.h"

#include <QDate>
#include <QString>

// The writes of the invoice book and the receipt book: each in one transaction on the
// connection given, refusing what it cannot do before anything is written.
namespace orv {

struct Session;

// The expected payment of an invoice: due so many days after the working day.
struct PayDayDocument {
    QString invNo;
    QString daysText; // as typed
    QDate workingDate;
    int userId = 0;

    static PayDayDocument forSession(const Session& session);
};

class PayDayPosting {
public:
    explicit PayDayPosting(PayDayDocument document) : m_doc(std::move(document)) {}

    const PayDayDocument& document() const { return m_doc; }
    // A whole number of days from 1 to kMaxDays, and an invoice.
    Refusals validate() const;
    // payment_date, pay_day, pay_id and pay_date_entry (the server's day). Throws
    // PostingRefused (nothing written) or DbError.
    void post(const QSqlDatabase& db = mainDb());

    static constexpr int kMaxDays = 9999;

private:
    PayDayDocument m_doc;
};

// Ledger lines of a cheque receipt once it has cleared.
struct ChequePostDocument {
    QString rNo;
    QDate workingDate;
    int tdsAccount = 0;
    int userId = 0;

    static ChequePostDocument forSession(const Session& session);
};

enum class ChequePostResult {
    Posted,
    AlreadyPosted, // found posted under the row lock: nothing written
    NotCheque,     // a cash receipt, posted with its entry
};

class ChequePosting {
public:
    ChequePosting(ChequePostDocument document, Dialect dialect)
        : m_doc(std::move(document)), m_dialect(dialect) {}

    // One transaction under the receipt's row lock: whether it is posted is read there, so
    // a second posting of the same receipt, from here or another workstation, writes
    // nothing. The money received and the TDS each give a debit and a credit line of firm 1
    // dated the working day; the receipt becomes posted and its cheque cleared. A payment
    // taken with an invoice, posted without lines, is only cleared. A bounced cheque, or one
    // dated after the working day, is refused. Throws PostingRefused or DbError.
    ChequePostResult post(const QSqlDatabase& db = mainDb());

private:
    ChequePostDocument m_doc;
    Dialect m_dialect;
};

// A receipt taken back: its invoice's paid falls, its ledger lines get mirror lines and the
// row is marked cancelled, keeping its number.
struct ReceiptCancelDocument {
    QString rNo;
    QString reason;
    QDate fyStart;
    QDate fyEnd;

    static ReceiptCancelDocument forSession(const Session& session);
};

class ReceiptCancelPosting {
public:
    ReceiptCancelPosting(ReceiptCancelDocument document, Dialect dialect)
        : m_doc(std::move(document)), m_dialect(dialect) {}

    // The receipt exists, is not cancelled, is dated in the current fiscal year, its cheque
    // did not bounce, and a reason is given.
    Refusals validate(const QSqlDatabase& db = mainDb()) const;
    // sp_CashReceiptCancel in one transaction, refused for a cheque bounced meanwhile. Throws
    // PostingRefused or DbError (nothing written).
    void post(const QSqlDatabase& db = mainDb());

    static constexpr int kMaxReason = 100;

private:
    ReceiptCancelDocument m_doc;
    Dialect m_dialect;
};

// An invoice taken back: marked cancelled with the reason, kept in the books with its number
// and counted in no due and no total. Only an invoice without receipts (other than
// cancelled ones) may be cancelled.
struct InvoiceCancelDocument {
    QString invNo;
    QString reason;
};

class InvoiceCancelPosting {
public:
    InvoiceCancelPosting(InvoiceCancelDocument document, Dialect dialect)
        : m_doc(std::move(document)), m_dialect(dialect) {}

    Refusals validate(const QSqlDatabase& db = mainDb()) const;
    // sp_InvoiceCancel in one transaction. Throws PostingRefused or DbError (nothing
    // written).
    void post(const QSqlDatabase& db = mainDb());

private:
    InvoiceCancelDocument m_doc;
    Dialect m_dialect;
};

} // namespace orv
