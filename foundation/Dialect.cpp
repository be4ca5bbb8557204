/*
 * Maps each of three server kinds to the SQL text that callers splice into their statements.
 * fromName and of pick the kind from the configured database name, and the kind held in the object
 * is the only state each method reads. Each method switches on that kind, and PostgreSQL is the
 * fall-through answer after the switch. The values returned are raw SQL fragments: only sqldate
 * and likePattern quote anything themselves.
 */
#include "Dialect.h"

#include "Session.h"

#include <QRegularExpression>

namespace orv {

namespace {

// Doubles single quotes so the text can sit inside a single-quoted SQL literal: O'Hara becomes
// O''Hara.
QString doubledQuotes(QString text) {
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace

// The name is trimmed and upper-cased, so " sql " gives SqlServer. Empty and unknown names give
// Postgres, and so does "POSTGRES".
Dialect Dialect::fromName(const QString& name) {
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("SQL"))
        return Dialect(Kind::SqlServer);
    if (n == QLatin1String("ORACLE"))
        return Dialect(Kind::Oracle);
    return Dialect(Kind::Postgres);
}

Dialect Dialect::of(const Session& session) {
    return fromName(session.gDatabase);
}

// The Postgres case only breaks, so the return after the switch answers for it and for any value
// outside the enum. Every other method that switches follows the same pattern.
QString Dialect::name() const {
    switch (m_kind) {
    case Kind::SqlServer:
        return QStringLiteral("SQL");
    case Kind::Oracle:
        return QStringLiteral("ORACLE");
    case Kind::Postgres:
        break;
    }
    return QStringLiteral("POSTGRES");
}

QString Dialect::lockHint() const {
    // PostgreSQL readers never wait for writers, so there is nothing to ask for.
    return m_kind == Kind::SqlServer ? QStringLiteral(" with (nolock) ") : QString();
}

// On PostgreSQL a valid date becomes a quoted yyyy-MM-dd literal. The other servers get the
// yyyy/MM/dd text, and Oracle wraps it in to_date with the matching mask and a trailing space.
QString Dialect::sqldate(const QDate& date) const {
    if (m_kind == Kind::Postgres) {
        if (!date.isValid())
            return QStringLiteral("null");
        return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    }
    // The other programs write their zero date, 30 December 1899.
    const QDate d = date.isValid() ? date : QDate(1899, 12, 30);
    const QString text = d.toString(QStringLiteral("yyyy/MM/dd"));
    if (m_kind == Kind::Oracle)
        return QStringLiteral("to_date('") + text + QStringLiteral("','yyyy/mm/dd') ");
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString Dialect::nullFunction() const {
    switch (m_kind) {
    case Kind::SqlServer:
        return QStringLiteral("ISNULL");
    case Kind::Oracle:
        return QStringLiteral("NVL");
    case Kind::Postgres:
        break;
    }
    return QStringLiteral("coalesce");
}

QString Dialect::boolLiteral(bool value) const {
    if (m_kind == Kind::Oracle)
        return value ? QStringLiteral("'TRUE'") : QStringLiteral("'FALSE'");
    // bit on SQL Server, smallint 0/1 here
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString Dialect::concatOperator() const {
    return m_kind == Kind::SqlServer ? QStringLiteral("+") : QStringLiteral("||");
}

// Puts the operator between the parts with a space on each side, so a and b give "a || b", or "a +
// b" on SQL Server. One part comes back unchanged, and an empty list gives an empty string.
QString Dialect::concat(const QStringList& parts) const {
    return parts.join(QLatin1Char(' ') + concatOperator() + QLatin1Char(' '));
}

// SQL Server's convert style 111 is yyyy/mm/dd, so all three servers give the same text.
QString Dialect::dateToText(const QString& expression) const {
    switch (m_kind) {
    case Kind::SqlServer:
        return QStringLiteral("convert(varchar, ") + expression + QStringLiteral(", 111)");
    case Kind::Oracle:
        return QStringLiteral("to_char(") + expression + QStringLiteral(",'yyyy/mm/dd')");
    case Kind::Postgres:
        break;
    }
    return QStringLiteral("to_char(") + expression + QStringLiteral(",'YYYY/MM/DD')");
}

// PostgreSQL calls the routine as a function in a select, so its result comes back as rows. The
// other servers get the procedure name followed by its comma-separated arguments, or the bare name
// when there are none.
QString Dialect::procedureCall(const QString& procedure, const QStringList& args) const {
    if (m_kind == Kind::Postgres)
        return QStringLiteral("select * from ") + procedure + QLatin1Char('(') +
               args.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (args.isEmpty())
        return procedure;
    return procedure + QLatin1Char(' ') + args.join(QStringLiteral(", "));
}

QString Dialect::likeOperator() const {
    // SQL Server's usual collation ignores case; so must the searches here.
    return m_kind == Kind::Postgres ? QStringLiteral("ilike") : QStringLiteral("like");
}

// On SQL Server, "top n" goes right after the leading select, matched case-insensitively: "
// Select a from t" with 5 becomes "  Select top 5 a from t". A text not starting with select comes
// back unchanged. Oracle filters a subquery on rownum, and PostgreSQL appends limit.
QString Dialect::limitRows(const QString& statement, int rows) const {
    const QString n = QString::number(rows);
    switch (m_kind) {
    case Kind::SqlServer: {
        // Static, so the pattern is compiled only once for all calls.
        static const QRegularExpression select(QStringLiteral("^(\\s*select\\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString s = statement;
        return s.replace(select, QStringLiteral("\\1 top ") + n);
    }
    case Kind::Oracle:
        return QStringLiteral("select * from (") + statement +
               QStringLiteral(") where rownum <= ") + n;
    case Kind::Postgres:
        break;
    }
    return statement + QStringLiteral(" limit ") + n;
}

// SQL Server brackets every name. On PostgreSQL only "user", in any letter case, is quoted, and it
// comes back as lower-case "user".
QString Dialect::identifier(const QString& name) const {
    switch (m_kind) {
    case Kind::SqlServer:
        return QLatin1Char('[') + name + QLatin1Char(']');
    case Kind::Oracle:
        return name;
    case Kind::Postgres:
        break;
    }
    if (name.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\"user\"");
    return name;
}

QString Dialect::dropTable() const {
    // Inside a transaction a failed drop would abort the transaction here.
    return m_kind == Kind::Postgres ? QStringLiteral("drop table if exists ")
                                    : QStringLiteral("drop table ");
}

QString Dialect::intoWorkTable(const QString& table) const {
    return (m_kind == Kind::Postgres ? QStringLiteral(" into unlogged ")
                                     : QStringLiteral(" into ")) +
           table;
}

// On PostgreSQL, 50%_off becomes '%50\%\_off%', so % and _ match only themselves. The other
// servers keep them as wildcards. Quotes are doubled on every server so the text stays inside the
// literal.
QString Dialect::likePattern(const QString& text) const {
    QString t = text;
    if (m_kind == Kind::Postgres) {
        // Backslash is LIKE's default escape; literals keep backslashes as they are.
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    }
    return QStringLiteral("'%") + doubledQuotes(t) + QStringLiteral("%'");
}

QString Dialect::serverClockStatement() const {
    // The database's own clock function (the schema's getdate()), so one database can be
    // given a clock of its own.
    if (m_kind == Kind::Postgres)
        return QStringLiteral("select getdate() as servertime");
    // The other servers read the clock through the config table, with SQL Server's nolock hint.
    return QStringLiteral("select getdate() as servertime from config with (nolock) ");
}

QString Dialect::serverVersionStatement() const {
    if (m_kind == Kind::Postgres)
        return QStringLiteral(" select version() as version_name ");
    // SQL Server gets the first 26 characters of @@VERSION.
    return QStringLiteral(" SELECT CAST( SUBSTRING(@@VERSION,1,26) AS VARCHAR) AS VERSION_NAME ");
}

// The bound text's first seven characters are the "YYYY/MM" part. On PostgreSQL the text range
// from "YYYY/MM/00" to "YYYY/MM/99" takes in every day text of that month.
QString Dialect::bsMonthCondition() const {
    switch (m_kind) {
    case Kind::SqlServer:
        return QStringLiteral("substring(bs_date,1,7)=substring(:bs_date,1,7)");
    case Kind::Oracle:
        return QStringLiteral("substr(bs_date,1,7)=SUBSTR(:bs_date,1,7)");
    case Kind::Postgres:
        break;
    }
    // A range on the key, so its index finds the month's rows; the grouping keeps the
    // planner from walking the whole ad_date index for the min or max instead.
    return QStringLiteral("bs_date between substring(:bs_date,1,7) || '/00' "
                          "and substring(:bs_date,1,7) || '/99' group by substring(bs_date,1,7)");
}

// On PostgreSQL the range is half-open, from the first of the month up to the first of the next
// month, so the ad_date index can be used and times on the last day are included. Every other
// kind, Oracle too, compares the first seven characters of the style-111 text with :ad_date.
QString Dialect::adMonthCondition() const {
    if (m_kind == Kind::Postgres)
        return QStringLiteral(
            "ad_date >= to_date(:ad_date,'YYYY/MM') "
            "and ad_date < (to_date(:ad_date,'YYYY/MM') + interval '1 month')::date");
    return QStringLiteral("substring( convert(varchar,  AD_DATE  , 111 ),1,7)=:ad_date");
}

} // namespace orv
