#pragma once

#include "Amount.h"
#include "Db.h"
#include "Dialect.h"
#include "Posting.h"

#include <QDate>
#include <QString>
#include <optional>

namespace orv {

struct Session;

// Money taken with a new invoice. The received amount and the TDS kept back by the client
// together settle the invoice, as on a receipt (amount = total + discount + tds).
struct InvoicePayment {
    Amount received;
    Amount tds;
    bool cash = true;
    QString bankName;
    QString chequeNo;
    QString chequeDateText;  // BS, as typed
    QString depositDateText; // BS, as typed
    int depositAccount = 0;

    Amount settles() const { return received + tds; }
};

// One invoice of one firm to one contract row.
struct InvoiceDocument {
    // From the session.
    QString prefix;
    QDate fyStart;
    QDate fyEnd;
    QDate workingDate;
    int userId = 0;

    EditMode mode = EditMode::Insert;
    QString invNo;    // the invoice changed, in Edit mode
    QString dateText; // BS, as typed
    int firm = 0;
    int clientId = 0;
    int sn = 0;
    int staff = 0;
    QString salesType;
    QString narration;
    QString period;
    QString remarks;
    Amount amount;
    QString mobile;
    bool saveMobile = false;               // the client had no mobile number of 10 characters
    bool updateAnnualFee = false;          // the amount becomes the contract row's annual fee
    std::optional<InvoicePayment> payment; // Insert mode only

    static InvoiceDocument forSession(const Session& session);
};

struct InvoicePosted {
    QString invoiceNo;
    QString receiptNo; // empty without a payment
};

class InvoicePosting {
public:
    InvoicePosting(InvoiceDocument document, Dialect dialect);

    const InvoiceDocument& document() const { return m_doc; }

    // Every refusal in the order the user corrects them; reads, writes nothing.
    Refusals validate(const QSqlDatabase& db = mainDb()) const;

    // One transaction: the invoice number (Insert) under the key lock, the invoice row (an
    // edited one keeps its paid, and may not fall below it), the payment's receipt, the
    // annual fee and the mobile number. Throws PostingRefused (nothing written) or DbError.
    InvoicePosted post(const QSqlDatabase& db = mainDb());

    // The invoice number the last post made or changed, even when its commit failed.
    const QString& number() const { return m_number; }
    // After a failed post: whether this document is in the database, asked on a connection
    // of its own; empty when that could not be found out.
    std::optional<bool> savedAfterFailure(const QSqlDatabase& like) const;

    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

private:
    void step(PostStep s) const {
        if (m_hook)
            m_hook(s);
    }

    InvoiceDocument m_doc;
    Dialect m_dialect;
    QString m_number;
    StepHook m_hook;
};

} // namespace orv
