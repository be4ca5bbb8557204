/*
 * Streams rows into a PostgreSQL table through libpq's text COPY protocol. The constructor sends
 * the COPY statement and requires the server to enter copy-in mode. The field overloads append
 * escaped, tab-separated values to one buffer, and endRow ends a line and flushes once the buffer
 * passes the chunk size. finish sends the rest, ends the COPY and collects the server's verdict,
 * while m_open tells the destructor whether a COPY still has to be abandoned.
 */
#include "CopyWriter.h"

#include "Db.h"
#include "Errors.h"

#include <QDate>
#include <charconv>
#include <cstdio>
#include <libpq-fe.h>

namespace orv {

namespace {

// Flush threshold of one mebibyte: endRow sends the buffer once it holds at least this many bytes.
constexpr std::size_t kChunk = 1 << 20;

QString lastError(PGconn* conn) {
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

// Writes value in decimal after enough leading zeros to reach width; longer values are written
// whole. For example, 7 with width 2 gives "07", and 2081 with width 4 stays "2081".
void appendPadded(std::string& out, int value, int width) {
    char digits[12];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    for (int n = int(end - digits); n < width; ++n)
        out.push_back('0');
    out.append(digits, end);
}

} // namespace

CopyWriter::CopyWriter(const QSqlDatabase& db, std::string_view table, std::string_view columns)
    : m_conn(pgHandle(db)), m_table(table) {
    if (!m_conn)
        throw DbError(QStringLiteral("Not connected"), QString::fromStdString(m_table));
    // The column list fixes the order in which every row's fields must be added; nothing here
    // checks the count.
    const std::string sql =
        "copy " + std::string(table) + " (" + std::string(columns) + ") from stdin";
    PGresult* res = PQexec(m_conn, sql.c_str());
    const ExecStatusType st = PQresultStatus(res);
    const QString message = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    PQclear(res);
    // Any status other than copy-in throws with the server's message and the statement text.
    if (st != PGRES_COPY_IN)
        throw DbError(message, QString::fromStdString(sql));
    m_open = true;
    // The spare room past the threshold lets the row that crosses it fit, usually without
    // regrowing the buffer.
    m_buf.reserve(kChunk + 4096);
}

// A writer still open here was never finished. Ending the COPY with an error text makes the server
// reject all rows sent, buffered rows are dropped, and the results are drained so the connection
// can take its next command.
CopyWriter::~CopyWriter() {
    if (!m_open)
        return;
    PQputCopyEnd(m_conn, "abandoned");
    while (PGresult* res = PQgetResult(m_conn))
        PQclear(res);
}

// Puts a tab before each field except the first of a row.
void CopyWriter::separate() {
    if (m_rowStarted)
        m_buf.push_back('\t');
    m_rowStarted = true;
}

// Backslash, tab, newline and carriage return become backslash escapes as the text format needs,
// so a tab inside a value cannot split the column.
void CopyWriter::field(std::string_view v) {
    separate();
    for (char c : v) {
        switch (c) {
        case '\\':
            m_buf.append("\\\\");
            break;
        case '\t':
            m_buf.append("\\t");
            break;
        case '\n':
            m_buf.append("\\n");
            break;
        case '\r':
            m_buf.append("\\r");
            break;
        default:
            m_buf.push_back(c);
        }
    }
}

void CopyWriter::integer(qint64 v) {
    separate();
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    m_buf.append(digits, end);
}

// Writes exactly two decimals: -1234 becomes "-12.34" and 5 becomes "0.05". The sign goes first
// and the digits come from the absolute value, so the remainder is never negative.
void CopyWriter::field(Money v) {
    separate();
    qint64 paisa = v.hundredths;
    if (paisa < 0) {
        m_buf.push_back('-');
        paisa = -paisa;
    }
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, paisa / 100);
    m_buf.append(digits, end);
    m_buf.push_back('.');
    appendPadded(m_buf, int(paisa % 100), 2);
}

// Fixed notation with v.decimals places: Real{12, 0} gives "12" and Real{1.5, 2} gives "1.50".
void CopyWriter::field(Real v) {
    separate();
    char digits[48];
    const int n = std::snprintf(digits, sizeof digits, "%.*f", v.decimals, v.value);
    m_buf.append(digits, std::size_t(n));
}

void CopyWriter::field(Day v) {
    separate();
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(v.julianDay).getDate(&y, &m, &d);
    appendPadded(m_buf, y, 4);
    m_buf.push_back('-');
    appendPadded(m_buf, m, 2);
    m_buf.push_back('-');
    appendPadded(m_buf, d, 2);
}

// Date, a space, then the time of day; 3725 seconds gives "01:02:05".
void CopyWriter::field(Moment v) {
    field(Day{v.julianDay});
    const int seconds = v.seconds;
    m_buf.push_back(' ');
    appendPadded(m_buf, seconds / 3600, 2);
    m_buf.push_back(':');
    appendPadded(m_buf, seconds / 60 % 60, 2);
    m_buf.push_back(':');
    appendPadded(m_buf, seconds % 60, 2);
}

// \N is the text-format mark for SQL null.
void CopyWriter::field(Null) {
    separate();
    m_buf.append("\\N");
}

// The row count is what finish returns.
void CopyWriter::endRow() {
    m_buf.push_back('\n');
    m_rowStarted = false;
    ++m_rows;
    if (m_buf.size() >= kChunk)
        flush();
}

// A result other than 1 throws with the connection's error and the table, leaving the buffer
// unsent.
void CopyWriter::flush() {
    if (m_buf.empty())
        return;
    if (PQputCopyData(m_conn, m_buf.data(), int(m_buf.size())) != 1)
        throw DbError(lastError(m_conn), QString::fromStdString("copy " + m_table));
    m_buf.clear();
}

qint64 CopyWriter::finish() {
    flush();
    // Cleared first so that the destructor sends no second end, even when a step below throws.
    m_open = false;
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        throw DbError(lastError(m_conn), QString::fromStdString("copy " + m_table));
    QString message;
    bool ok = true;
    // libpq needs results read until null; any non-success marks failure and the last such message
    // is kept.
    while (PGresult* res = PQgetResult(m_conn)) {
        if (PQresultStatus(res) != PGRES_COMMAND_OK) {
            ok = false;
            message = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        }
        PQclear(res);
    }
    if (!ok)
        throw DbError(message, QString::fromStdString("copy " + m_table));
    return m_rows;
}

} // namespace orv
