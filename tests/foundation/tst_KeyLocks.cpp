/*
 * Checks that nextnumber and nextcode hand out distinct keys when two connections take them at
 * once, and that they hold an advisory lock only inside a transaction. Two threads run workstation
 * on their own named connections and append any exception text to one shared Outcome under its
 * mutex. The test joins both threads before it reads the errors and the stored keys.
 */
#include "DataAccess.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QMutex>
#include <QSet>
#include <QTest>
#include <thread>

using namespace orv;
using orv::test::TestDb;

namespace {

// Rounds per workstation; two workstations leave 50 rows, so the highest number is 50 and the
// highest code AASL0000050.
constexpr int kRounds = 25;

struct Outcome {
    QMutex mutex;
    QStringList errors;
};

// One workstation: its own connection, made and used in its own thread only. Each round
// takes a number and a code and saves them in one transaction; the pause between taking and
// saving is where two writers without the lock would take the same key.
void workstation(const QString& name, const ConnectionTarget& target, Outcome& outcome) {
    {
        // Declared outside the try so the loop can use it; the enclosing block drops this handle
        // before removeDatabase, which Qt expects.
        QSqlDatabase db;
        try {
            db = openConnection(name, target);
        } catch (const std::exception& e) {
            QMutexLocker lock(&outcome.mutex);
            outcome.errors << QString::fromUtf8(e.what());
            return;
        }
        const Dialect d;
        for (int i = 0; i < kRounds; ++i) {
            try {
                Transaction t(db);
                const int number = nextnumber(d, "usermenu", "nouseid", {}, db);
                const QString code =
                    nextcode(d, "A", "AS", "L", "invoice", "inv_no", "inv_no like 'AASL%'", db);
                // Widens the gap between taking the keys and inserting them, so without a lock
                // held until commit both threads would read the same key.
                SqlQuery(db).exec("select pg_sleep(0.002)");
                SqlQuery q(db);
                q.prepare("insert into usermenu (nouseid, userid, menuid) values (:n, 1, 1)")
                    .bind(":n", number)
                    .exec();
                q.prepare("insert into invoice (inv_no, firm) values (:c, 1)")
                    .bind(":c", code)
                    .exec();
                t.commit();
            } catch (const std::exception& e) {
                QMutexLocker lock(&outcome.mutex);
                outcome.errors << QString::fromUtf8(e.what());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class KeyLocks : public QObject {
    Q_OBJECT
private slots:
    void twoWorkstationsNeverTakeTheSameKey() {
        TestDb db;
        Outcome outcome;
        const ConnectionTarget target = db.target();
        // std::thread copies its arguments; std::ref makes both threads share this one outcome.
        std::thread a(workstation, QStringLiteral("workstation-a"), target, std::ref(outcome));
        std::thread b(workstation, QStringLiteral("workstation-b"), target, std::ref(outcome));
        a.join();
        b.join();
        QCOMPARE(outcome.errors, QStringList());

        SqlQuery q;
        q.exec("select count(*), count(distinct nouseid), max(nouseid) from usermenu");
        QVERIFY(q.next());
        // 50 rows, 50 distinct keys and a maximum of 50: no key was handed out twice and, counting
        // from 1, none was skipped.
        QCOMPARE(q.value(0).toInt(), 2 * kRounds);
        QCOMPARE(q.value(1).toInt(), 2 * kRounds);
        QCOMPARE(q.value(2).toInt(), 2 * kRounds);
        q.exec("select count(distinct inv_no), max(inv_no) from invoice");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2 * kRounds);
        QCOMPARE(q.value(1).toString(),
                 QStringLiteral("AASL%1").arg(2 * kRounds, 7, 10, QChar('0')));
    }

    void lockOnlyInsideTransactions() {
        TestDb db;
        QVERIFY(!inTransaction());
        QCOMPARE(nextnumber(Dialect(), "usermenu", "nouseid"), 1);
        SqlQuery q;
        // Only this connection's locks: other tests run beside this one.
        q.exec("select count(*) from pg_locks where locktype='advisory' and pid=pg_backend_pid()");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);

        Transaction t;
        // Again 1, so the first call wrote nothing; inside the transaction the call leaves one
        // advisory lock on this backend.
        QCOMPARE(nextnumber(Dialect(), "usermenu", "nouseid"), 1);
        q.exec("select count(*) from pg_locks where locktype='advisory' and pid=pg_backend_pid()");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
};

ORV_TEST(KeyLocks)
#include "tst_KeyLocks.moc"
