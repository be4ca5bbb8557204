/*
 * Wraps the statements built by StatementBuilders into calls that return one value or nothing.
 * Each call builds its text with a statements:: builder, joins the lines, runs it through SqlQuery
 * and reads the first column of the first row. SqlQuery turns any failure into DbError. The key
 * generators first take the table's advisory lock when libpq reports an open transaction, so the
 * lock lasts until that transaction ends. droptable is the only call that swallows errors, and it
 * uses a savepoint while a transaction is open.
 */
#include "DataAccess.h"

#include "Calendar.h"
#include "Errors.h"
#include "StatementBuilders.h"

#include <libpq-fe.h>

namespace orv {

namespace {

// The name the statement texts know the connection by.
QString databaseName(const QSqlDatabase& db) {
    // The connection name is compared without regard to case, so dKoriva in any case becomes
    // dkoriva; other names pass through unchanged.
    const QString name = db.connectionName();
    return name.compare(QLatin1String("dKoriva"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("dkoriva")
               : name;
}

QVariant firstValue(const QStringList& lines, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(statements::joined(lines));
    // An invalid QVariant when there is no row; the callers treat it as null.
    return q.next() ? q.value(0) : QVariant();
}

void run(const QStringList& lines, const QSqlDatabase& db) {
    SqlQuery(db).exec(statements::joined(lines));
}

void lockKeysInTransaction(const QString& table, const QSqlDatabase& db) {
    if (inTransaction(db))
        lockKeys(table, db);
}

} // namespace

bool inTransaction(const QSqlDatabase& db) {
    PGconn* conn = pgHandle(db);
    if (!conn)
        return false;
    // A failed transaction (INERROR) still counts as open, because only a rollback ends it. ACTIVE
    // means a command is in progress. Idle and unknown states count as closed.
    const PGTransactionStatusType st = PQtransactionStatus(conn);
    return st == PQTRANS_INTRANS || st == PQTRANS_INERROR || st == PQTRANS_ACTIVE;
}

int nextnumber(const Dialect& d, const QString& table, const QString& field, const QString& where,
               const QSqlDatabase& db) {
    lockKeysInTransaction(table, db);
    const QVariant v =
        firstValue(statements::nextnumber(d, databaseName(db), table, field, where), db);
    // Both a null result from an empty selection and a result of 0 become 1.
    const int n = v.isNull() ? 0 : v.toInt();
    return n == 0 ? 1 : n;
}

QString nextcode(const Dialect& d, const QString& head1, const QString& head2, const QString& head3,
                 const QString& table, const QString& field, const QString& where,
                 const QSqlDatabase& db) {
    lockKeysInTransaction(table, db);
    const QString last = firstValue(statements::nextcode(d, table, field, where), db).toString();
    // An empty or null greatest code starts a new series: heads "AA", "S", "L" give "AASL0000001".
    if (last.isEmpty())
        return head1 + head2 + head3 + QStringLiteral("0000001");
    return incrementcode(last);
}

QString incrementcode(const QString& code) {
    // The whole tail counts, so a serial that has grown past 7 digits keeps counting.
    bool ok = false;
    // The tail after the 4-character head is parsed in base 10, so leading zeros are accepted. A
    // leading minus sign also parses, so negative serials are rejected separately. An empty or
    // non-numeric tail sets ok to false.
    const qint64 serial = code.mid(4).toLongLong(&ok, 10);
    if (!ok || serial < 0)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(code.mid(4)));
    return code.left(4) + QStringLiteral("%1").arg(serial + 1, 7, 10, QLatin1Char('0'));
}

QVariant lookupvalue(const Dialect& d, const QString& table, const QString& field,
                     const QString& where, const QSqlDatabase& db) {
    const QVariant v = firstValue(statements::lookupvalue(d, table, field, where), db);
    // A null becomes the integer 0, so callers cannot tell a missing row from a stored null or
    // zero.
    return v.isNull() ? QVariant(0) : v;
}

bool recordexists(const Dialect& d, const QString& table, const QString& fields,
                  const QString& where, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(statements::joined(statements::recordexists(d, databaseName(db), table, fields, where)));
    // The result is only whether any row came back; the fields are whatever the caller names.
    return q.next();
}

int countrows(const Dialect& d, const QString& table, const QString& where,
              const QSqlDatabase& db) {
    return firstValue(statements::countrows(d, table, where), db).toInt();
}

QDate maxdate(const QString& table, const QString& where, const QSqlDatabase& db) {
    const QVariant v = firstValue(statements::maxdate(table, where), db);
    if (v.isNull())
        return kZeroDate;
    // Timestamp columns arrive as QDateTime and date columns as QDate; both are reduced to the
    // date.
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

void deleterows(const QString& table, const QString& where, const QSqlDatabase& db) {
    run(statements::deleterows(table, where), db);
}

void updatecolumn(const QString& table, const QString& column, const QString& value,
                  const QString& where, const QSqlDatabase& db) {
    run(statements::updatecolumn(table, column, value, where), db);
}

void droptable(const Dialect& d, const QString& table, const QSqlDatabase& db) {
    // A failed statement would abort the caller's whole transaction: fence it in.
    const bool fenced = inTransaction(db);
    try {
        SqlQuery q(db);
        // Outside a transaction a failure affects only this statement, so no savepoint is taken.
        if (fenced)
            q.exec(QStringLiteral("savepoint orv_droptable"));
        q.exec(statements::joined(statements::droptable(d, table)));
        if (fenced)
            q.exec(QStringLiteral("release savepoint orv_droptable"));
    } catch (const DbError&) {
        // Rolling back to the savepoint makes the transaction usable again, and releasing removes
        // the savepoint. Errors during this cleanup are ignored as well.
        if (fenced) {
            try {
                SqlQuery(db).exec(QStringLiteral("rollback to savepoint orv_droptable"));
                SqlQuery(db).exec(QStringLiteral("release savepoint orv_droptable"));
            } catch (const DbError&) {
            }
        }
    }
}

void execsql(const QString& text, const QSqlDatabase& db) {
    SqlQuery(db).exec(text);
}

void openquery(SqlQuery& query, const QString& text) {
    query.exec(text);
}

} // namespace orv
