/*
 * Reads and writes the stored passwords: a user's login password in userlist, the master password
 * in config item MASTER, and the named passwords of password_bank. Stored text is turned into
 * plain text with plainpassword and back with storedpassword, both using the workstation key. Each
 * write runs inside a Transaction that commits only after the update has run.
 */
#include "PasswordFunction.h"

#include "ConfigLookups.h"
#include "Scrambler.h"

namespace orv {

QString userpassword(int userId, quint8 key, const QSqlDatabase& db) {
    const QVariant stored =
        scalar(QStringLiteral("select password from userlist where userid=:userid"),
               {{QStringLiteral(":userid"), userId}}, db);
    return plainpassword(stored.toString(), key);
}

// The new password is scrambled as typed. commit is reached only if exec did not throw.
void saveuserpassword(int userId, const QString& plain, quint8 key, const QSqlDatabase& db) {
    Transaction t(db);
    SqlQuery q(db);
    q.prepare(QStringLiteral("Update userlist set password=:password where userid=:userid "))
        .bind(QStringLiteral(":password"), storedpassword(plain, key))
        .bind(QStringLiteral(":userid"), userId)
        .exec();
    t.commit();
}

QStringList passwordtypes(const QSqlDatabase& db) {
    // The master entry always comes first, followed by the bank's names in alphabetical order.
    QStringList types{kMasterPassword};
    SqlQuery q(db);
    q.exec(QStringLiteral("select particular from password_bank order by particular "));
    while (q.next())
        types << q.value(0).toString();
    return types;
}

QString typepassword(const QString& type, quint8 key, const QSqlDatabase& db) {
    if (type == kMasterPassword)
        return plainpassword(readconfig(QStringLiteral("MASTER"), db), key);
    const QVariant stored =
        scalar(QStringLiteral("select password from password_bank where particular=:particular"),
               {{QStringLiteral(":particular"), type}}, db);
    return plainpassword(stored.toString(), key);
}

void savetypepassword(const Dialect& d, const QString& type, const QString& plain, quint8 key,
                      const QSqlDatabase& db) {
    // Upper-cased before scrambling. Both branches bind :cValue after the statement is chosen, and
    // only the bank branch binds :particular.
    const QString cValue = storedpassword(plain.toUpper(), key);
    Transaction t(db);
    SqlQuery q(db);
    // Config's Value column is written through the dialect's identifier quoting.
    if (type == kMasterPassword)
        q.prepare(QStringLiteral("Update Config set ") + d.identifier(QStringLiteral("Value")) +
                  QStringLiteral("=:cValue where item='MASTER'"));
    else
        q.prepare(QStringLiteral(
                      "Update password_bank set password=:cValue where particular=:particular"))
            .bind(QStringLiteral(":particular"), type);
    q.bind(QStringLiteral(":cValue"), cValue).exec();
    t.commit();
}

} // namespace orv
