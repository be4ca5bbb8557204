#pragma once

#include "Db.h"
#include "Dialect.h"

#include <QDateTime>
#include <QString>

// The rows that record who logged in and what each user may use.
namespace orv {

struct Session;

// Writes the log-in row: this workstation's name, the operating-system user and the
// current local date-time, which it returns.
QDateTime insertuserlog(int logNo, int userId, const QSqlDatabase& db = mainDb());

void insertusermenu(int userId, int nouseid, int menuId, const QSqlDatabase& db = mainDb());

// Grants a menu to a user for a firm, stamped with the session's user. Run it inside the
// caller's transaction: the key it takes stays locked until that transaction ends.
void grantmenu(const Dialect& d, const Session& session, int menuId, int userId, int firm,
               const QSqlDatabase& db = mainDb());

// True when the user has the menu, in any firm.
bool userhasmenu(const Dialect& d, int menuId, int userId, const QSqlDatabase& db = mainDb());

// memberFlag tells the current state: "NO" adds the membership, "YES" removes it. Any other
// flag throws DbError and sends nothing.
void setuserdepart(int groupId, int userId, const QString& memberFlag,
                   const QSqlDatabase& db = mainDb());
void setuserdivision(int divisionId, int userId, const QString& memberFlag,
                     const QSqlDatabase& db = mainDb());

} // namespace orv
