#pragma once

#include <QSqlDatabase>
#include <QtGlobal>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

typedef struct pg_conn PGconn;

namespace orv {

// Field values that are not plain numbers or texts.
struct Money {
    qint64 hundredths; // written with two decimals
};
struct Day {
    qint64 julianDay; // written yyyy-mm-dd
};
struct Moment {
    qint64 julianDay;
    int seconds; // after midnight
};
struct Real {
    double value;
    int decimals;
};
struct Null {};

// Streams rows into one table with COPY ... FROM STDIN (text format) on the libpq handle of
// a Qt connection; the buffer goes to the server in large pieces. Only one writer may be open
// on a connection at a time. A writer destroyed before finish() aborts its COPY, which fails
// the surrounding transaction.
class CopyWriter {
public:
    CopyWriter(const QSqlDatabase& db, std::string_view table, std::string_view columns);
    ~CopyWriter();
    CopyWriter(const CopyWriter&) = delete;
    CopyWriter& operator=(const CopyWriter&) = delete;

    // Appends fields to the current row; bools are written 0/1, an empty optional as null.
    template <class... T> CopyWriter& add(const T&... fields) {
        (field(fields), ...);
        return *this;
    }
    template <class... T> void row(const T&... fields) {
        (field(fields), ...);
        endRow();
    }
    void endRow();

    // Sends the rest and ends the COPY; returns the number of rows. Throws DbError.
    qint64 finish();

private:
    template <std::integral I> void field(I v) { integer(qint64(v)); }
    void field(std::string_view v);
    void field(const std::string& v) { field(std::string_view(v)); }
    void field(const char* v) { field(std::string_view(v)); }
    void field(Money v);
    void field(Day v);
    void field(Moment v);
    void field(Real v);
    void field(Null);
    template <class T> void field(const std::optional<T>& v) {
        if (v)
            field(*v);
        else
            field(Null{});
    }
    void integer(qint64 v);
    void separate();
    void flush();

    PGconn* m_conn = nullptr;
    std::string m_table;
    std::string m_buf;
    bool m_rowStarted = false;
    bool m_open = false;
    qint64 m_rows = 0;
};

} // namespace orv
