#include "ReadServer.h"

#include "ErrorReport.h"
#include "Errors.h"

#include <atomic>
#include <libpq-fe.h>
#include <poll.h>

namespace orv {

namespace {

const QString kReadConnection = QStringLiteral("dKoriva_Read");

struct ReadServer {
    std::optional<ConnectionTarget> target;
    // It could not be reached: reads stay on the main server until the main connection is
    // opened again (another session there) or the target is set again.
    bool failed = false;
    int failedUnderMainSession = 0;
    bool standby = true;
    // The main server's WAL position this program's last write reached, until the standby
    // is seen past it.
    QString waitFor;
};

ReadServer& readServer() {
    static ReadServer server;
    return server;
}

// Set from any thread that writes; read and cleared by the reads.
std::atomic<bool>& writesPending() {
    // A program starts not knowing what it (or the one that started it) just wrote.
    static std::atomic<bool> pending{true};
    return pending;
}

// The main connection has a transaction open (also a failed one).
bool inTransactionOn(const QSqlDatabase& db) {
    PGconn* conn = pgHandle(db);
    return conn && PQtransactionStatus(conn) != PQTRANS_IDLE &&
           PQtransactionStatus(conn) != PQTRANS_UNKNOWN;
}

// A server that went away has closed the socket: what is waiting on it tells so without a
// round trip.
bool stillConnected(const QSqlDatabase& db) {
    if (!db.isOpen())
        return false;
    PGconn* conn = pgHandle(db);
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        return false;
    for (int reads = 0; reads < 4; ++reads) {
        pollfd fd{PQsocket(conn), POLLIN, 0};
        if (fd.fd < 0)
            return false;
        if (poll(&fd, 1, 0) <= 0)
            break;
        if (!PQconsumeInput(conn))
            return false;
    }
    return PQstatus(conn) == CONNECTION_OK;
}

int mainSession(const QSqlDatabase& main) {
    PGconn* conn = pgHandle(main);
    return conn ? PQbackendPID(conn) : 0;
}

// Closed but kept: grids may still hold rows read on it.
void dropReadConnection() {
    if (QSqlDatabase::contains(kReadConnection))
        QSqlDatabase::database(kReadConnection, false).close();
}

void fail(ReadServer& s, const QSqlDatabase& main, const DbError& e) {
    dropReadConnection();
    s.failed = true;
    s.failedUnderMainSession = mainSession(main);
    logError(e, QStringLiteral("The read server cannot be used; reads go to the main server"));
}

QSqlDatabase openRead(ReadServer& s) {
    QSqlDatabase read = openConnection(kReadConnection, *s.target);
    // Its failures are met at the next read, never by reconnecting the program's connections.
    forgetSessionConnection(kReadConnection);
    // The server's goodbye when it stops is no one's business: the next read finds it gone.
    PQsetNoticeProcessor(
        pgHandle(read), [](void*, const char*) {}, nullptr);
    s.standby = lookupValue(QStringLiteral("select pg_is_in_recovery()"), {}, read).toBool();
    return read;
}

} // namespace

QString readServiceOf(const QString& alias) {
    return alias + QStringLiteral("_READ");
}

void setReadTarget(const std::optional<ConnectionTarget>& target) {
    dropReadConnection();
    ReadServer& s = readServer();
    s.target = target;
    s.failed = false;
    s.waitFor.clear();
    writesPending() = true;
}

void closeReadConnection() {
    if (!QSqlDatabase::contains(kReadConnection))
        return;
    QSqlDatabase::database(kReadConnection, false).close();
    QSqlDatabase::removeDatabase(kReadConnection);
}

void noteWrite() {
    writesPending().store(true, std::memory_order_relaxed);
}

QString mainWalPosition(const QSqlDatabase& main) {
    // The insert position: with asynchronous commit a commit may not be written out yet.
    const QVariantList row = lookupRow(QStringLiteral("select pg_current_wal_insert_lsn()::text, "
                                                      "current_setting('wal_block_size')::int"),
                                       {}, main);
    const QString text = row.value(0).toString();
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    bool highOk = false, lowOk = false;
    const quint64 position = (text.left(slash).toULongLong(&highOk, 16) << 32) |
                             text.mid(slash + 1).toULongLong(&lowOk, 16);
    const quint64 page = row.value(1).toULongLong();
    if (slash < 0 || !highOk || !lowOk || page == 0)
        throw DbError(QStringLiteral("The main server's WAL position is not readable: ") + text);
    // At the start of a page it points past the page's header (24 bytes, 40 at the start of a
    // segment), which a standby that has replayed everything reports as the page's start.
    const quint64 inPage = position % page;
    const quint64 last = inPage == 24 || inPage == 40 ? position - inPage : position;
    return QStringLiteral("%1/%2").arg(QString::number(last >> 32, 16).toUpper(),
                                       QString::number(last & 0xffffffffu, 16).toUpper());
}

bool replayedUpTo(const QSqlDatabase& read, const QString& position) {
    return lookupValue(QStringLiteral("select not pg_is_in_recovery() or "
                                      "pg_last_wal_replay_lsn() >= cast(:p as pg_lsn)"),
                       {{QStringLiteral(":p"), position}}, read)
        .toBool();
}

std::optional<QSqlDatabase> openReplayedRead(const QString& connectionName,
                                             const ConnectionTarget& target,
                                             const QSqlDatabase& main) {
    const QString position = mainWalPosition(main);
    try {
        QSqlDatabase read = openConnection(connectionName, target);
        if (replayedUpTo(read, position))
            return read;
        read.close();
    } catch (const DbError& e) {
        logError(e, QStringLiteral("The read server cannot be used; the report reads the main "
                                   "server"));
    }
    return std::nullopt;
}

QSqlDatabase readDb() {
    const QSqlDatabase main = mainDb();
    ReadServer& s = readServer();
    if (!s.target || !main.isOpen() || inTransactionOn(main))
        return main;
    if (s.failed) {
        if (mainSession(main) == s.failedUnderMainSession)
            return main;
        s.failed = false;
    }
    QSqlDatabase read = QSqlDatabase::contains(kReadConnection)
                            ? QSqlDatabase::database(kReadConnection, false)
                            : QSqlDatabase();
    try {
        if (!stillConnected(read))
            read = openRead(s);
    } catch (const DbError& e) {
        fail(s, main, e);
        return main;
    }
    if (!s.standby)
        return read;
    if (writesPending().exchange(false)) {
        try {
            s.waitFor = mainWalPosition(main);
        } catch (const DbError&) {
            // The main connection failed: the read goes there and meets it as any other.
            writesPending() = true;
            return main;
        }
    }
    if (s.waitFor.isEmpty())
        return read;
    try {
        if (!replayedUpTo(read, s.waitFor))
            return main; // not yet: this read on the main server, the next one asks again
    } catch (const DbError& e) {
        fail(s, main, e);
        return main;
    }
    s.waitFor.clear();
    return read;
}

} // namespace orv
