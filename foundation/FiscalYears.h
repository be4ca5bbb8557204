#pragma once

#include "Db.h"
#include "Dialect.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace orv {

class Prompter;
struct Session;

// The fiscal years a report screen offers: the open years (or all), in start order, and the
// labels of those up to a final date for its drop-down list. Index i of the list is year i.
class FiscalYearList {
public:
    static constexpr int kMaxYears = 100;

    struct Year {
        QString prefix;
        QDate start;      // kZeroDate when the start is not in the calendar
        QDate startMinus; // the day before start
        QString closed;   // account_close: "TRUE" or "FALSE"
    };

    // finalDate is a BS text; the labels stop at the last year starting on or before it.
    void load(const QString& finalDate, bool includeClosed, const QSqlDatabase& db = mainDb());

    const QList<Year>& years() const { return m_years; }
    const QStringList& labels() const { return m_labels; }
    // The index of the label, or -1.
    int indexOfLabel(const QString& label) const { return int(m_labels.indexOf(label)); }

    // Out of range gives an empty prefix and the zero date.
    QString fiscalprefixat(int index) const;
    QDate fiscalstartat(int index) const;
    // The day before the next loaded year starts; the zero date for the last one.
    QDate fiscalendat(int index) const;

private:
    QList<Year> m_years;
    QStringList m_labels;
};

// The label of the year with that prefix; "0" when there is none.
QString fiscalyearofprefix(const Dialect& d, const QString& prefix,
                           const QSqlDatabase& db = mainDb());

// True when fystart <= date <= fyend; otherwise warns "The Date Is Beyond Fiscal Period".
bool checkfiscalperiod(const QDate& date, const Session& session, Prompter& prompter);

// Sets firstfystart, gCurrentFiscalYear, fystart and fyend from FiscalYr and curprefix.
// With no row of that prefix the first year is current. When the current year is the last
// row, fyend falls before fystart and every date is outside the period. An empty FiscalYr
// leaves the bounds at the zero date and the label empty.
void loadsessionfiscalbounds(Session& session, const QSqlDatabase& db = mainDb());

// Appends one year per prefix after the last one up to "Z", a BS year apart, each starting on
// the first of the fourth month; then upper-cases every prefix. Returns the rows added.
int extendfiscalyears(const QSqlDatabase& db = mainDb());

} // namespace orv
