#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <vector>

typedef struct pg_conn PGconn;

namespace orv::bench {

// A bound value; SQL null when isNull.
struct Param {
    QByteArray value;
    bool isNull = false;
};

// What a path sent to the server, as a client without Qt would send it: each prepared
// statement once with its values bound (Qt's PREPARE, EXECUTE and DEALLOCATE are one
// statement here), every other text as it was sent.
struct RawStatement {
    // 0: a connection that was open before the path began; k > 0: the k-th connection the
    // path opened itself.
    int connection = 0;
    // The path opened this connection just before the statement.
    bool opens = false;
    QByteArray text;
    bool bound = false; // sent with PQexecParams
    QList<Param> params;
    // The server refused it when the path ran, and the path went on.
    bool mayFail = false;
};

// The statement records of the server's log file (log_statement=all, the default prefix
// "%m [%p] "), read between two sizes of the file.
class StatementLog {
public:
    explicit StatementLog(const QString& path) : m_path(path) {}

    bool isValid() const { return !m_path.isEmpty(); }
    qint64 size() const;
    // The statements sent between from and to by connections that logged nothing before
    // from or after start: prepared texts may come from [start, from).
    QList<RawStatement> statements(qint64 start, qint64 from, qint64 to) const;

private:
    QString m_path;
};

// Replays statements on a connection of its own (and on one more for each the path opened),
// as they were sent, transactions included.
class Replayer {
public:
    explicit Replayer(QByteArray conninfo);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    PGconn* connection() const { return m_conn; }
    // Runs the statements once and returns the time spent sending them and waiting for
    // their results (connections opened on the way included). Throws std::runtime_error
    // naming a statement the server refused unexpectedly.
    // each, when given, gets the time of every statement. on, when given, stands for the
    // connections that were open before the path began (the program's own, so that both run
    // in one server process).
    std::chrono::nanoseconds run(const QList<RawStatement>& statements,
                                 std::vector<std::chrono::nanoseconds>* each = nullptr,
                                 PGconn* on = nullptr);

private:
    QByteArray m_conninfo;
    PGconn* m_conn = nullptr;
};

// The EXECUTE argument list of Qt's PostgreSQL driver ('text', 12, NULL,
// TIMESTAMP WITH TIME ZONE '...') as values for PQexecParams. Exposed for its own check.
QList<Param> executeArguments(const QByteArray& list);

} // namespace orv::bench
