#include "Db.h"

#include "Errors.h"
#include "ReadServer.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTimeZone>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace orv {

QSqlDatabase mainDb() {
    return QSqlDatabase::database(QStringLiteral("dKoriva"), false);
}

SqlQuery::SqlQuery(const QSqlDatabase& db) : m_query(db) {
    m_query.setForwardOnly(true);
}

namespace {

bool connectionOpen(const QSqlQuery& query) {
    const QSqlDriver* driver = query.driver();
    return driver && driver->isOpen();
}

DbError notConnected(const QString& statement) {
    return DbError::fromServer(QStringLiteral("Not connected"), {}, statement, true);
}

// A statement that may change data: reads on the read server then wait until it has
// replayed it. Anything but a plain read counts (a with-query when it names a change), and
// every commit of a Transaction; a select that calls a writing function outside a
// Transaction is not seen.
bool mayWrite(const QString& text) {
    qsizetype begin = 0;
    while (begin < text.size() && (text[begin].isSpace() || text[begin] == QLatin1Char('(')))
        ++begin;
    qsizetype end = begin;
    while (end < text.size() && text[end].isLetter())
        ++end;
    const QStringView word = QStringView(text).mid(begin, end - begin);
    for (const char* read :
         {"select", "values", "show", "table", "fetch", "explain", "set", "reset"})
        if (word.compare(QLatin1String(read), Qt::CaseInsensitive) == 0)
            return false;
    if (word.compare(QLatin1String("with"), Qt::CaseInsensitive) != 0)
        return true;
    static const QRegularExpression changing(QStringLiteral("\\b(?:insert|update|delete|merge)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return changing.match(text).hasMatch();
}

} // namespace

void throwQueryError(const QSqlQuery& query, const QString& statement) {
    const QSqlError e = query.lastError();
    if (connectionOpen(query))
        throw DbError::fromServer(e, statement);
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    if (text.isEmpty())
        throw notConnected(statement);
    throw DbError::fromServer(text, e.nativeErrorCode(), statement, true);
}

void SqlQuery::needConnection() const {
    if (!connectionOpen(m_query))
        throw notConnected(m_text);
}

SqlQuery& SqlQuery::prepare(const QString& text) {
    m_text = text;
    m_columns.clear();
    needConnection();
    if (!m_query.prepare(text))
        fail();
    return *this;
}

SqlQuery& SqlQuery::bind(const QString& placeholder, const QVariant& value) {
    m_query.bindValue(placeholder, value);
    return *this;
}

SqlQuery& SqlQuery::exec() {
    m_columns.clear();
    needConnection();
    if (!m_query.exec())
        fail();
    if (mayWrite(m_text))
        noteWrite();
    return *this;
}

SqlQuery& SqlQuery::exec(const QString& text) {
    m_text = text;
    m_columns.clear();
    needConnection();
    if (!m_query.exec(text))
        fail();
    if (mayWrite(text))
        noteWrite();
    return *this;
}

QVariant SqlQuery::value(const QString& column) const {
    auto it = m_columns.constFind(column);
    if (it == m_columns.constEnd())
        it = m_columns.insert(column, m_query.record().indexOf(column));
    const int i = *it;
    if (i < 0)
        throw DbError(QStringLiteral("The result has no column %1").arg(column), m_text);
    return m_query.value(i);
}

void SqlQuery::fail() const {
    throwQueryError(m_query, m_text);
}

QVariant scalar(const QString& text, const QVariantMap& binds, const QSqlDatabase& db) {
    SqlQuery q(db);
    // Without values there is nothing to bind: one round trip instead of three.
    if (binds.isEmpty())
        return q.exec(text).next() ? q.value(0) : QVariant();
    q.prepare(text);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

namespace {

// The statements kept prepared on one connection's session.
struct PreparedSession {
    PGconn* conn = nullptr;
    int backendPid = 0;
    QHash<QString, std::shared_ptr<SqlQuery>> queries;
};

// Per driver (one per connection name). Statements of a session that has ended are kept
// until their driver goes: freed earlier, they would send DEALLOCATE to a session that never
// knew them (and fail a transaction open there). Gone with the driver, they free nothing.
struct PreparedCache {
    QHash<const QSqlDriver*, PreparedSession> sessions;
    QHash<const QSqlDriver*, std::vector<std::shared_ptr<SqlQuery>>> ended;
};

// Never destroyed: at exit a connection may be closed but not removed, and freeing its
// statements then would only print warnings.
PreparedCache& preparedCache() {
    static auto* cache = new PreparedCache;
    return *cache;
}

// Each connection lives in one thread, but the cache and the list of names are shared by
// every thread that opens one.
QMutex& sharedStateMutex() {
    static QMutex mutex;
    return mutex;
}

void endSessionLocked(const QSqlDriver* driver) {
    PreparedCache& c = preparedCache();
    const auto it = c.sessions.find(driver);
    if (it == c.sessions.end())
        return;
    auto& ended = c.ended[driver];
    for (const auto& q : std::as_const(it->queries))
        ended.push_back(q);
    it->queries.clear();
    it->conn = nullptr;
    it->backendPid = 0;
}

void endSession(const QSqlDriver* driver) {
    QMutexLocker lock(&sharedStateMutex());
    endSessionLocked(driver);
}

SqlQuery& preparedQuery(const QString& text, const QSqlDatabase& db) {
    const QSqlDriver* driver = db.driver();
    PGconn* conn = db.isOpen() ? pgHandle(db) : nullptr;
    if (!driver || !conn)
        throw DbError::fromServer(QStringLiteral("Not connected"), {}, text, true);
    PreparedCache& c = preparedCache();
    {
        QMutexLocker lock(&sharedStateMutex());
        auto it = c.sessions.find(driver);
        if (it == c.sessions.end()) {
            it = c.sessions.insert(driver, {});
            QObject::connect(driver, &QObject::destroyed, [driver] {
                QMutexLocker gone(&sharedStateMutex());
                preparedCache().sessions.remove(driver);
                preparedCache().ended.remove(driver);
            });
        }
        // Reopened without prepareSession: a new session under the same driver.
        if (it->conn != conn || it->backendPid != PQbackendPID(conn)) {
            endSessionLocked(driver);
            it->conn = conn;
            it->backendPid = PQbackendPID(conn);
        }
        if (auto q = it->queries.value(text))
            return *q;
    }
    // Prepared outside the lock: only this connection's thread can add this driver's entry.
    auto q = std::make_shared<SqlQuery>(db);
    // The whole result is taken at once: a kept query still holding rows would leave the
    // connection busy, which inTransaction takes for an open transaction, until its next
    // use.
    q->raw().setForwardOnly(false);
    q->prepare(text);
    QMutexLocker lock(&sharedStateMutex());
    c.sessions[driver].queries.insert(text, q);
    return *q;
}

// The columns of the result, read from libpq: Qt's record() of a query that may scroll asks
// the server for the name of every table a column comes from.
int columnCount(const QSqlQuery& q) {
    const QVariant v = q.result()->handle();
    if (v.isValid() &&
        (qstrcmp(v.typeName(), "PGresult*") == 0 || qstrcmp(v.typeName(), "pg_result*") == 0))
        return PQnfields(*static_cast<PGresult* const*>(v.data()));
    return q.record().count();
}

} // namespace

QVariantList lookupRow(const QString& text, const QVariantMap& binds, const QSqlDatabase& db) {
    SqlQuery& q = preparedQuery(text, db);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    QVariantList row;
    if (q.next()) {
        const int n = columnCount(q.raw());
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
    }
    q.raw().finish();
    return row;
}

QVariant lookupValue(const QString& text, const QVariantMap& binds, const QSqlDatabase& db) {
    const QVariantList row = lookupRow(text, binds, db);
    return row.isEmpty() ? QVariant() : row.first();
}

Transaction::Transaction(const QSqlDatabase& db) : m_db(db) {
    if (!m_db.isOpen())
        throw notConnected(QStringLiteral("begin"));
    if (!m_db.transaction()) {
        throw DbError::fromServer(m_db.lastError(), QStringLiteral("begin"));
    }
    m_open = true;
}

Transaction::Transaction(Transaction&& other) noexcept : m_db(other.m_db), m_open(other.m_open) {
    other.m_open = false;
}

Transaction::~Transaction() {
    if (m_open)
        m_db.rollback();
}

void Transaction::commit() {
    if (!m_open)
        return;
    m_open = false;
    noteWrite();
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        m_db.rollback();
        throw DbError::fromServer(e, QStringLiteral("commit"));
    }
}

void lockKeys(const QString& table, const QSqlDatabase& db) {
    lookupRow(QStringLiteral("select pg_advisory_xact_lock(hashtext(lower(:t)))"),
              {{QStringLiteral(":t"), table}}, db);
}

PGconn* pgHandle(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    // Qt names the type after the struct behind libpq's typedef.
    if (v.isValid() &&
        (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0))
        return *static_cast<PGconn* const*>(v.data());
    return nullptr;
}

void execScript(const QSqlDatabase& db, const QString& script, const QString& name) {
    PGconn* conn = pgHandle(db);
    if (!conn)
        throw DbError::fromServer(QStringLiteral("Not connected"), {}, name, true);
    // Notices such as "already exists, skipping" are expected and not the user's business.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    noteWrite();
    PGresult* res = PQexec(conn, script.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(res);
    QString message = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    // A step's own refusal says all in its words; the server's context lines add nothing.
    if (const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        state && qstrcmp(state, "P0001") == 0)
        message = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
    PQclear(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY)
        throw DbError(message, name);
}

QString quoteIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

namespace {
QStringList& connectionNames() {
    static QStringList names;
    return names;
}

// Who writes through this program's connections, for the database's audit trail.
struct AuditIdentity {
    int userId = 0;
    QString station;
};
AuditIdentity& auditIdentity() {
    static AuditIdentity identity;
    return identity;
}

void applyAuditIdentity(const QSqlDatabase& db, const AuditIdentity& who) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("select set_config('orvante.userid', :u, false), "
                             "set_config('orvante.station', :s, false)"))
        .bind(QStringLiteral(":u"), who.userId > 0 ? QString::number(who.userId) : QString())
        .bind(QStringLiteral(":s"), who.station)
        .exec();
}
} // namespace

void setAuditIdentity(int userId, const QString& station) {
    AuditIdentity who{userId, station};
    QStringList names;
    {
        QMutexLocker lock(&sharedStateMutex());
        auditIdentity() = who;
        names = connectionNames();
    }
    for (const QString& name : names) {
        if (!QSqlDatabase::contains(name))
            continue;
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            applyAuditIdentity(db, who);
    }
}

QStringList sessionConnections() {
    QMutexLocker lock(&sharedStateMutex());
    return connectionNames();
}

void forgetSessionConnection(const QString& connectionName) {
    QMutexLocker lock(&sharedStateMutex());
    connectionNames().removeAll(connectionName);
}

void prepareSession(QSqlDatabase& db) {
    {
        QMutexLocker lock(&sharedStateMutex());
        if (!connectionNames().contains(db.connectionName()))
            connectionNames().append(db.connectionName());
    }
    endSession(db.driver());
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    AuditIdentity who;
    {
        QMutexLocker lock(&sharedStateMutex());
        who = auditIdentity();
    }
    SqlQuery q(db);
    q.prepare(QStringLiteral("select set_config('TimeZone', :z, false), "
                             "set_config('orvante.userid', :u, false), "
                             "set_config('orvante.station', :s, false)"))
        .bind(QStringLiteral(":z"), zone.isEmpty() ? QStringLiteral("UTC") : zone)
        .bind(QStringLiteral(":u"), who.userId > 0 ? QString::number(who.userId) : QString())
        .bind(QStringLiteral(":s"), who.station)
        .exec();
}

QSqlDatabase openConnection(const QString& connectionName, const ConnectionTarget& t) {
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.close();
    // Host, database, user and password go through the driver's setters, which quote
    // them; only the service name and the timeout travel as raw options.
    if (t.service.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]"))))
        throw DbError(QStringLiteral("Invalid service name %1").arg(t.service),
                      QStringLiteral("connect"));
    QStringList opts;
    if (!t.service.isEmpty())
        opts << QStringLiteral("service=") + t.service;
    opts << QStringLiteral("connect_timeout=10");
    db.setHostName(t.host);
    db.setPort(t.port > 0 ? t.port : -1);
    db.setDatabaseName(t.dbname);
    db.setUserName(t.user);
    db.setPassword(t.password);
    db.setConnectOptions(opts.join(QLatin1Char(' ')));
    if (!db.open()) {
        throw DbError::fromServer(db.lastError(), QStringLiteral("connect"));
    }
    prepareSession(db);
    return db;
}

} // namespace orv
