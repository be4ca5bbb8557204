/*
 * Writes the security rows of a login and of user rights through prepared statements on the given
 * connection. insertuserlog records a log-in, insertusermenu and grantmenu add menu rights, and
 * userhasmenu checks for one. setuserdepart and setuserdivision add or remove group and division
 * memberships through one shared helper that picks the statement from a flag. grantmenu draws its
 * key with nextnumber on the same connection before its insert.
 */
#include "SecurityRows.h"

#include "DataAccess.h"
#include "Errors.h"
#include "Session.h"
#include "TextRoutines.h"

namespace orv {

namespace {

// Both statement texts are bound the same way whichever one runs, so each must carry the
// placeholders keyName and :userid; setuserdepart, for example, passes ":grpid" with statements
// using :grpid and :userid.
void setMembership(const QString& insertText, const QString& deleteText, const QString& keyName,
                   int key, int userId, const QString& flag, const QSqlDatabase& db) {
    QString text;
    // Compared exactly, letter case included: "no" or "Yes" is rejected like any other flag.
    if (flag == QLatin1String("NO"))
        text = insertText;
    else if (flag == QLatin1String("YES"))
        text = deleteText;
    else
        throw DbError(QStringLiteral("Membership flag must be YES or NO, not '%1'").arg(flag));
    SqlQuery q(db);
    q.prepare(text).bind(keyName, key).bind(QStringLiteral(":userid"), userId).exec();
}

} // namespace

// Reads the clock once and returns that same value, so the caller holds exactly the date-time
// stored in indate.
QDateTime insertuserlog(int logNo, int userId, const QSqlDatabase& db) {
    const QDateTime now = QDateTime::currentDateTime();
    SqlQuery q(db);
    // logNo is the caller's key for sno; no number is drawn here.
    q.prepare(QStringLiteral("Insert Into userlog (sno, userid, indate, Station, LOGINUSER   )\n"
                             "Values (:sno, :nuser, :indate, :Station, :LOGINUSER  )"))
        .bind(QStringLiteral(":sno"), logNo)
        .bind(QStringLiteral(":nuser"), userId)
        .bind(QStringLiteral(":indate"), now)
        .bind(QStringLiteral(":Station"), computername())
        .bind(QStringLiteral(":LOGINUSER"), windowsusername())
        .exec();
    return now;
}

// Unlike grantmenu, the caller supplies nouseid, and no firm, creator or creation time is written.
void insertusermenu(int userId, int nouseid, int menuId, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("insert into usermenu (userid, nouseid, menuid) values (:userid, "
                             ":nouseid, :menuid) "))
        .bind(QStringLiteral(":userid"), userId)
        .bind(QStringLiteral(":nouseid"), nouseid)
        .bind(QStringLiteral(":menuid"), menuId)
        .exec();
}

void grantmenu(const Dialect& d, const Session& session, int menuId, int userId, int firm,
               const QSqlDatabase& db) {
    // An empty where takes the new key over the whole table, across every user and firm.
    const int nouseid =
        nextnumber(d, QStringLiteral("usermenu"), QStringLiteral("nouseid"), {}, db);
    SqlQuery q(db);
    // The creation time comes from the server's getdate() rather than being bound from this
    // workstation's clock.
    q.prepare(QStringLiteral("insert into usermenu (nouseid, menuid, userid, create_userid, "
                             "created_datetime, firm ) values (:sn, :menuid, :userid, "
                             ":create_userid, getdate(), :firm  ) "))
        .bind(QStringLiteral(":sn"), nouseid)
        .bind(QStringLiteral(":menuid"), menuId)
        .bind(QStringLiteral(":userid"), userId)
        .bind(QStringLiteral(":create_userid"), session.gUserId)
        .bind(QStringLiteral(":firm"), firm)
        .exec();
}

// Both ids are numbers, so they go into the where text directly without quoted(); the check asks
// for the userid column only.
bool userhasmenu(const Dialect& d, int menuId, int userId, const QSqlDatabase& db) {
    return recordexists(d, QStringLiteral("usermenu"), QStringLiteral("userid"),
                        QStringLiteral(" menuid=") + QString::number(menuId) +
                            QStringLiteral(" and userid=") + QString::number(userId),
                        db);
}

void setuserdepart(int groupId, int userId, const QString& memberFlag, const QSqlDatabase& db) {
    setMembership(QStringLiteral("insert into userdepart (grpid, userid) values (:grpid, :userid)"),
                  QStringLiteral("DELETE FROM userdepart WHERE GRPID=:grpid AND USERID=:userid "),
                  QStringLiteral(":grpid"), groupId, userId, memberFlag, db);
}

void setuserdivision(int divisionId, int userId, const QString& memberFlag,
                     const QSqlDatabase& db) {
    setMembership(
        QStringLiteral("insert into userdivision (dp_id, userid) values (:dp_id, :userid)"),
        QStringLiteral("DELETE FROM userdivision WHERE dp_id=:dp_id AND USERID=:userid "),
        QStringLiteral(":dp_id"), divisionId, userId, memberFlag, db);
}

} // namespace orv
