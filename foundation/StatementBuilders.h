#pragma once

#include "Dialect.h"

#include <QString>
#include <QStringList>

// The texts of the simple statements, line by line (a statement is its lines joined with
// "\n"). They are pure so that every dialect's text can be checked; DataAccess.h runs them.
//
// where texts are raw SQL written by the caller, without the word "where"; values in them
// go through quoted() or likepattern(). An empty where leaves the clause out, except in
// lookupvalue. The lock hint goes on its own line, and for nextnumber and recordexists only
// when the database is exactly "dkoriva".
namespace orv::statements {

QStringList nextnumber(const Dialect& d, const QString& database, const QString& table,
                       const QString& field, const QString& where);
QStringList nextcode(const Dialect& d, const QString& table, const QString& field,
                     const QString& where);
QStringList lookupvalue(const Dialect& d, const QString& table, const QString& field,
                        const QString& where);
QStringList recordexists(const Dialect& d, const QString& database, const QString& table,
                         const QString& fields, const QString& where);
QStringList countrows(const Dialect& d, const QString& table, const QString& where);
QStringList maxdate(const QString& table, const QString& where);
QStringList deleterows(const QString& table, const QString& where);
// value is raw SQL: a number, or a quoted() text.
QStringList updatecolumn(const QString& table, const QString& column, const QString& value,
                         const QString& where);
QStringList droptable(const Dialect& d, const QString& table);

QString joined(const QStringList& lines);

} // namespace orv::statements
