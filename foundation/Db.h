#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

typedef struct pg_conn PGconn;

namespace orv {

// The main connection every screen and routine works on.
QSqlDatabase mainDb();

// A thin wrapper over QSqlQuery: values are bound, never pasted into the text, and a
// failure throws DbError naming the statement and the server's message.
class SqlQuery {
public:
    explicit SqlQuery(const QSqlDatabase& db = mainDb());

    SqlQuery& prepare(const QString& text);
    SqlQuery& bind(const QString& placeholder, const QVariant& value);
    SqlQuery& exec();
    // Runs a text without parameters.
    SqlQuery& exec(const QString& text);

    bool next() { return m_query.next(); }
    bool first() { return m_query.first(); }
    // By column name, in any letter case; the first column of that name wins.
    QVariant value(const QString& column) const;
    QVariant value(int index) const { return m_query.value(index); }
    int numRowsAffected() const { return m_query.numRowsAffected(); }
    QSqlQuery& raw() { return m_query; }

private:
    [[noreturn]] void fail() const;
    // Qt only warns about a statement on a closed connection: it fails here first.
    void needConnection() const;

    QSqlQuery m_query;
    QString m_text;
    // Column places by name, found once per statement run: Qt makes a new record on every
    // record() call.
    mutable QHash<QString, int> m_columns;
};

// Throws the DbError of a statement that failed on query. On a connection that is not open
// (it went away and was not opened again) that is a lost connection, whatever Qt reported.
[[noreturn]] void throwQueryError(const QSqlQuery& query, const QString& statement);

// Runs one statement and returns the first column of the first row (null when none).
QVariant scalar(const QString& text, const QVariantMap& binds = {},
                const QSqlDatabase& db = mainDb());

// Look-ups run many times a session (calendar, configuration, firms, key locks): the statement
// stays prepared on the connection until it closes, so each call is one round trip instead of
// Qt's three (prepare, execute, free). Values are bound as in SqlQuery. lookupRow gives the
// first row's values (empty when there is none), lookupValue its first column (null when
// none). Throws DbError.
QVariantList lookupRow(const QString& text, const QVariantMap& binds,
                       const QSqlDatabase& db = mainDb());
QVariant lookupValue(const QString& text, const QVariantMap& binds,
                     const QSqlDatabase& db = mainDb());

// Rolls back unless commit() is reached. Move-only.
class Transaction {
public:
    explicit Transaction(const QSqlDatabase& db = mainDb());
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// Serialises, until the end of the current transaction, every writer that takes new keys
// of the same table.
void lockKeys(const QString& table, const QSqlDatabase& db = mainDb());

// The libpq handle under a Qt connection, for work Qt SQL cannot do (scripts, COPY).
PGconn* pgHandle(const QSqlDatabase& db);
// Runs a script of several statements through libpq; throws DbError.
void execScript(const QSqlDatabase& db, const QString& script, const QString& name = {});

// Opens a Qt connection on a libpq connection target: a service name or host/port, a
// database, and optionally user and password. Sets the session time zone to the
// workstation's and keeps numerics exact. Throws DbError.
struct ConnectionTarget {
    QString service;
    QString host;
    int port = -1;
    QString dbname;
    QString user;
    QString password;
};
QSqlDatabase openConnection(const QString& connectionName, const ConnectionTarget& target);
// Sets up a connection just opened (also reopened); every open goes through it.
void prepareSession(QSqlDatabase& db);
// The user and workstation the database's audit trail records for every write: set on
// each open connection now and on every connection opened or reopened later. User 0 is
// nobody (before a login). Throws DbError.
void setAuditIdentity(int userId, const QString& station);
// The names of the connections set up so far, for opening them again after a failure.
QStringList sessionConnections();

// Double-quoted SQL identifier.
QString quoteIdentifier(const QString& name);

} // namespace orv
