#pragma once

#include "Amount.h"
#include "ClientFunction.h"
#include "Db.h"
#include "Dialect.h"
#include "Posting.h"

#include <QDate>
#include <QString>
#include <optional>

namespace orv {

struct Session;

// One item as typed, and what it gives: the amount, the net margin (total) after the
// in-house part and the cost, and that margin split between income and expenses by the
// item's margin percentage.
struct HardwareItem {
    QString particular;
    QString type = QStringLiteral("S");
    int qty = 0;
    Amount rate;
    Amount inhouse;
    Amount cost;
    Amount margin = marginFor(QStringLiteral("S"));

    // 50.00 of the net margin goes to expenses for a service ("S"), 70.00 for anything else.
    static Amount marginFor(const QString& type);

    Amount amount() const;       // qty × rate
    Amount total() const;        // amount − inhouse − cost
    Amount expenseShare() const; // total × margin / 100, to two places
    Amount income() const;       // inhouse + total − the expense share
    Amount expenses() const;     // cost + the expense share

    HardwareLine line(int sn) const;
};

// The lines of the bill a user is typing on one workstation, kept in tHardware<userid>
// until the bill is posted.
class HardwareWorkTable {
public:
    HardwareWorkTable(const Dialect& dialect, int userId, QString station);

    const QString& table() const { return m_table; }
    const QString& station() const { return m_station; }

    // Makes the table when the user has none (lines of an unposted bill stay).
    void create(const QSqlDatabase& db = mainDb()) const;
    // Every refusal of the item; reads nothing.
    static Refusals validate(const HardwareItem& item);
    // Adds the item as the next line; returns its sn. Throws PostingRefused or DbError.
    int add(const HardwareItem& item, const QSqlDatabase& db = mainDb()) const;
    void remove(int sn, const QSqlDatabase& db = mainDb()) const;

    // The lines with their amount and total, in order; binds :station.
    QString linesStatement() const;
    QVariantMap binds() const;

    struct Totals {
        Amount amount, inhouse, cost, total, income, expenses;
    };
    Totals totals(const QSqlDatabase& db = mainDb()) const;

private:
    Dialect m_dialect;
    int m_userId;
    QString m_table;
    QString m_station;
};

// One bill: the client and the lines waiting in the work table.
struct HardwareBillDocument {
    // From the session.
    QString prefix;
    QDate fyStart;
    QDate fyEnd;
    QDate workingDate; // the entry date, stored as the bill's ddate
    int firm = 0;
    int userId = 0;

    QString station;
    int entryId = 0;
    int clientId = 0;
    int sn = 0;
    QString clientName;
    QString billDateText; // BS, as typed; checked, not stored

    static HardwareBillDocument forSession(const Session& session, const QString& station);
};

struct HardwareBillPosted {
    QString billNo;
    int rows = 0;
};

class HardwareBillPosting {
public:
    HardwareBillPosting(HardwareBillDocument document, Dialect dialect);

    // Every refusal in the order the user corrects them; reads, writes nothing.
    Refusals validate(const QSqlDatabase& db = mainDb()) const;

    // One transaction: the bill number under the key lock, one hardwarebill row per line
    // (serial from 1, in line order), the lines removed from the work table. Throws
    // PostingRefused (nothing written) or DbError.
    HardwareBillPosted post(const QSqlDatabase& db = mainDb());

    const QString& number() const { return m_number; }
    std::optional<bool> savedAfterFailure(const QSqlDatabase& like) const;

    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

private:
    void step(PostStep s) const {
        if (m_hook)
            m_hook(s);
    }

    HardwareBillDocument m_doc;
    Dialect m_dialect;
    QString m_number;
    StepHook m_hook;
};

} // namespace orv
