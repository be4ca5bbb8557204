/*
 * Converts between BS date text in YYYY/MM/DD form and AD dates, with one lookup in the calendar
 * table per call; month names come from NepaliMonth by the month digits. A month boundary is the
 * min or max ad_date of the rows that the Dialect's condition selects for a month value bound as
 * :bs_date or :ad_date. BS text of any other shape is refused before any query.
 */
#include "Calendar.h"

#include <QRegularExpression>

namespace orv {

namespace {

QDate dateOf(const QVariant& v) {
    // A null result becomes kZeroDate, whereas bstoad refuses an ill-shaped text with an invalid
    // QDate before any query.
    if (v.isNull())
        return kZeroDate;
    // A timestamp column arrives as QDateTime; only its date is kept.
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QDate monthBoundary(const QString& text, const QString& placeholder, const QString& value,
                    const QSqlDatabase& db) {
    return dateOf(lookupValue(text, {{placeholder, value}}, db));
}

} // namespace

bool isBsDateShape(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}/[0-9]{2}/[0-9]{2}$"));
    // Example: "2080/04/12" matches; "2080/4/12" does not, nor does a text with blanks around it.
    return shape.match(text).hasMatch();
}

QDate bstoad(const QString& bsDate, const QSqlDatabase& db) {
    // A text of another shape names no day, and some (a NUL) the server refuses to compare.
    if (!isBsDateShape(bsDate))
        return {};
    return dateOf(lookupValue(QStringLiteral("select ad_date from calendar where bs_date=:bs_date"),
                              {{QStringLiteral(":bs_date"), bsDate}}, db));
}

QString adtobs(const QDate& adDate, const QSqlDatabase& db) {
    // An invalid date gives empty text without a query.
    if (!adDate.isValid())
        return QString();
    return lookupValue(QStringLiteral("select bs_date from calendar where ad_date=:ad_date"),
                       {{QStringLiteral(":ad_date"), adDate}}, db)
        .toString();
}

bool bsdateexists(const QString& bsDate, const QSqlDatabase& db) {
    if (!isBsDateShape(bsDate))
        return false;
    // The date counts as existing when the lookup returns a non-empty bs_date text.
    return !lookupValue(QStringLiteral("select bs_date from calendar where BS_date=:BS_date"),
                        {{QStringLiteral(":BS_date"), bsDate}}, db)
                .toString()
                .isEmpty();
}

QString nepalimonthname(const QDate& adDate, const QSqlDatabase& db) {
    const QString bs = adtobs(adDate, db);
    if (bs.isEmpty())
        return QString();
    // mid(5, 2) takes the month digits: "2080/04/12" gives "04", which is bound as text against
    // serial.
    return lookupValue(QStringLiteral("select MonthName from NepaliMonth where serial=:serial"),
                       {{QStringLiteral(":serial"), bs.mid(5, 2)}}, db)
        .toString();
}

namespace statements {

QString bsMonthBoundary(const Dialect& d, bool first) {
    return QStringLiteral(" select ") +
           (first ? QStringLiteral("min(ad_date) as initdt")
                  : QStringLiteral("max(ad_date) as finaldt")) +
           QStringLiteral(" from calendar where ") + d.bsMonthCondition() + QLatin1Char(' ');
}

QString adMonthBoundary(const Dialect& d, bool first) {
    // Both read the column initdt.
    return QStringLiteral(" select ") + (first ? QStringLiteral("min") : QStringLiteral("max")) +
           QStringLiteral("(ad_date) as initdt from calendar where ") + d.adMonthCondition() +
           QLatin1Char(' ');
}

} // namespace statements

QDate bsmonthfirst(const Dialect& d, const QString& bsMonth, const QSqlDatabase& db) {
    return monthBoundary(statements::bsMonthBoundary(d, true), QStringLiteral(":bs_date"), bsMonth,
                         db);
}

QDate bsmonthlast(const Dialect& d, const QString& bsMonth, const QSqlDatabase& db) {
    return monthBoundary(statements::bsMonthBoundary(d, false), QStringLiteral(":bs_date"), bsMonth,
                         db);
}

QDate admonthfirst(const Dialect& d, const QString& adMonth, const QSqlDatabase& db) {
    // left(7) keeps the year and month of a date text such as "2023-07-15", giving "2023-07"; that
    // text is what :ad_date receives.
    return monthBoundary(statements::adMonthBoundary(d, true), QStringLiteral(":ad_date"),
                         adMonth.left(7), db);
}

QDate admonthlast(const Dialect& d, const QString& adMonth, const QSqlDatabase& db) {
    return monthBoundary(statements::adMonthBoundary(d, false), QStringLiteral(":ad_date"),
                         adMonth.left(7), db);
}

} // namespace orv
