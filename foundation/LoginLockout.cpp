#include "LoginLockout.h"

#include "ConfigLookups.h"

namespace orv {

namespace {

int configCount(const QString& item, int fallback, const QSqlDatabase& db) {
    bool ok = false;
    const int value = readconfig(item, db).trimmed().toInt(&ok);
    if (!ok)
        return fallback;
    return qMax(1, value);
}

} // namespace

LockoutPolicy lockoutpolicy(const QSqlDatabase& db) {
    LockoutPolicy p;
    p.failures = configCount(QStringLiteral("LOGIN-LOCK-FAILURES"), p.failures, db);
    p.minutes = configCount(QStringLiteral("LOGIN-LOCK-MINUTES"), p.minutes, db);
    return p;
}

bool userlocked(int userId, const QSqlDatabase& db) {
    const LockoutPolicy p = lockoutpolicy(db);
    // The server's clock, so that workstations whose clocks differ count alike.
    const int recent =
        scalar(QStringLiteral("select count(*) from loginfailure where userid=:userid and "
                              "cleared=0 and failed_at > localtimestamp - cast(:minutes as "
                              "integer) * interval '1 "
                              "minute'"),
               {{QStringLiteral(":userid"), userId}, {QStringLiteral(":minutes"), p.minutes}}, db)
            .toInt();
    return recent >= p.failures;
}

void recordloginfailure(int userId, const QString& station, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("insert into loginfailure (userid, station, failed_at) values "
                             "(:userid, :station, localtimestamp)"))
        .bind(QStringLiteral(":userid"), userId)
        .bind(QStringLiteral(":station"), station)
        .exec();
}

int unlockuser(int userId, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(
         QStringLiteral("update loginfailure set cleared=1 where userid=:userid and cleared=0"))
        .bind(QStringLiteral(":userid"), userId)
        .exec();
    return q.numRowsAffected();
}

} // namespace orv
