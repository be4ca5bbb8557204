/*
 * Reads single values from the config and firms tables, and the server's clock and version, each
 * with one statement. Most lookups go through lookupValue, which keeps one prepared statement per
 * statement text on the connection, so firmColumn only adds the firm as :nfirm. readconfigs
 * instead sends all its items as one array parameter. firmname and firmtype also store their
 * result in the Session, replacing the previous firm's value. A missing row gives an invalid
 * QVariant, whose toString is empty.
 */
#include "ConfigLookups.h"

#include "Session.h"

#include <QDateTime>

namespace orv {

namespace {

QVariant firmColumn(const QString& text, int firm, const QSqlDatabase& db) {
    return lookupValue(text, {{QStringLiteral(":nfirm"), firm}}, db);
}

// With no row this returns a null QDateTime, so servertoday gives an invalid QDate and servertime
// an invalid QTime.
QDateTime serverClock(const Dialect& d, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(d.serverClockStatement());
    return q.next() ? q.value(0).toDateTime() : QDateTime();
}

} // namespace

QString readconfig(const QString& item, const QSqlDatabase& db) {
    return lookupValue(QStringLiteral("select value from config where item=:item"),
                       {{QStringLiteral(":item"), item}}, db)
        .toString();
}

QString configvalue(const QString& item, const QSqlDatabase& db) {
    return readconfig(item, db).trimmed();
}

QHash<QString, QString> readconfigs(const QStringList& items, const QSqlDatabase& db) {
    QHash<QString, QString> values;
    // Pre-filling every item with an empty text keeps items that have no config row as keys in the
    // result; duplicate items collapse into one key.
    for (const QString& item : items)
        values.insert(item, QString());
    // The names travel as one array literal of quoted elements, so any text stays a value.
    QStringList quoted;
    for (QString item : items) {
        item.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        item.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        quoted << QLatin1Char('"') + item + QLatin1Char('"');
    }
    SqlQuery q(db);
    // any() over the text[] cast matches every listed item in one round trip, whatever characters
    // the names hold.
    q.prepare(
         QStringLiteral("select item, value from config where item = any(cast(:items as text[]))"))
        .bind(QStringLiteral(":items"),
              QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}'))
        .exec();
    // Each returned row overwrites its empty placeholder.
    while (q.next())
        values.insert(q.value(0).toString(), q.value(1).toString());
    return values;
}

QString readfirmname(int firm, const QSqlDatabase& db) {
    return firmColumn(QStringLiteral("select firmname from firms where firm=:nfirm"), firm, db)
        .toString();
}

QString firmname(int firm, Session& session, const QSqlDatabase& db) {
    session.curfirmname = readfirmname(firm, db);
    return session.curfirmname;
}

QString firmtype(int firm, Session& session, const QSqlDatabase& db) {
    session.curfirmtype =
        firmColumn(QStringLiteral("select firmtype from firms where firm=:nfirm"), firm, db)
            .toString();
    return session.curfirmtype;
}

QString firmshortname(int firm, const QSqlDatabase& db) {
    return firmColumn(QStringLiteral("select shortfirm from firms where firm=:nfirm"), firm, db)
        .toString();
}

QString firmregno(int firm, const QSqlDatabase& db) {
    return firmColumn(QStringLiteral("select RegNo from firms where firm=:nfirm"), firm, db)
        .toString();
}

QString firmpan(int firm, const QSqlDatabase& db) {
    return firmColumn(QStringLiteral("select firm_pan from firms where firm=:nfirm"), firm, db)
        .toString();
}

// This uses :firm with its own statement text, so it gets its own prepared statement. A missing
// firm reads as 0 and so counts as inactive.
bool firmactive(int firm, const QSqlDatabase& db) {
    return lookupValue(QStringLiteral("select active from firms where firm=:firm "),
                       {{QStringLiteral(":firm"), firm}}, db)
               .toInt() != 0;
}

QDate servertoday(const Dialect& d, const QSqlDatabase& db) {
    return serverClock(d, db).date();
}

QTime servertime(const Dialect& d, const QSqlDatabase& db) {
    // To the second, as the clock is shown.
    const QTime t = serverClock(d, db).time();
    // Rebuilding the time drops the milliseconds, so 10:15:30.742 becomes 10:15:30. An invalid
    // time passes through unchanged.
    return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : t;
}

QString serverversion(const Dialect& d, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(d.serverVersionStatement());
    // Empty when the version statement returns no row.
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace orv
