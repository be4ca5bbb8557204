#include "Db.h"

#include "Errors.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTimeZone>
#include <libpq-fe.h>

namespace orv {

QSqlDatabase mainDb() { return QSqlDatabase::database(QStringLiteral("dKoriva"), false); }

SqlQuery::SqlQuery(const QSqlDatabase& db) : m_query(db) { m_query.setForwardOnly(true); }

SqlQuery& SqlQuery::prepare(const QString& text) {
    m_text = text;
    if (!m_query.prepare(text))
        fail();
    return *this;
}

SqlQuery& SqlQuery::bind(const QString& placeholder, const QVariant& value) {
    m_query.bindValue(placeholder, value);
    return *this;
}

SqlQuery& SqlQuery::exec() {
    if (!m_query.exec())
        fail();
    return *this;
}

SqlQuery& SqlQuery::exec(const QString& text) {
    m_text = text;
    if (!m_query.exec(text))
        fail();
    return *this;
}

QVariant SqlQuery::value(const QString& column) const {
    const int i = m_query.record().indexOf(column);
    if (i < 0)
        throw DbError(QStringLiteral("The result has no column %1").arg(column), m_text);
    return m_query.value(i);
}

void SqlQuery::fail() const {
    const QSqlError e = m_query.lastError();
    QString message = e.databaseText().trimmed();
    if (message.isEmpty())
        message = e.text().trimmed();
    throw DbError(message, m_text);
}

QVariant scalar(const QString& text, const QVariantMap& binds, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(text);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

Transaction::Transaction(const QSqlDatabase& db) : m_db(db) {
    if (!m_db.transaction()) {
        const QSqlError e = m_db.lastError();
        throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), QStringLiteral("begin"));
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
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        m_db.rollback();
        throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), QStringLiteral("commit"));
    }
}

void lockKeys(const QString& table, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("select pg_advisory_xact_lock(hashtext(lower(:t)))"))
        .bind(QStringLiteral(":t"), table)
        .exec();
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
        throw DbError(QStringLiteral("Not connected"), name);
    // Notices such as "already exists, skipping" are expected and not the user's business.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    PGresult* res = PQexec(conn, script.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(res);
    const QString message = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    PQclear(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY)
        throw DbError(message, name);
}

QString quoteIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

void prepareSession(QSqlDatabase& db) {
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    SqlQuery q(db);
    q.prepare(QStringLiteral("select set_config('TimeZone', :z, false)"))
        .bind(QStringLiteral(":z"), zone.isEmpty() ? QStringLiteral("UTC") : zone)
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
        throw DbError(QStringLiteral("Invalid service name %1").arg(t.service), QStringLiteral("connect"));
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
        const QSqlError e = db.lastError();
        throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText().trimmed(),
                      QStringLiteral("connect"));
    }
    prepareSession(db);
    return db;
}

} // namespace orv
