#pragma once

#include "Db.h"
#include "Dialect.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The simple statements run on a connection (the main one unless said). Database errors
// reach the caller as DbError, except in droptable. None of these starts or ends a
// transaction; the caller does.
//
// Keys: nextnumber and nextcode take the table's key lock (lockKeys) whenever a transaction
// is open on the connection. The lock holds until that transaction ends, so a writer that
// takes a key and inserts it in one transaction never meets another writer's same key.
// Outside a transaction they only read (a number shown before saving); the key that is
// saved must be taken again inside the saving transaction.
namespace orv {

// The next integer of field: max + 1, and 1 for an empty selection.
int nextnumber(const Dialect& d, const QString& table, const QString& field,
               const QString& where = {}, const QSqlDatabase& db = mainDb());
// The next code after the greatest one of the selection (compared as text, so the where
// should narrow the rows to one head), or head1 + head2 + head3 + "0000001" when there is
// none.
QString nextcode(const Dialect& d, const QString& head1, const QString& head2, const QString& head3,
                 const QString& table, const QString& field, const QString& where = {},
                 const QSqlDatabase& db = mainDb());
// The 4-character head and the serial after it plus one, padded to 7 digits:
// AASL0000009 -> AASL0000010, AASL9999999 -> AASL10000000. Throws ConversionError when the
// serial is not a number.
QString incrementcode(const QString& code);

// The field of the first row; 0 when there is no row or the value is null.
QVariant lookupvalue(const Dialect& d, const QString& table, const QString& field,
                     const QString& where, const QSqlDatabase& db = mainDb());
bool recordexists(const Dialect& d, const QString& table, const QString& fields,
                  const QString& where = {}, const QSqlDatabase& db = mainDb());
int countrows(const Dialect& d, const QString& table, const QString& where = {},
              const QSqlDatabase& db = mainDb());
// max(ddate); the zero date when there is none.
QDate maxdate(const QString& table, const QString& where = {}, const QSqlDatabase& db = mainDb());
void deleterows(const QString& table, const QString& where = {}, const QSqlDatabase& db = mainDb());
// value is raw SQL: a number, or a quoted() text.
void updatecolumn(const QString& table, const QString& column, const QString& value,
                  const QString& where = {}, const QSqlDatabase& db = mainDb());
// Any error is ignored; inside a transaction it runs under a savepoint so that the
// transaction goes on.
void droptable(const Dialect& d, const QString& table, const QSqlDatabase& db = mainDb());
void execsql(const QString& text, const QSqlDatabase& db = mainDb());
// Runs the text on the caller's query, dropping what it held before.
void openquery(SqlQuery& query, const QString& text);

// True while a transaction (also a failed one) is open on the connection.
bool inTransaction(const QSqlDatabase& db = mainDb());

} // namespace orv
