/*
 * Applies the login lockout policy by storing failed logins in loginfailure and counting the
 * recent uncleared ones. The two limits come from config items and are read on each check, so a
 * changed setting applies at the next login.
 */
#include "LoginLockout.h"

#include "ConfigLookups.h"

namespace orv {

namespace {

// Text that is not a whole number, including empty or missing text, gives the fallback. For
// example "abc" keeps 5, while "0" or "-3" become 1.
int configCount(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return fallback;
    return qMax(1, value);
}

} // namespace

LockoutPolicy lockoutpolicy(const QSqlDatabase& db) {
    const QString failures = QStringLiteral("LOGIN-LOCK-FAILURES");
    const QString minutes = QStringLiteral("LOGIN-LOCK-MINUTES");
    const QHash<QString, QString> c = readconfigs({failures, minutes}, db);
    LockoutPolicy p;
    p.failures = configCount(c.value(failures), p.failures);
    p.minutes = configCount(c.value(minutes), p.minutes);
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
    // With the defaults, a fifth uncleared failure within the last 15 server minutes locks the
    // user, and the lock ends once the oldest of those failures ages past the window.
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

// Failures are marked cleared rather than deleted, so they stay on record but no longer count
// toward a lock.
int unlockuser(int userId, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(
         QStringLiteral("update loginfailure set cleared=1 where userid=:userid and cleared=0"))
        .bind(QStringLiteral(":userid"), userId)
        .exec();
    return q.numRowsAffected();
}

} // namespace orv
