#pragma once

#include "Amount.h"
#include "ClientFunction.h"
#include "Db.h"
#include "Dialect.h"
#include "Posting.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The AMC invoice run: the annual fee of each contract row billed by period. A contract row's
// billing period is 12 (yearly), 6, 3 or 1 months (client.billperiod); periods are counted
// from BS month 04, where the fiscal year starts. Every period billed is kept in amcrun under
// (contract row, fiscal year, first month), a unique key.
namespace orv {

struct Session;

// A month's place in the fiscal year: 0 for BS month 04 up to 11 for month 03.
int fiscalmonthindex(int bsMonth);
// The BS month at that place.
int bsmonthatindex(int index);

// One billing period of a fiscal year.
struct AmcPeriod {
    int fyStartYear = 0; // the BS year whose month 04 starts the fiscal year
    int startMonth = 4;  // BS month the period starts with
    int months = 12;

    int startIndex() const { return fiscalmonthindex(startMonth); }
    // Whether a period of this length starts at this month.
    bool valid() const;
    bool lastOfYear() const { return startIndex() + months == 12; }
    // "YYYY/MM" of the month at a place of the fiscal year.
    QString monthText(int index) const;
    // The months as the invoice's period says them: "2082/05", "2082/04 - 2082/06".
    QString text() const;
    // First day, and the first day of the next period, as BS texts.
    QString firstDayBs() const;
    QString nextFirstDayBs() const;
    // This period's part of an annual fee: fee × months / 12 to the paisa, half up; the last
    // period of the year takes what the others leave, so a year's periods sum to the fee.
    Amount share(const Amount& annualFee) const;
};

// What a run lists: the active annual contract rows of a firm with a fee, whose billing
// period starts at the chosen month and who started by that period's end.
struct AmcRunSelection {
    QString fy; // the fiscal year's prefix
    int fyStartYear = 0;
    int startMonth = 4;
    int firm = 0;
};

struct AmcRunRow {
    int sn = 0;
    int clientId = 0;
    int firm = 0;
    int staff = 0;
    QString name;
    QString address;
    QDate started;
    QString startedBs;
    Amount annualFee;
    int months = 12;
    AmcPeriod period;
    Amount amount;    // what the period bills
    QString billedBy; // the invoice that already bills the period; empty when none

    bool billable() const { return billedBy.isEmpty() && amount > Amount(); }
};

// The rows of the selection, by name, with what each period bills and any invoice that
// billed it already (a run's, or an annual service invoice dated within the period). Only
// those of the given serials, when given. Throws DbError.
QList<AmcRunRow> amcrunrows(const AmcRunSelection& selection, const QList<int>& only = {},
                            const QSqlDatabase& db = mainDb());

// The sales type code of the annual service; empty when there is no such type.
QString annualservicetype(const QSqlDatabase& db = mainDb());

struct AmcRunDocument {
    // From the session.
    QString prefix;
    QDate fyStart;
    QDate fyEnd;
    int userId = 0;

    AmcRunSelection selection;
    QString dateText;  // the invoices' date, BS as typed
    QString yearLabel; // the period's fiscal year as the narration names it
    QList<int> rows;   // the contract rows ticked

    static AmcRunDocument forSession(const Session& session);
};

struct AmcRunPosted {
    QStringList invoiceNos;
    int skipped = 0; // ticked rows that were billed meanwhile or are no longer listed
};

class AmcRunPosting {
public:
    AmcRunPosting(AmcRunDocument document, Dialect dialect);

    const AmcRunDocument& document() const { return m_doc; }

    // Every refusal in the order the user corrects them; reads, writes nothing.
    Refusals validate(const QSqlDatabase& db = mainDb()) const;

    // One transaction: under the invoice key lock and the ticked rows' locks, the rows
    // listed again; each one still unbilled gets its invoice, numbered as every invoice is,
    // and its period row (all invoices in one statement, all period rows in another). Throws
    // PostingRefused (nothing written) or DbError.
    AmcRunPosted post(const QSqlDatabase& db = mainDb());

    // The invoice numbers the last post made, even when its commit failed.
    const QStringList& numbers() const { return m_numbers; }
    std::optional<bool> savedAfterFailure(const QSqlDatabase& like) const;

    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

private:
    void step(PostStep s) const {
        if (m_hook)
            m_hook(s);
    }

    AmcRunDocument m_doc;
    Dialect m_dialect;
    QStringList m_numbers;
    StepHook m_hook;
};

} // namespace orv
