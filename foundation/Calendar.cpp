#include "Calendar.h"

#include <QRegularExpression>

namespace orv {

namespace {

QDate dateOf(const QVariant& v) {
    if (v.isNull())
        return kZeroDate;
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QDate monthBoundary(const QString& text, const QString& placeholder, const QString& value,
                    const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(text).bind(placeholder, value).exec();
    return q.next() ? dateOf(q.value(0)) : kZeroDate;
}

} // namespace

bool isBsDateShape(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}/[0-9]{2}/[0-9]{2}$"));
    return shape.match(text).hasMatch();
}

QDate bstoad(const QString& bsDate, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("select ad_date from calendar where bs_date=:bs_date"))
        .bind(QStringLiteral(":bs_date"), bsDate)
        .exec();
    return q.next() ? dateOf(q.value(0)) : kZeroDate;
}

QString adtobs(const QDate& adDate, const QSqlDatabase& db) {
    if (!adDate.isValid())
        return QString();
    SqlQuery q(db);
    q.prepare(QStringLiteral("select bs_date from calendar where ad_date=:ad_date"))
        .bind(QStringLiteral(":ad_date"), adDate)
        .exec();
    return q.next() ? q.value(0).toString() : QString();
}

bool bsdateexists(const QString& bsDate, const QSqlDatabase& db) {
    if (!isBsDateShape(bsDate))
        return false;
    SqlQuery q(db);
    q.prepare(QStringLiteral("select bs_date from calendar where BS_date=:BS_date"))
        .bind(QStringLiteral(":BS_date"), bsDate)
        .exec();
    return q.next() && !q.value(0).toString().isEmpty();
}

QString nepalimonthname(const QDate& adDate, const QSqlDatabase& db) {
    const QString bs = adtobs(adDate, db);
    if (bs.isEmpty())
        return QString();
    SqlQuery q(db);
    q.prepare(QStringLiteral("select MonthName from NepaliMonth where serial=:serial"))
        .bind(QStringLiteral(":serial"), bs.mid(5, 2))
        .exec();
    return q.next() ? q.value(0).toString() : QString();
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
    return monthBoundary(statements::adMonthBoundary(d, true), QStringLiteral(":ad_date"),
                         adMonth.left(7), db);
}

QDate admonthlast(const Dialect& d, const QString& adMonth, const QSqlDatabase& db) {
    return monthBoundary(statements::adMonthBoundary(d, false), QStringLiteral(":ad_date"),
                         adMonth.left(7), db);
}

} // namespace orv
