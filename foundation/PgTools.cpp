/*
 * Finds a PostgreSQL client program at least as new as the server and builds its environment from
 * the open connection or from a connection target. Any PG variables the user has set are stripped
 * first, so only values taken from the program's own connection reach the child program.
 */
#include "PgTools.h"

#include "Db.h"
#include "Errors.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <libpq-fe.h>

namespace orv {

namespace {

// The major version a client program reports, 0 when it does not run.
int programMajorVersion(const QString& path) {
    // The program gets 10 seconds to answer --version. A timeout, a crash or a non-zero exit all
    // give 0.
    QProcess p;
    p.start(path, {QStringLiteral("--version")});
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return 0;
    // The first run of digits with optional dotted parts is taken, and its leading number is the
    // major. "psql (PostgreSQL) 16.2" gives 16.
    const auto m = QRegularExpression(QStringLiteral("(\\d+)(\\.\\d+)*"))
                       .match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Clears what the program would otherwise take from the user's own environment.
QProcessEnvironment cleanEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"PGSERVICE", "PGHOST", "PGHOSTADDR", "PGPORT", "PGDATABASE", "PGUSER",
                             "PGPASSWORD", "PGOPTIONS"})
        env.remove(QLatin1String(name));
    return env;
}

} // namespace

int serverMajorVersion(const QSqlDatabase& db) {
    // server_version_num divided by 10000 gives the major, for example 160002 gives 16.
    return scalar(QStringLiteral("select current_setting('server_version_num')::int / 10000"), {},
                  db)
        .toInt();
}

QString pgClientProgram(const QString& name, int serverMajor) {
    QStringList candidates;
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        candidates << onPath;
    // The program on PATH is tried first, then the versioned folder for the server's major, and
    // the first one new enough is returned.
    candidates << QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(serverMajor).arg(name);
    int newest = 0;
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isExecutable())
            continue;
        const int major = programMajorVersion(path);
        if (major >= serverMajor)
            return path;
        // The newest version seen picks the error message. 0 means no candidate ran at all.
        newest = std::max(newest, major);
    }
    if (newest == 0)
        throw FileError(QStringLiteral("The program %1 is not installed on this computer "
                                       "(Debian package postgresql-client).")
                            .arg(name));
    throw FileError(QStringLiteral("The program %1 on this computer is version %2, older than "
                                   "the database server (%3); install a newer postgresql-client.")
                        .arg(name)
                        .arg(newest)
                        .arg(serverMajor));
}

QProcessEnvironment pgEnvironment(const QSqlDatabase& db) {
    PGconn* conn = pgHandle(db);
    QProcessEnvironment env = cleanEnvironment();
    // libpq returns null or an empty string for unset parameters, and those are skipped so the
    // child falls back to its own defaults.
    const auto put = [&env](const char* name, const char* value) {
        if (value && *value)
            env.insert(QLatin1String(name), QString::fromLocal8Bit(value));
    };
    put("PGHOST", PQhost(conn));
    put("PGPORT", PQport(conn));
    put("PGDATABASE", PQdb(conn));
    put("PGUSER", PQuser(conn));
    put("PGPASSWORD", PQpass(conn));
    return env;
}

QProcessEnvironment pgEnvironment(const ConnectionTarget& t) {
    QProcessEnvironment env = cleanEnvironment();
    const auto put = [&env](const char* name, const QString& value) {
        if (!value.isEmpty())
            env.insert(QLatin1String(name), value);
    };
    put("PGSERVICE", t.service);
    put("PGHOST", t.host);
    // A port of 0 or less is left out, so the client's default port applies.
    if (t.port > 0)
        put("PGPORT", QString::number(t.port));
    put("PGDATABASE", t.dbname);
    put("PGUSER", t.user);
    put("PGPASSWORD", t.password);
    return env;
}

} // namespace orv
