#pragma once

#include "Db.h"
#include "Dialect.h"

#include <QDate>
#include <QString>

// BS dates are texts "YYYY/MM/DD"; AD dates are QDate. The conversion is always a look-up
// in the calendar table, never computed.
namespace orv {

// The date of a BS text that has no calendar row, and of a missing date. It is the null
// QDate: it binds as SQL null, so it matches no row, is before every real date and fails
// every fiscal-period check. Typed BS texts must pass bsdateexists before bstoad.
inline const QDate kZeroDate{};
inline bool isZeroDate(const QDate& date) {
    return !date.isValid();
}

// True for exactly four digits, "/", two digits, "/", two digits.
bool isBsDateShape(const QString& text);

// The AD date of a BS text; kZeroDate when the calendar has no such day.
QDate bstoad(const QString& bsDate, const QSqlDatabase& db = mainDb());
// The BS text of an AD date; empty when the calendar has no such day.
QString adtobs(const QDate& adDate, const QSqlDatabase& db = mainDb());
// True when the text has the BS shape and the calendar has that day.
bool bsdateexists(const QString& bsDate, const QSqlDatabase& db = mainDb());
// The Nepali name of the BS month the AD date falls in; empty outside the calendar.
QString nepalimonthname(const QDate& adDate, const QSqlDatabase& db = mainDb());

// First and last AD day of the BS month named by the first 7 characters ("YYYY/MM") of
// bsMonth; kZeroDate when the calendar has none.
QDate bsmonthfirst(const Dialect& d, const QString& bsMonth, const QSqlDatabase& db = mainDb());
QDate bsmonthlast(const Dialect& d, const QString& bsMonth, const QSqlDatabase& db = mainDb());
// First and last day present in the calendar of the AD month "YYYY/MM".
QDate admonthfirst(const Dialect& d, const QString& adMonth, const QSqlDatabase& db = mainDb());
QDate admonthlast(const Dialect& d, const QString& adMonth, const QSqlDatabase& db = mainDb());

namespace statements {
// The month-boundary reads: the first day (min) or the last (max).
QString bsMonthBoundary(const Dialect& d, bool first);
QString adMonthBoundary(const Dialect& d, bool first);
} // namespace statements

} // namespace orv
