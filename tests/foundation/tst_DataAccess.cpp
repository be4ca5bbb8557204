/*
 * Checks the general data helpers against the test database: next numbers and codes, code
 * increments, single-value lookups, latest dates, writes and deletes, reuse of a caller's query,
 * table drops, and literal LIKE searches. Each test opens its own TestDb, and insertInvoice adds
 * minimal invoice rows through a prepared SqlQuery. Most helpers take a dialect, a table, a column
 * and an optional where text. That where text is raw SQL, so the tests build values with quoted().
 */
#include "Calendar.h"
#include "DataAccess.h"
#include "Errors.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TextRoutines.h"

#include <QTest>

using namespace orv;
using orv::test::TestDb;

namespace {

const Dialect kPostgres;

// Only inv_no, firm 1 and ddate are set. The date defaults to 11 April 2024 and is bound as a
// value, not pasted into the text.
void insertInvoice(const QString& invNo, const QDate& date = QDate(2024, 4, 11)) {
    SqlQuery q;
    q.prepare(QStringLiteral("insert into invoice (inv_no, firm, ddate) values (:n, 1, :d)"))
        .bind(QStringLiteral(":n"), invNo)
        .bind(QStringLiteral(":d"), date)
        .exec();
}

} // namespace

class DataAccess : public QObject {
    Q_OBJECT
private slots:
    void nextNumbers() {
        TestDb db;
        // nextnumber gives the column's maximum plus one, or 1 on an empty table or filter. With
        // 41 and 7 present it gives 42; restricted to userid=3 it gives 8.
        QCOMPARE(nextnumber(kPostgres, "usermenu", "nouseid"), 1);
        execsql("insert into usermenu (nouseid, userid, menuid) values (41, 2, 1), (7, 3, 1)");
        QCOMPARE(nextnumber(kPostgres, "usermenu", "nouseid"), 42);
        QCOMPARE(nextnumber(kPostgres, "usermenu", "nouseid", "userid=3"), 8);
        QCOMPARE(nextnumber(kPostgres, "usermenu", "nouseid", "userid=9"), 1);
    }

    void nextCodes() {
        TestDb db;
        const QString where = QStringLiteral("inv_no like 'AASL%'");
        // The three parts join into the prefix AASL, followed by a seven-digit count, here 0000001
        // when nothing matches. The where text excludes ABSL0000500, so after AASL0000009 comes
        // AASL0000010.
        QCOMPARE(nextcode(kPostgres, "A", "AS", "L", "invoice", "inv_no", where),
                 QStringLiteral("AASL0000001"));
        insertInvoice("AASL0000009");
        insertInvoice("ABSL0000500");
        QCOMPARE(nextcode(kPostgres, "A", "AS", "L", "invoice", "inv_no", where),
                 QStringLiteral("AASL0000010"));
    }

    // The numeric tail is incremented and kept at no fewer than seven digits. After 9999999 it
    // grows to eight digits rather than wrapping to zero.
    void increments_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("next");
        QTest::newRow("carries a digit") << "AASL0000009"
                                         << "AASL0000010";
        QTest::newRow("first") << "AASL0000000"
                               << "AASL0000001";
        QTest::newRow("grows to 8 digits") << "AASL9999999"
                                           << "AASL10000000";
        QTest::newRow("8 digits keep counting") << "AASL10000000"
                                                << "AASL10000001";
    }
    void increments() {
        QFETCH(QString, code);
        QFETCH(QString, next);
        QCOMPARE(incrementcode(code), next);
    }
    // A tail containing a non-digit, or no digits at all, throws ConversionError instead of
    // returning a code.
    void incrementRefusesNonNumbers() {
        QVERIFY_THROWS_EXCEPTION(ConversionError, incrementcode("AASL00000x1"));
        QVERIFY_THROWS_EXCEPTION(ConversionError, incrementcode("AASL"));
    }

    void lookups() {
        TestDb db;
        execsql("insert into usermenu (nouseid, userid, menuid, firm) values (1, 5, 9, null)");
        QCOMPARE(lookupvalue(kPostgres, "usermenu", "menuid", "userid=5"), QVariant(9));
        // A null value and a missing row both read as 0.
        QCOMPARE(lookupvalue(kPostgres, "usermenu", "firm", "userid=5"), QVariant(0));
        QCOMPARE(lookupvalue(kPostgres, "usermenu", "menuid", "userid=6"), QVariant(0));
        // The where text may begin with a blank. In the reference data, prefix A holds FY7071.
        QCOMPARE(
            lookupvalue(kPostgres, "fiscalyr", "fiscalyear", " prefix=" + quoted("A")).toString(),
            QStringLiteral("FY7071"));

        QVERIFY(recordexists(kPostgres, "usermenu", "userid", "menuid=9"));
        QVERIFY(!recordexists(kPostgres, "usermenu", "userid", "menuid=10"));
        // Without a where text, recordexists checks whether the table has any row at all.
        QVERIFY(recordexists(kPostgres, "usermenu", "userid"));
        QCOMPARE(countrows(kPostgres, "usermenu"), 1);
        QCOMPARE(countrows(kPostgres, "usermenu", "userid=6"), 0);
    }

    void latestDates() {
        TestDb db;
        // maxdate gives the zero date on an empty table and when no row matches the where text.
        QVERIFY(isZeroDate(maxdate("invoice")));
        insertInvoice("AASL0000001", QDate(2024, 4, 11));
        insertInvoice("AASL0000002", QDate(2023, 1, 2));
        QCOMPARE(maxdate("invoice"), QDate(2024, 4, 11));
        QCOMPARE(maxdate("invoice", "inv_no='AASL0000002'"), QDate(2023, 1, 2));
        QVERIFY(isZeroDate(maxdate("invoice", "inv_no='none'")));
    }

    void writes() {
        TestDb db;
        insertInvoice("AASL0000001");
        insertInvoice("AASL0000002");
        // The value is raw SQL: the number 1 goes in bare, and the name goes through quoted(),
        // which doubles its apostrophe. With no where text every row is updated, hence two
        // matches.
        updatecolumn("invoice", "distribute", "1", "inv_no=" + quoted("AASL0000002"));
        QCOMPARE(countrows(kPostgres, "invoice", "distribute=1"), 1);
        updatecolumn("invoice", "remarks", quoted("O'Neil"));
        QCOMPARE(countrows(kPostgres, "invoice", "remarks=" + quoted("O'Neil")), 2);
        // Invoices are deleted only in the owner's maintenance session.
        execsql("set orvante.maintenance = on");
        deleterows("invoice", "inv_no='AASL0000001'");
        QCOMPARE(countrows(kPostgres, "invoice"), 1);
        // deleterows without a where text empties the table.
        deleterows("invoice");
        QCOMPARE(countrows(kPostgres, "invoice"), 0);
        // A failing statement throws DbError rather than returning a status.
        QVERIFY_THROWS_EXCEPTION(DbError, execsql("update nosuchtable set a=1"));
    }

    void queriesOpenOnTheCallersQuery() {
        TestDb db;
        SqlQuery q;
        // openquery reruns the caller's SqlQuery, so the second call replaces the first result set
        // on the same object. The calendar table holds 32 days for 2080/02.
        openquery(q, "select prefix from fiscalyr order by startdate");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("A"));
        openquery(q, "select count(*) from calendar where bs_date like '2080/02/%'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 32);
    }

    void droppingIgnoresErrors() {
        TestDb db;
        // Dropping a missing table, a text with spaces, or a statement in another dialect must not
        // throw; their errors are swallowed.
        droptable(kPostgres, "tclient7");
        execsql("create table tclient7 (sn integer)");
        droptable(kPostgres, "tclient7");
        QVERIFY(!recordexists(kPostgres, "pg_tables", "tablename", "tablename='tclient7'"));
        // Not even a text that is no table name at all breaks anything.
        droptable(kPostgres, "no such table");
        droptable(Dialect::fromName("SQL"), "tclient7");
    }

    // Inside a Transaction, the swallowed errors must not poison it. Postgres refuses further
    // statements after an error in a transaction, so the insert, commit and single row show it
    // stayed usable.
    void droppingInsideATransactionKeepsItAlive() {
        TestDb db;
        Transaction t;
        QVERIFY(inTransaction());
        droptable(kPostgres, "no such table");
        droptable(Dialect::fromName("SQL"), "tclient7");
        insertInvoice("AASL0000001");
        t.commit();
        QVERIFY(!inTransaction());
        QCOMPARE(countrows(kPostgres, "invoice"), 1);
    }

    // Search texts are taken literally: quotes, % and _ find themselves, in any letter case.
    void likeSearchesAreLiteral_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << "o'neil" << QStringList{"O'Neil Pharmacy"};
        QTest::newRow("percent") << "50%" << QStringList{"50% off"};
        QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
        QTest::newRow("backslash") << "c\\d" << QStringList{"c\\d"};
        QTest::newRow("plain") << "pharm" << QStringList{"O'Neil Pharmacy"};
    }
    void likeSearchesAreLiteral() {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        TestDb db;
        // The near misses are 500 off for 50% and axb for a_b. An unescaped wildcard would return
        // two rows instead of one.
        execsql("create table tlike (s varchar)");
        execsql("insert into tlike values ('O''Neil Pharmacy'), ('50% off'), ('500 off'), "
                "('a_b'), ('axb'), ('c\\d')");
        SqlQuery q;
        // On Postgres, likeOperator gives ilike, so letter case is ignored, and likepattern wraps
        // the escaped search in % signs.
        q.exec("select s from tlike where s " + kPostgres.likeOperator() + " " +
               likepattern(kPostgres, search) + " order by s");
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        QCOMPARE(rows, found);
    }
};

ORV_TEST(DataAccess)
#include "tst_DataAccess.moc"
