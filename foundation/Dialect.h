#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace orv {

struct Session;

// Every piece of SQL text that differs between servers. "SQL" (Microsoft SQL Server) and
// "ORACLE" give the texts the other programs sharing the database send, so those stay
// comparable; POSTGRES is the server this program runs on. Code elsewhere asks this class
// for a piece and never looks at the dialect name itself.
class Dialect {
public:
    enum class Kind { SqlServer, Oracle, Postgres };

    constexpr Dialect() = default;
    constexpr explicit Dialect(Kind kind) : m_kind(kind) {}
    // The config item DATABASE: "SQL", "ORACLE", anything else (POSTGRES) is PostgreSQL.
    static Dialect fromName(const QString& name);
    static Dialect of(const Session& session);

    Kind kind() const { return m_kind; }
    QString name() const;

    // Appended after a table name in reads; empty where the server has no such hint.
    QString lockHint() const;
    // A date literal. The zero (null) date gives "null" on PostgreSQL, so it matches no row.
    QString sqldate(const QDate& date) const;
    QString nullFunction() const;
    QString boolLiteral(bool value) const;
    QString concatOperator() const;
    QString concat(const QStringList& parts) const;
    // A date expression as yyyy/mm/dd text.
    QString dateToText(const QString& expression) const;
    // args are SQL texts already made safe (quoted, numbers, sqldate).
    QString procedureCall(const QString& procedure, const QStringList& args) const;
    QString likeOperator() const;
    // The statement limited to its first n rows.
    QString limitRows(const QString& statement, int rows) const;
    // A column name that is a reserved word on some server (user, name, value).
    QString identifier(const QString& name) const;
    // Starts a statement that removes a table.
    QString dropTable() const;
    // " into " and the name of a per-user work table that a select-into makes anew on every
    // use. POSTGRES makes it unlogged: a table thrown away the next time is not worth
    // writing to the recovery log.
    QString intoWorkTable(const QString& table) const;
    // Right side of a LIKE finding the text anywhere; quotes and wildcards are taken literally
    // where the server allows it.
    QString likePattern(const QString& text) const;

    // The server clock and version reads.
    QString serverClockStatement() const;
    QString serverVersionStatement() const;
    // What follows "where" in the calendar month-boundary reads: rows of the BS month of the
    // text bound to :bs_date (its first 7 characters), or of the AD month "YYYY/MM" bound to
    // :ad_date.
    QString bsMonthCondition() const;
    QString adMonthCondition() const;

    friend bool operator==(const Dialect&, const Dialect&) = default;

private:
    Kind m_kind = Kind::Postgres;
};

} // namespace orv
