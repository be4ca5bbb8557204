#pragma once

#include "Amount.h"
#include "Db.h"
#include "Dialect.h"
#include "Posting.h"

#include <QDate>
#include <QString>

namespace orv {

struct Session;

// Money received from a client against one of the contract row's invoices. Amount (total)
// is what was handed over; discount and TDS settle the invoice beside it, so the receipt's
// amount, and the rise of the invoice's paid, is total + discount + tds.
struct ReceiptDocument {
    // From the session.
    QString prefix;
    QDate fyStart;
    QDate fyEnd;
    QDate workingDate;
    int userId = 0;
    int tdsAccount = 0;

    int firm = 0;
    int clientId = 0;
    int sn = 0;
    int clientAccount = 0; // the client's ledger account, credited
    QString clientName;
    QString invNo;
    Amount total;
    Amount discount;
    Amount tds;
    bool cash = true;
    QString bankName;
    QString chequeNo;
    QString chequeDateText;  // BS, as typed
    QString depositDateText; // BS, as typed
    int depositAccount = 0;  // "Deposit To", debited
    QString remarks;
    QString mobile;
    bool saveMobile = false; // the client had no mobile number of 10 characters
    QString pan;
    bool savePan = false; // the client had no PAN of 9 characters
    QString manualNo;     // number of the paper receipt
    int collector = 0;

    Amount net() const { return total + discount + tds; }

    // The session's values of a document.
    static ReceiptDocument forSession(const Session& session);
};

// What a post wrote.
struct ReceiptPosted {
    QString receiptNo;
    int invoiceStaff = 0;
    QString invoiceNarration;
};

class ReceiptPosting {
public:
    ReceiptPosting(ReceiptDocument document, Dialect dialect);

    const ReceiptDocument& document() const { return m_doc; }

    // Every refusal, in the order the user corrects them; empty when the document may be
    // posted. Reads the calendar and the invoice, writes nothing.
    Refusals validate(const QSqlDatabase& db = mainDb()) const;

    // One transaction: the receipt number under the key lock, the receipt row, the invoice's
    // paid (keyed by invoice number and contract row, refused under the row lock when the
    // invoice is another client's or has less due), the client's mobile number and PAN, and
    // for cash the ledger lines. Throws PostingRefused (nothing written) or DbError.
    ReceiptPosted post(const QSqlDatabase& db = mainDb());

    // The number the last post made, even when its commit failed.
    const QString& number() const { return m_number; }
    // After a failed post: whether this document's receipt is in the database, asked on a
    // connection of its own. Empty when that could not be found out.
    std::optional<bool> savedAfterFailure(const QSqlDatabase& like) const;

    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

private:
    void step(PostStep s) const {
        if (m_hook)
            m_hook(s);
    }

    ReceiptDocument m_doc;
    Dialect m_dialect;
    QString m_number;
    StepHook m_hook;
};

} // namespace orv
