#pragma once

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>

namespace orv {

struct ConnectionTarget;

// The server's major version (15 for 15.4). Throws DbError.
int serverMajorVersion(const QSqlDatabase& db);

// The path of a PostgreSQL client program (pg_dump, pg_restore) of at least the server's
// major version: the one on PATH, else the versioned folder Debian installs. Throws
// FileError naming what is missing or too old.
QString pgClientProgram(const QString& name, int serverMajor);

// The logon of an open connection, handed to a client program through its environment so
// that no secret shows on a command line.
QProcessEnvironment pgEnvironment(const QSqlDatabase& db);
QProcessEnvironment pgEnvironment(const ConnectionTarget& target);

} // namespace orv
