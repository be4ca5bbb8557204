/*
 * Gives each test its own database on the test server, copied from a template through the
 * maintenance database. The host comes from ORVANTE_TEST_PGHOST, and the template from
 * ORVANTE_TEST_TEMPLATE or else orvante_template. TestDb remembers every connection it opens,
 * closes them all when destroyed, and then drops the database.
 */
#include "TestDb.h"

#include <QSqlDatabase>
#include <QUuid>
#include <stdexcept>

namespace orv::test {

ConnectionTarget testServer(const QString& dbname) {
    ConnectionTarget t;
    t.host = qEnvironmentVariable("ORVANTE_TEST_PGHOST");
    if (t.host.isEmpty())
        throw std::runtime_error("ORVANTE_TEST_PGHOST is not set: run the tests with ./test");
    t.dbname = dbname;
    return t;
}

// The inner block ends the QSqlDatabase copy before removeDatabase, which Qt needs to release the
// connection.
void adminExec(const QString& sql) {
    const QString name = QStringLiteral("orvante-test-admin");
    {
        QSqlDatabase db = openConnection(name, testServer());
        execScript(db, sql, QStringLiteral("admin"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TestDb::TestDb(const QString& connection)
    : m_name(QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20)) {
    QString tpl = qEnvironmentVariable("ORVANTE_TEST_TEMPLATE");
    if (tpl.isEmpty())
        tpl = QStringLiteral("orvante_template");
    adminExec(QStringLiteral("create database %1 template %2").arg(m_name, quoteIdentifier(tpl)));
    open(connection);
}

QSqlDatabase TestDb::open(const QString& connection) {
    QSqlDatabase db = openConnection(connection, testServer(m_name));
    m_connections << connection;
    return db;
}

void TestDb::setClock(const QDateTime& moment) const {
    execScript(db(), QStringLiteral("create or replace function getdate() returns timestamp "
                                    "language sql stable parallel safe as $$ select timestamp "
                                    "'%1' $$")
                         .arg(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}

QSqlDatabase TestDb::db() const {
    // Returns the connection the constructor opened, which is the first one listed.
    return QSqlDatabase::database(m_connections.first(), false);
}

TestDb::~TestDb() {
    for (const QString& c : m_connections) {
        if (QSqlDatabase::contains(c)) {
            QSqlDatabase::database(c, false).close();
            QSqlDatabase::removeDatabase(c);
        }
    }
    // Dropping "with (force)" ends any sessions still on the database. Errors are swallowed
    // because a destructor must not throw.
    try {
        adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
    } catch (...) {
    }
}

} // namespace orv::test
