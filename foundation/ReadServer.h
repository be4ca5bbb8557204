#pragma once

#include "Db.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The read server: a PostgreSQL hot standby of the main server that takes the heavy reads
// (readDb()). Writes, and reads inside a write's transaction, stay on the main server. A
// read never sees less than this program has written: once it wrote, reads stay on the
// main server until the standby has replayed the main server's WAL up to that moment. When
// the standby cannot be reached, reads go to the main server and the log says so once.
namespace orv {

// The connection for a read that may see the state of a moment ago: the dashboards, lists,
// books and reports. It is the read server when one is set up, reachable and has replayed
// this program's own writes; otherwise, and always while a transaction is open on the main
// connection, mainDb().
QSqlDatabase readDb();

// The service of an alias's read server in the service file: <alias>_READ.
QString readServiceOf(const QString& alias);

// The read server readDb() uses from now on (none when target is empty); the connection
// itself is opened when a read first needs it. Setting it again forgets an earlier failure.
void setReadTarget(const std::optional<ConnectionTarget>& target);
// Closes the read connection; the target stays.
void closeReadConnection();

// Something may have been written through this program's connections: the next read waits
// (on the main server) for the standby to replay it.
void noteWrite();

// Leaves a connection out of sessionConnections(): the read connection's failures are met
// at the next read, never by reconnecting the program's connections. (Db.cpp keeps the list.)
void forgetSessionConnection(const QString& connectionName);

// Where the main server's WAL stands now (pg_current_wal_insert_lsn). Throws DbError.
QString mainWalPosition(const QSqlDatabase& main);
// Whether the server of read has replayed the main server's WAL up to position; always
// true on a server that is not a standby. Throws DbError.
bool replayedUpTo(const QSqlDatabase& read, const QString& position);

// For a program that reads once (the report program): the read server's connection, opened
// as connectionName, when it can be reached and has replayed the main server's WAL as it
// stands now; otherwise none, and when it could not be reached the log says so. Throws
// DbError when the main connection fails.
std::optional<QSqlDatabase> openReplayedRead(const QString& connectionName,
                                             const ConnectionTarget& target,
                                             const QSqlDatabase& main);

} // namespace orv
