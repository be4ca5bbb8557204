/*
 * Turns a PostgreSQL statement log into statements that can be replayed, then replays them with
 * libpq. records splits a byte slice of the log at its timestamped prefix and joins tab-started
 * continuation lines to the record above. statements folds Qt's PREPARE and EXECUTE into single
 * bound statements, numbers the connections the path opened, and marks any statement followed by
 * an ERROR from the same process. Replayer::run sends the statements on one base connection plus a
 * new one per opening statement, times them, and rolls back any transaction left open.
 */
#include "StatementLog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <libpq-fe.h>
#include <stdexcept>

namespace orv::bench {

namespace {

// offset is the record's byte position in the whole file (base plus its position in the slice).
// pid and level come from the prefix.
struct Record {
    qint64 offset;
    qint64 pid;
    QByteArray level;
    QByteArray message;
};

// A record begins with the default prefix; its further lines begin with a tab.
QList<Record> records(const QByteArray& text, qint64 base) {
    // Groups capture the process id, the level word, and the message after the colon and two
    // spaces.
    static const QRegularExpression head(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \S+ \[(\d+)\] ([A-Z]+):  (.*)$)"));
    QList<Record> out;
    qint64 pos = 0;
    while (pos < text.size()) {
        qint64 end = text.indexOf('\n', pos);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(pos, end - pos);
        // A line that neither matches the prefix nor starts with a tab is skipped. A tab line
        // before the first record is also dropped, since it has no record to join.
        const auto m = head.match(QString::fromUtf8(line));
        if (m.hasMatch())
            out.append({base + pos, m.captured(1).toLongLong(), m.captured(2).toUtf8(),
                        m.captured(3).toUtf8()});
        else if (!out.isEmpty() && line.startsWith('\t'))
            out.last().message += '\n' + line.mid(1);
        pos = end + 1;
    }
    return out;
}

bool isWord(const QByteArray& text, const char* word) {
    return text.trimmed().compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

// Splits at commas outside quotes. For example, 'it''s', 12, NULL gives the text it's, the text 12
// and an SQL null. When an argument mixes words and a quoted text, only the quoted text is kept,
// so a typed literal such as TIMESTAMP '...' becomes just its text; a later quoted text in the
// same argument replaces an earlier one.
QList<Param> executeArguments(const QByteArray& list) {
    QList<Param> args;
    qsizetype i = 0;
    const qsizetype n = list.size();
    while (i < n) {
        while (i < n && (list[i] == ' ' || list[i] == ','))
            ++i;
        if (i >= n)
            break;
        // One argument: words and at most one quoted text, up to a comma outside quotes.
        QByteArray bare;
        QByteArray quoted;
        bool hasQuoted = false;
        while (i < n && list[i] != ',') {
            if (list[i] == '\'') {
                QByteArray value;
                ++i;
                while (i < n) {
                    if (list[i] == '\'') {
                        // A doubled quote inside a quoted text stands for one quote and does not
                        // end the text.
                        if (i + 1 < n && list[i + 1] == '\'') {
                            value += '\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += list[i++];
                }
                quoted = value;
                hasQuoted = true;
            } else {
                bare += list[i++];
            }
        }
        if (hasQuoted)
            args.append({quoted, false});
        else if (isWord(bare, "null"))
            args.append({QByteArray(), true});
        else
            args.append({bare.trimmed(), false});
    }
    return args;
}

// Returns bytes, which is the unit statements takes for start, from and to.
qint64 StatementLog::size() const {
    return QFileInfo(m_path).size();
}

QList<RawStatement> StatementLog::statements(qint64 start, qint64 from, qint64 to) const {
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(start))
        throw std::runtime_error("cannot read the server log " + m_path.toStdString());
    // Reads only the bytes from start up to to; offsets in the records stay absolute because start
    // is passed as base.
    const QList<Record> all = records(f.read(to - start), start);

    static const QRegularExpression prepare(QStringLiteral(R"(^PREPARE (\S+) AS (.*)$)"),
                                            QRegularExpression::DotMatchesEverythingOption |
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression execute(QStringLiteral(R"(^EXECUTE (\S+)(?: \((.*)\))?$)"),
                                            QRegularExpression::DotMatchesEverythingOption |
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression deallocate(QStringLiteral(R"(^DEALLOCATE (\S+)$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QByteArray statementTag = "statement: ";

    QHash<qint64, QHash<QString, QByteArray>> prepared;
    QSet<qint64> seenBefore;
    QHash<qint64, int> connectionOf;
    QHash<qint64, qsizetype> lastOf;
    int opened = 0;
    QList<RawStatement> out;
    for (const Record& r : all) {
        // An ERROR marks only the latest kept statement of the same process, and only at or after
        // from, so that statement may fail on replay too.
        if (r.level == "ERROR") {
            if (r.offset >= from && lastOf.contains(r.pid))
                out[lastOf.value(r.pid)].mayFail = true;
            continue;
        }
        if (r.level != "LOG" || !r.message.startsWith(statementTag))
            continue;
        const QByteArray sql = r.message.mid(statementTag.size());
        const QString text = QString::fromUtf8(sql);
        // PREPARE is recorded even before from, so an EXECUTE inside the range can still find its
        // text.
        if (const auto m = prepare.match(text); m.hasMatch()) {
            prepared[r.pid].insert(m.captured(1), m.captured(2).toUtf8());
            if (r.offset < from)
                seenBefore.insert(r.pid);
            continue;
        }
        // Before from, a statement only marks its process as already connected.
        if (r.offset < from) {
            seenBefore.insert(r.pid);
            continue;
        }
        // DEALLOCATE is dropped because an EXECUTE already carries its prepared text.
        if (deallocate.match(text).hasMatch())
            continue;

        RawStatement s;
        // Every process seen before from maps to connection 0. Each new process gets the next
        // number and opens it: the first new pid gets 1, the second gets 2.
        if (!connectionOf.contains(r.pid)) {
            if (seenBefore.contains(r.pid)) {
                connectionOf.insert(r.pid, 0);
            } else {
                connectionOf.insert(r.pid, ++opened);
                s.opens = true;
            }
        }
        s.connection = connectionOf.value(r.pid);
        if (const auto m = execute.match(text); m.hasMatch()) {
            const auto it = prepared.value(r.pid).constFind(m.captured(1));
            // An EXECUTE with no matching PREPARE earlier in the read slice stops the whole read.
            if (it == prepared.value(r.pid).constEnd())
                throw std::runtime_error("no PREPARE in the log for " + text.toStdString());
            s.text = *it;
            s.bound = true;
            s.params = executeArguments(m.captured(2).toUtf8());
        } else {
            s.text = sql;
        }
        lastOf.insert(r.pid, out.size());
        out.append(s);
    }
    return out;
}

// Connects at once and throws with the server's message when the connection is refused.
Replayer::Replayer(QByteArray conninfo) : m_conninfo(std::move(conninfo)) {
    m_conn = PQconnectdb(m_conninfo.constData());
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw std::runtime_error(std::string("raw connection: ") + PQerrorMessage(m_conn));
}

Replayer::~Replayer() {
    PQfinish(m_conn);
}

namespace {

// An empty query counts as success, alongside commands and queries that return rows.
bool succeeded(PGresult* res) {
    const ExecStatusType st = PQresultStatus(res);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
}

} // namespace

std::chrono::nanoseconds Replayer::run(const QList<RawStatement>& statements,
                                       std::vector<std::chrono::nanoseconds>* each, PGconn* on) {
    using Clock = std::chrono::steady_clock;
    std::chrono::nanoseconds spent{0};
    // Index 0 is the caller's connection or this Replayer's own. Openings are pushed in order, so
    // index k is connection k as numbered by statements.
    std::vector<PGconn*> conns{on ? on : m_conn};
    std::string failure;
    for (const RawStatement& s : statements) {
        if (s.opens) {
            // Connection time is counted in spent, as the path paid it too.
            const auto t0 = Clock::now();
            PGconn* c = PQconnectdb(m_conninfo.constData());
            spent += Clock::now() - t0;
            conns.push_back(c);
            // A failed connection is still pushed so that the cleanup below finishes it.
            if (PQstatus(c) != CONNECTION_OK) {
                failure = std::string("connect: ") + PQerrorMessage(c);
                break;
            }
        }
        PGconn* c = conns.at(std::size_t(s.connection));
        std::vector<const char*> values;
        values.reserve(std::size_t(s.params.size()));
        for (const auto& p : s.params)
            values.push_back(p.isNull ? nullptr : p.value.constData());
        const auto t0 = Clock::now();
        // With no types and no formats, the server infers every parameter's type and all values go
        // as text; a nullptr value sends SQL null.
        PGresult* res = s.bound ? PQexecParams(c, s.text.constData(), int(values.size()), nullptr,
                                               values.data(), nullptr, nullptr, 0)
                                : PQexec(c, s.text.constData());
        const auto took = Clock::now() - t0;
        spent += took;
        if (each)
            each->push_back(took);
        const bool ok = succeeded(res);
        PQclear(res);
        // A statement marked mayFail may fail without stopping the run; any other failure stops it
        // with the statement's first 300 bytes.
        if (!ok && !s.mayFail) {
            failure = std::string(PQerrorMessage(c)) + " in: " + s.text.left(300).toStdString();
            break;
        }
    }
    // A run cut short leaves no transaction open behind it.
    for (std::size_t i = 0; i < conns.size(); ++i) {
        // Any connection left in or after a transaction is rolled back, so the next run starts
        // idle.
        if (PQtransactionStatus(conns[i]) != PQTRANS_IDLE)
            PQclear(PQexec(conns[i], "rollback"));
        // Only connections this run opened are closed; index 0 belongs to the caller or to this
        // Replayer.
        if (i > 0)
            PQfinish(conns[i]);
    }
    // The error is thrown only after the cleanup, so a failed run still leaves every connection
    // idle.
    if (!failure.empty())
        throw std::runtime_error(failure);
    return spent;
}

} // namespace orv::bench
