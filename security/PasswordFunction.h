#pragma once

#include "Db.h"
#include "Dialect.h"

#include <QString>
#include <QStringList>

// The stored passwords: the user's login password, the master password (config MASTER)
// and the named passwords of password_bank, read back to plain text and written in the
// stored form. A stored text that does not decode throws ConversionError.
namespace orv {

QString userpassword(int userId, quint8 key, const QSqlDatabase& db = mainDb());
void saveuserpassword(int userId, const QString& plain, quint8 key,
                      const QSqlDatabase& db = mainDb());

inline const QString kMasterPassword = QStringLiteral("Master Password");

// "Master Password" followed by the names of password_bank.
QStringList passwordtypes(const QSqlDatabase& db = mainDb());
// The password of a type of passwordtypes(); empty for a name the bank does not hold.
QString typepassword(const QString& type, quint8 key, const QSqlDatabase& db = mainDb());
// Stores the password upper-cased, as the master-password check compares it.
void savetypepassword(const Dialect& d, const QString& type, const QString& plain, quint8 key,
                      const QSqlDatabase& db = mainDb());

} // namespace orv
