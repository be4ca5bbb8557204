#pragma once

#include "Db.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace orv::test {

// The private test server started by the test run.
ConnectionTarget testServer(const QString& dbname = QStringLiteral("postgres"));

// A fresh copy of the template database, opened as the main connection dKoriva (or the
// connection named), dropped again at the end of the test.
class TestDb {
public:
    explicit TestDb(const QString& connection = QStringLiteral("dKoriva"));
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    QSqlDatabase db() const;
    const QString& name() const { return m_name; }
    ConnectionTarget target() const { return testServer(m_name); }
    // Another connection to the same database, closed by the destructor.
    QSqlDatabase open(const QString& connection);
    // Stops this database's clock (getdate(), which the program reads the server's date and
    // time through) at the given moment; current_date and the like keep the server's.
    void setClock(const QDateTime& moment) const;

private:
    QString m_name;
    QStringList m_connections;
};

// Runs a statement on the maintenance database of the test server.
void adminExec(const QString& sql);

} // namespace orv::test
