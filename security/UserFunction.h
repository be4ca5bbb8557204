#pragma once

#include "Db.h"
#include "Dialect.h"
#include "QueryFill.h"
#include "UserPosting.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class QSqlQueryModel;

// The statements of the user screens and the menu grants. Database errors reach the caller
// as DbError; every write here runs in one transaction of its own on the connection given.
namespace orv {

struct Session;

// --- user accounts ---

// Users not online, whose name holds the search text (any case); status "All" lists both.
Statement userliststatement(const Dialect& d, const QString& search, const QString& status);
// The picker: active users whose name holds the text (any case), by id. No password.
Statement userpickerstatement(const Dialect& d, const QString& search);
// The stored user as the record screen shows it; the login password is not read.
UserDocument loaduser(int userId, const QSqlDatabase& db = mainDb());
// The user log of one user (0: everybody) between two days, with the users' names.
Statement userlogstatement(int userId, const QDate& from, const QDate& to);
Statement usergrantliststatement(int userId);
// Drops the other products' work table tempsalrec<userid>; DbError when there is none.
void droptempsalrec(int userId, const QSqlDatabase& db = mainDb());

enum class Membership { Department, Division };
// Rows of id, groupname and RIGHTS ("YES"/"NO") for the user, by name.
Statement membershipstatement(const Dialect& d, Membership kind, int userId, const QString& search);
// Flips the membership from the state the row showed ("YES" removes, "NO" adds).
void togglemembership(Membership kind, int id, int userId, const QString& shown,
                      const QSqlDatabase& db = mainDb());

// --- menu grants ---

Statement usermenustatement(int userId);
// The catalogue, by id; the search text (any case) narrows it.
Statement menucatalogstatement(const Dialect& d, const QString& search);

enum class GrantResult { Granted, AlreadyExists };
// One grant without firm or creator, as the grant screens write them.
GrantResult addusermenu(const Dialect& d, int userId, int menuId,
                        const QSqlDatabase& db = mainDb());
// Every row of that menu for the user (all firms); false when there was none.
bool revokeusermenu(int userId, int menuId, const QSqlDatabase& db = mainDb());
int revokeallusermenu(int userId, const QSqlDatabase& db = mainDb());
// Replaces the target's grants with the source's; user 1 as source stands for the whole
// catalogue. Returns the number of grants written.
int copyusermenu(const Dialect& d, const Session& session, int sourceId, int targetId,
                 const QSqlDatabase& db = mainDb());

// Menu control, user-wise: grants the menu for the firm, or removes every row of it for the
// user when he has it. Returns whether he has it afterwards.
bool toggleusermenu(const Dialect& d, const Session& session, int menuId, int userId, int firm,
                    const QSqlDatabase& db = mainDb());
// The main menu's ids the user holds in any firm.
QSet<int> heldmenuids(int userId, const QSqlDatabase& db = mainDb());
// Menu control, all users: every user with "Yes" or "No" for the menu.
Statement menurightsstatement(const Dialect& d, int menuId, const QString& search);
// Flips one user's right to the menu from the state the row showed.
void togglemenuright(const Dialect& d, int userId, int menuId, bool shownYes,
                     const QSqlDatabase& db = mainDb());

} // namespace orv
