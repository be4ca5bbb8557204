#pragma once

#include "Db.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The statements of the start-up, login, main menu and date dialogs. Database errors reach
// the caller as DbError.
namespace orv {

class Dialect;

struct UserRow {
    int userid = 0;
    QString username;
    QString password; // stored form
    bool supervisor = false;
    QString status;
    int onlineUser = 0;
};

// The user whose name is the text, else the first user, in user-id order, whose name begins
// with it; letter case aside either way, though a name in the same letter case goes first.
// An empty text finds nobody.
std::optional<UserRow> finduser(const QString& typed, const QSqlDatabase& db = mainDb());

// Writes this login's user-log row in a transaction of its own and returns its number
// (the highest plus one, 1 on an empty log).
int writeloginlog(const Dialect& dialect, int userId, const QSqlDatabase& db = mainDb());
// Closes the row with the time the program ends, in a transaction of its own.
void closeuserlog(int logNo, const QDateTime& outDate, const QSqlDatabase& db = mainDb());

// The menu ids granted to the user, in any firm.
QSet<int> usermenuids(int userId, const QSqlDatabase& db = mainDb());

struct FirmRow {
    int firm = 0;
    QString firmname;
    bool active = false;
};
QList<FirmRow> firmlist(const QSqlDatabase& db = mainDb());

// The database's name and the server as this connection reached it (host or socket
// folder).
struct ServerIdentity {
    QString serverName;
    QString databaseName;
};
ServerIdentity serveridentity(const QSqlDatabase& db = mainDb());

// Fiscal-year starts in start order: the BS text and its AD date (null when the calendar
// lacks it).
struct FiscalYearStart {
    QString bsStart;
    QDate adStart;
};
QList<FiscalYearStart> fiscalyearstarts(const QSqlDatabase& db = mainDb());

struct NepaliMonthRow {
    QString serial;
    QString monthName;
    QString engMonth;
};
QList<NepaliMonthRow> nepalimonths(const QSqlDatabase& db = mainDb());

} // namespace orv
