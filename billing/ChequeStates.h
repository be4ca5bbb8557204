#pragma once

#include "Amount.h"
#include "Db.h"
#include "Posting.h"

#include <QDate>
#include <QString>

#include <optional>

// Where a cheque receipt stands: received with the receipt, cleared when the cheque posting
// writes it to the ledger, or bounced. The receipt row keeps the latest state
// (cashreceipt.cheque_state); cheque_state_history keeps each step once.
namespace orv {

struct Session;

namespace chequestate {
inline const QString kReceived = QStringLiteral("Received");
inline const QString kCleared = QStringLiteral("Cleared");
inline const QString kBounced = QStringLiteral("Bounced");
} // namespace chequestate

struct ChequeStateEntry {
    QString rNo;
    QString state;
    QDate day;
    QString reason;
    int userId = 0;
};

// One step of a cheque's history, with this workstation's name, inside the caller's
// transaction. A state the cheque already had violates the history's key. Throws DbError.
void chequestatesave(const ChequeStateEntry& entry, const QSqlDatabase& db = mainDb());

// The refusal of a bounced receipt: it cannot be cancelled. With lock, the receipt's row is
// locked until the end of the caller's transaction. Throws DbError.
std::optional<Refusal> bouncedreceiptrefusal(const QString& rNo, bool lock,
                                             const QSqlDatabase& db = mainDb());

// A cheque the bank returned unpaid.
struct ChequeBounceDocument {
    QString rNo;
    QString dateText; // BS, as typed
    QString reason;
    QDate fyStart;
    QDate fyEnd;
    int userId = 0;

    static ChequeBounceDocument forSession(const Session& session);
};

struct ChequeBounced {
    QString invNo;
    Amount amount;       // what the invoice's paid fell by
    int mirrorLines = 0; // ledger lines written to take back a cleared cheque's
};

class ChequeBouncePosting {
public:
    explicit ChequeBouncePosting(ChequeBounceDocument document) : m_doc(std::move(document)) {}

    const ChequeBounceDocument& document() const { return m_doc; }

    // A reason, a BS date in the fiscal period and not before the receipt's day, and a cheque
    // receipt that has not bounced. Reads, writes nothing.
    Refusals validate(const QSqlDatabase& db = mainDb()) const;

    // One transaction under the receipt's row lock (so a cheque posting of the same receipt
    // waits or is waited for): the checks again; the invoice's paid lowered by the receipt's
    // amount; for a cleared cheque its ledger lines mirrored, debit and credit swapped, on the
    // bounce day, so the receipt's ledger nets to nothing; the receipt marked bounced and the
    // step kept with its reason. Throws PostingRefused (nothing written) or DbError.
    ChequeBounced post(const QSqlDatabase& db = mainDb());

    static constexpr int kReasonLength = 100;

private:
    // The refusals about the receipt row (cash, cheque_state, ddate) for the bounce day.
    Refusals receiptRefusals(const QVariantList& row, const QDate& day) const;

    ChequeBounceDocument m_doc;
};

} // namespace orv
