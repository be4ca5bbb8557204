/*
 * Runs the start-up and login statements against the main database and turns their rows into the
 * plain structs the dialogs use. Each function opens its own SqlQuery or lookup. The two that
 * write, writeloginlog and closeuserlog, wrap their statements in a Transaction and call commit
 * only after every statement has returned, so a throw skips the commit. The number writeloginlog
 * returns is the one closeuserlog later takes to close that same log row.
 */
#include "ShellFunction.h"

#include "DataAccess.h"
#include "Dialect.h"
#include "SecurityRows.h"

#include <libpq-fe.h>

namespace orv {

std::optional<UserRow> finduser(const QString& typed, const QSqlDatabase& db) {
    // The empty text is turned away before the query because starts_with with an empty prefix is
    // true for every name, so the query would return whichever user sorts first.
    if (typed.isEmpty())
        return std::nullopt;
    // A whole name wins over a longer one it begins ("RAM" is RAM, not RAMESH); then user-id
    // order, so that the same text always finds the same user.
    const QVariantList r =
        lookupRow(QStringLiteral("select userid, username, password, supervisor, status, "
                                 "coalesce(online_user, 0) as online_user from userlist "
                                 "where starts_with(upper(username), upper(:typed)) "
                                 "order by username = :typed desc, "
                                 "upper(username) = upper(:typed) desc, userid limit 1"),
                  {{QStringLiteral(":typed"), typed}}, db);
    // An empty list means no user's name began with the text.
    if (r.isEmpty())
        return std::nullopt;
    // Columns are read by position in the select list's order: userid, username, password,
    // supervisor, status, online_user. The coalesce makes a null online_user read as 0.
    UserRow u;
    u.userid = r.at(0).toInt();
    u.username = r.at(1).toString();
    u.password = r.at(2).toString();
    // Any non-zero value counts as a supervisor, not only 1.
    u.supervisor = r.at(3).toInt() != 0;
    u.status = r.at(4).toString();
    u.onlineUser = r.at(5).toInt();
    return u;
}

// The next number and the insert share one transaction, so the number is committed together with
// its row. On an empty log the number is 1.
int writeloginlog(const Dialect& dialect, int userId, const QSqlDatabase& db) {
    Transaction t(db);
    const int logNo = nextnumber(dialect, QStringLiteral("userlog"), QStringLiteral("sno"), {}, db);
    insertuserlog(logNo, userId, db);
    t.commit();
    return logNo;
}

// Only OutDate changes, on the row whose sno is logNo. A logNo with no row updates nothing and
// raises nothing.
void closeuserlog(int logNo, const QDateTime& outDate, const QSqlDatabase& db) {
    Transaction t(db);
    SqlQuery q(db);
    q.prepare(QStringLiteral("UPdate Userlog set OutDate=:OutDate where sno=:sno"))
        .bind(QStringLiteral(":OutDate"), outDate)
        .bind(QStringLiteral(":sno"), logNo)
        .exec();
    t.commit();
}

// Collecting into a QSet drops duplicates: a menu granted to the user in two firms appears once.
QSet<int> usermenuids(int userId, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("select menuid \nfrom usermenu \nwhere userid=:logid"))
        .bind(QStringLiteral(":logid"), userId)
        .exec();
    QSet<int> ids;
    while (q.next())
        ids.insert(q.value(0).toInt());
    return ids;
}

// Firms come in firm-number order. Any non-zero active value reads as true.
QList<FirmRow> firmlist(const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(QStringLiteral("Select firm, firmname, active from Firms order by firm"));
    QList<FirmRow> firms;
    while (q.next())
        firms.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt() != 0});
    return firms;
}

// The database name comes from the server itself. The host comes from libpq's handle, and only
// when pgHandle yields one; otherwise serverName stays empty.
ServerIdentity serveridentity(const QSqlDatabase& db) {
    ServerIdentity id;
    id.databaseName = scalar(QStringLiteral("select current_database()"), {}, db).toString();
    if (PGconn* conn = pgHandle(db))
        id.serverName = QString::fromLocal8Bit(PQhost(conn));
    return id;
}

// The left join keeps every fiscal year even when CALENDAR has no row for its BS start. Then
// ad_date is null and toDate gives a null QDate. Columns are read by their lower-case names, as
// PostgreSQL folds unquoted names.
QList<FiscalYearStart> fiscalyearstarts(const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(QStringLiteral(" select a.*, b.AD_DATE from fiscalyr a left join CALENDAR b on "
                          "a.startdate=b.BS_DATE order by a.startdate "));
    QList<FiscalYearStart> starts;
    while (q.next())
        starts.append({q.value(QStringLiteral("startdate")).toString(),
                       q.value(QStringLiteral("ad_date")).toDate()});
    return starts;
}

// All three columns are read as text, in serial order.
QList<NepaliMonthRow> nepalimonths(const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(QStringLiteral("select * from nepalimonth order by serial "));
    QList<NepaliMonthRow> months;
    while (q.next())
        months.append({q.value(QStringLiteral("serial")).toString(),
                       q.value(QStringLiteral("monthname")).toString(),
                       q.value(QStringLiteral("engmonth")).toString()});
    return months;
}

} // namespace orv
