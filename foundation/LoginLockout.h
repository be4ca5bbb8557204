#pragma once

#include "Db.h"

#include <QString>

// Repeated password guessing: each failed login is recorded (user, workstation, server time;
// never the typed text), and a user with too many recent failures is locked on every
// workstation until the failures age out or someone unlocks him. Database errors reach the
// caller as DbError.
namespace orv {

struct LockoutPolicy {
    int failures = 5; // config LOGIN-LOCK-FAILURES
    int minutes = 15; // config LOGIN-LOCK-MINUTES
};

// The two config items; a missing or malformed item keeps its default, and values below 1
// are raised to 1 so that a typing slip cannot switch the lock off.
LockoutPolicy lockoutpolicy(const QSqlDatabase& db = mainDb());

bool userlocked(int userId, const QSqlDatabase& db = mainDb());
void recordloginfailure(int userId, const QString& station, const QSqlDatabase& db = mainDb());
// Clears the user's failures; returns how many were cleared.
int unlockuser(int userId, const QSqlDatabase& db = mainDb());

} // namespace orv
