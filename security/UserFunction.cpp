/*
 * Provides the user-administration data. List, picker, log and rights queries are returned as a
 * Statement, meaning text plus binds, for screens to run. loaduser fills a UserDocument.
 * Membership and menu-grant changes each run in a Transaction that commits only after every step
 * before it ran without throwing. Every name search goes through containsText.
 */
#include "UserFunction.h"

#include "DataAccess.h"
#include "Errors.h"
#include "Scrambler.h"
#include "SecurityRows.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace orv {

namespace {

// The text anywhere in the column, taken literally and in any letter case.
QString containsText(const Dialect& d, const QString& column, const QString& search) {
    return QStringLiteral("upper(") + column + QStringLiteral(") like upper(") +
           likepattern(d, search) + QStringLiteral(")");
}

} // namespace

// Users whose online_user is null count as 0 and are listed. "All" drops the status filter. The
// left join keeps users with no referer, giving a null referer.
Statement userliststatement(const Dialect& d, const QString& search, const QString& status) {
    Statement s;
    s.text = QStringLiteral("select a.userid, a.loginid, a.username, a.c_price, a.discount, "
                            "a.supervisor, a.opdcredit, a.logedin, a.status, b.referer from "
                            "userlist a left join referer b on a.refid=b.refid where "
                            "coalesce(a.online_user,0)=0 and ") +
             containsText(d, QStringLiteral("a.username"), search);
    if (status != QLatin1String("All")) {
        s.text += QStringLiteral(" and a.status=:status");
        s.binds.insert(QStringLiteral(":status"), status);
    }
    s.text += QStringLiteral(" order by a.userid");
    return s;
}

// Lists only active users who are not online. There are no binds, because the search is put into
// the text as a pattern.
Statement userpickerstatement(const Dialect& d, const QString& search) {
    return {QStringLiteral("select userid, username, supervisor from userlist where "
                           "coalesce(online_user,0)=0 and status='Active' and ") +
                containsText(d, QStringLiteral("username"), search) +
                QStringLiteral(" Order by userid "),
            {}};
}

// Values are read by position: the ten fixed columns first, then the flags from index 10 in
// userFlagColumns() order. A missing user throws DbError.
UserDocument loaduser(int userId, const QSqlDatabase& db) {
    QStringList columns{QStringLiteral("loginid"),        QStringLiteral("username"),
                        QStringLiteral("status"),         QStringLiteral("opddisc"),
                        QStringLiteral("userpharmadisc"), QStringLiteral("bimaid"),
                        QStringLiteral("bimapw"),         QStringLiteral("designation"),
                        QStringLiteral("nmcno"),          QStringLiteral("refid")};
    columns << userFlagColumns();
    SqlQuery q(db);
    q.prepare(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
              QStringLiteral(" from userlist where userid=:userid"))
        .bind(QStringLiteral(":userid"), userId)
        .exec();
    if (!q.next())
        throw DbError(QStringLiteral("User %1 no longer exists.").arg(userId));
    UserDocument doc;
    doc.mode = EditMode::Edit;
    doc.userid = userId;
    doc.loginid = q.value(0).toString();
    doc.username = q.value(1).toString();
    doc.status = q.value(2).toString();
    doc.opddisc = q.value(3).toDouble();
    doc.pharmadisc = q.value(4).toDouble();
    doc.bimaid = q.value(5).toString();
    doc.bimapw = q.value(6).toString();
    doc.designation = q.value(7).toString();
    doc.nmcno = q.value(8).toString();
    doc.refid = q.value(9).toInt();
    for (int i = 0; i < userFlagColumns().size(); ++i)
        doc.flags[userFlagColumns()[i]] = q.value(10 + i).toInt() != 0;
    return doc;
}

// :all takes the user id, so 0 lists every user. Both dates compare the date part of indate and
// are inclusive.
Statement userlogstatement(int userId, const QDate& from, const QDate& to) {
    // The login writes the user into userid; the log is matched on that.
    return {QStringLiteral(" select b.username, c.bs_date, a.sno, a.userid, a.indate, a.outdate, "
                           "a.station, a.loginuser From userlog a left join userlist b on "
                           "a.userid=b.userid left join calendar c on cast(a.indate as date)="
                           "c.ad_date where (:all=0 or a.userid=:userid) and cast(a.indate as "
                           "date)>=:fromdate and cast(a.indate as date)<=:todate order by indate "),
            {{QStringLiteral(":all"), userId},
             {QStringLiteral(":userid"), userId},
             {QStringLiteral(":fromdate"), from},
             {QStringLiteral(":todate"), to}}};
}

// The left join keeps grants whose creator is no longer in userlist.
Statement usergrantliststatement(int userId) {
    return {QStringLiteral(" select a.menuid, a.userid, a.created_datetime, a.create_userid, "
                           "b.username  as create_username From USERMENU a  left join userlist b "
                           "on a.create_userid=b.userid  where a.userid=:userid order by "
                           "a.menuid"),
            {{QStringLiteral(":userid"), userId}}};
}

void droptempsalrec(int userId, const QSqlDatabase& db) {
    // The table name ends in the user id: user 12 drops tempsalrec12.
    execsql(QStringLiteral("drop table tempsalrec") + QString::number(userId), db);
}

// Joins two branches with UNION: groups the user belongs to (RIGHTS YES) and groups they do not
// (NO), both filtered by the search. Each branch has its own placeholder, and both are bound to
// the user id. Department uses servgroup, grpid and userdepart; otherwise division, dp_id and
// userdivision are used.
Statement membershipstatement(const Dialect& d, Membership kind, int userId,
                              const QString& search) {
    const bool depart = kind == Membership::Department;
    const QString id = depart ? QStringLiteral("grpid") : QStringLiteral("dp_id");
    const QString table = depart ? QStringLiteral("servgroup") : QStringLiteral("division");
    const QString links = depart ? QStringLiteral("userdepart") : QStringLiteral("userdivision");
    const QString like = containsText(d, QStringLiteral("groupname"), search);
    const auto branch = [&](const char* rights, const char* in, const char* param) {
        return QStringLiteral(" SELECT ") + id + QStringLiteral(", groupname, '") +
               QLatin1String(rights) + QStringLiteral("' AS RIGHTS FROM ") + table +
               QStringLiteral(" WHERE ") + id + QLatin1String(in) + QStringLiteral("(SELECT ") +
               id + QStringLiteral(" FROM ") + links + QStringLiteral(" where userid=") +
               QLatin1String(param) + QStringLiteral(") and ") + like;
    };
    return {branch("YES", " IN ", ":userid1") + QStringLiteral(" UNION ") +
                branch("NO", " NOT IN ", ":userid2") + QStringLiteral(" order by groupname "),
            {{QStringLiteral(":userid1"), userId}, {QStringLiteral(":userid2"), userId}}};
}

// shown is passed through to the set function, and the change commits as one transaction.
void togglemembership(Membership kind, int id, int userId, const QString& shown,
                      const QSqlDatabase& db) {
    Transaction t(db);
    if (kind == Membership::Department)
        setuserdepart(id, userId, shown, db);
    else
        setuserdivision(id, userId, shown, db);
    t.commit();
}

Statement usermenustatement(int userId) {
    return {QStringLiteral("select a.nouseid,a.menuid,a.userid,b.menuname from usermenu a, "
                           "menusys b\nwhere a.menuid=b.menuid and userid=:curid order by "
                           "a.menuid"),
            {{QStringLiteral(":curid"), userId}}};
}

Statement menucatalogstatement(const Dialect& d, const QString& search) {
    return {QStringLiteral("SELECT menuid, menuname FROM MENUSYS WHERE ") +
                containsText(d, QStringLiteral("menuname"), search) +
                QStringLiteral("\nORDER BY MENUID"),
            {}};
}

// The number is taken before the existence check. Returning AlreadyExists leaves the transaction
// uncommitted.
GrantResult addusermenu(const Dialect& d, int userId, int menuId, const QSqlDatabase& db) {
    Transaction t(db);
    const int nouseid =
        nextnumber(d, QStringLiteral("usermenu"), QStringLiteral("nouseid"), {}, db);
    // Asked under the key lock, so that two administrators cannot both add it.
    if (recordexists(d, QStringLiteral("usermenu"), QStringLiteral("userid"),
                     QStringLiteral(" userid=") + QString::number(userId) +
                         QStringLiteral(" and menuid=") + QString::number(menuId),
                     db))
        return GrantResult::AlreadyExists;
    insertusermenu(userId, nouseid, menuId, db);
    t.commit();
    return GrantResult::Granted;
}

bool revokeusermenu(int userId, int menuId, const QSqlDatabase& db) {
    Transaction t(db);
    SqlQuery q(db);
    q.prepare(QStringLiteral("delete from usermenu where userid=:userid and menuid=:menuid"))
        .bind(QStringLiteral(":userid"), userId)
        .bind(QStringLiteral(":menuid"), menuId)
        .exec();
    t.commit();
    // True only when a row was deleted; false when the user lacked the grant.
    return q.numRowsAffected() > 0;
}

int revokeallusermenu(int userId, const QSqlDatabase& db) {
    Transaction t(db);
    SqlQuery q(db);
    q.prepare(QStringLiteral("delete from usermenu where userid=:userid"))
        .bind(QStringLiteral(":userid"), userId)
        .exec();
    t.commit();
    return q.numRowsAffected();
}

// Source user 1 copies every menu in menusys; any other source copies its own grants in nouseid
// order. The target's grants are deleted and re-inserted with consecutive numbers: with nextnumber
// 40 and three menus they become 40, 41, 42. Reading before deleting keeps the list even when
// source equals target. Returns the count copied.
int copyusermenu(const Dialect& d, const Session& session, int sourceId, int targetId,
                 const QSqlDatabase& db) {
    Transaction t(db);
    QList<int> menus;
    SqlQuery read(db);
    if (sourceId == 1)
        read.exec(QStringLiteral("select menuid from menusys order by menuid"));
    else
        read.prepare(QStringLiteral("SELECT menuid From usermenu\nwhere userid=:nuserid order "
                                    "by nouseid"))
            .bind(QStringLiteral(":nuserid"), sourceId)
            .exec();
    while (read.next())
        menus << read.value(0).toInt();
    int sn = nextnumber(d, QStringLiteral("usermenu"), QStringLiteral("nouseid"), {}, db);
    deleterows(QStringLiteral("usermenu"), QStringLiteral(" userid=") + QString::number(targetId),
               db);
    SqlQuery q(db);
    q.prepare(QStringLiteral("Insert Into Usermenu (Nouseid, Menuid, Userid , create_userid, "
                             "created_datetime )  values (:sn , :menuid, :Userid, "
                             ":create_userid, :created_datetime ) "));
    // One prepared insert is rebound and run for each menu, stamped with the session user and the
    // start of the session date.
    for (int menuId : menus)
        q.bind(QStringLiteral(":sn"), sn++)
            .bind(QStringLiteral(":menuid"), menuId)
            .bind(QStringLiteral(":Userid"), targetId)
            .bind(QStringLiteral(":create_userid"), session.gUserId)
            .bind(QStringLiteral(":created_datetime"), session.gDate.startOfDay())
            .exec();
    t.commit();
    return int(menus.size());
}

bool toggleusermenu(const Dialect& d, const Session& session, int menuId, int userId, int firm,
                    const QSqlDatabase& db) {
    Transaction t(db);
    const bool had = userhasmenu(d, menuId, userId, db);
    if (had)
        deleterows(QStringLiteral("usermenu"),
                   QStringLiteral("userid=") + QString::number(userId) +
                       QStringLiteral(" and menuid=") + QString::number(menuId),
                   db);
    else
        grantmenu(d, session, menuId, userId, firm, db);
    t.commit();
    // True when the grant was added; false when it was removed.
    return !had;
}

QSet<int> heldmenuids(int userId, const QSqlDatabase& db) {
    SqlQuery q(db);
    // Only menu ids from 1 to 55 are read, each id once.
    q.prepare(QStringLiteral("select distinct menuid from usermenu where userid=:userid and "
                             "menuid between 1 and 55"))
        .bind(QStringLiteral(":userid"), userId)
        .exec();
    QSet<int> ids;
    while (q.next())
        ids.insert(q.value(0).toInt());
    return ids;
}

Statement menurightsstatement(const Dialect& d, int menuId, const QString& search) {
    // Each user gets Yes when any usermenu row links them to the menu (group by keeps that to one
    // row), otherwise No through the dialect's null function. An empty search lists all users.
    Statement s{QStringLiteral(" select a.userid, a.username, ") + d.nullFunction() +
                    QStringLiteral("( (select 'Yes' from usermenu b where a.userid=b.userid and "
                                   "b.menuid=:menuid group by B.userid ),'No') as Rights  from "
                                   "userlist a "),
                {{QStringLiteral(":menuid"), menuId}}};
    if (!search.isEmpty())
        s.text += QStringLiteral(" where ") + containsText(d, QStringLiteral("a.username"), search);
    s.text += QStringLiteral(" order by a.username");
    return s;
}

void togglemenuright(const Dialect& d, int userId, int menuId, bool shownYes,
                     const QSqlDatabase& db) {
    Transaction t(db);
    // Acts on the state shown on screen without re-reading it: Yes deletes the grant, No inserts
    // one under the next number.
    if (shownYes)
        deleterows(QStringLiteral("usermenu"),
                   QStringLiteral(" userid=") + QString::number(userId) +
                       QStringLiteral(" and menuid=") + QString::number(menuId),
                   db);
    else
        insertusermenu(userId,
                       nextnumber(d, QStringLiteral("usermenu"), QStringLiteral("nouseid"), {}, db),
                       menuId, db);
    t.commit();
}

} // namespace orv
