/*
 * Builds the texts of simple SELECT, DELETE, UPDATE and DROP statements as lists of lines, with no
 * database access. Each builder starts with its main line, adds the dialect's lock hint where it
 * applies, then adds a where line. joined() turns the lines into one statement. For example,
 * nextnumber(d, "dkoriva", "bills", "billno", "firm=1") gives " select  max(billno)+1 as newcode
 * from bills", then the hint line when the dialect has one, then " Where firm=1".
 */
#include "StatementBuilders.h"

namespace orv::statements {

namespace {

// Compared exactly, letter case included: only this database name gets the hint in nextnumber and
// recordexists.
const QString kMainDatabase = QStringLiteral("dkoriva");

void addHint(QStringList& lines, const Dialect& d) {
    // A dialect with no hint returns an empty text and adds no line, so no blank line appears in
    // the statement.
    const QString hint = d.lockHint();
    if (!hint.isEmpty())
        lines << hint;
}

void addWhere(QStringList& lines, const QString& keyword, const QString& where) {
    if (!where.isEmpty())
        lines << keyword + where;
}

} // namespace

QStringList nextnumber(const Dialect& d, const QString& database, const QString& table,
                       const QString& field, const QString& where) {
    // On a table with no matching rows, SQL's max gives NULL and NULL+1 is NULL as well, so
    // newcode comes back NULL.
    QStringList lines{QStringLiteral(" select  max(") + field +
                      QStringLiteral(")+1 as newcode from ") + table};
    if (database == kMainDatabase)
        addHint(lines, d);
    addWhere(lines, QStringLiteral(" Where "), where);
    return lines;
}

QStringList nextcode(const Dialect& d, const QString& table, const QString& field,
                     const QString& where) {
    // Unlike nextnumber, this returns the current highest value without adding 1, and it takes the
    // hint whatever the database.
    QStringList lines{QStringLiteral("select max(") + field + QStringLiteral(") as newcode from ") +
                      table};
    addHint(lines, d);
    addWhere(lines, QStringLiteral("Where "), where);
    return lines;
}

QStringList lookupvalue(const Dialect& d, const QString& table, const QString& field,
                        const QString& where) {
    QStringList lines{QStringLiteral("select ") + field + QStringLiteral(" from ") + table};
    addHint(lines, d);
    lines << QStringLiteral(" where ") + where;
    return lines;
}

QStringList recordexists(const Dialect& d, const QString& database, const QString& table,
                         const QString& fields, const QString& where) {
    QStringList lines{QStringLiteral("select ") + fields + QStringLiteral(" from ") + table};
    if (database == kMainDatabase)
        addHint(lines, d);
    addWhere(lines, QStringLiteral(" Where "), where);
    return lines;
}

QStringList countrows(const Dialect& d, const QString& table, const QString& where) {
    QStringList lines{QStringLiteral("select count(*) as rec_count  from ") + table};
    addHint(lines, d);
    addWhere(lines, QStringLiteral(" where "), where);
    return lines;
}

QStringList maxdate(const QString& table, const QString& where) {
    // The column is always ddate, and no lock hint is added whatever the dialect.
    QStringList lines{QStringLiteral(" select max(ddate)as MaxDAte from ") + table};
    addWhere(lines, QStringLiteral(" WHERE "), where);
    return lines;
}

QStringList deleterows(const QString& table, const QString& where) {
    QStringList lines{QStringLiteral("delete from ") + table};
    addWhere(lines, QStringLiteral(" where "), where);
    return lines;
}

QStringList updatecolumn(const QString& table, const QString& column, const QString& value,
                         const QString& where) {
    QStringList lines{QStringLiteral("update ") + table + QStringLiteral(" set ") + column +
                      QLatin1Char('=') + value};
    addWhere(lines, QStringLiteral(" where "), where);
    return lines;
}

QStringList droptable(const Dialect& d, const QString& table) {
    // The table name is appended straight after the dialect's text, with nothing in between.
    return {d.dropTable() + table};
}

QString joined(const QStringList& lines) {
    // Lines are separated by a newline, with none after the last.
    return lines.join(QLatin1Char('\n'));
}

} // namespace orv::statements
