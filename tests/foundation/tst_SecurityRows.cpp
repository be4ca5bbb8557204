/*
 * Exercises the rows written for log-ins, menu grants, department and division memberships, and
 * ledger postings, against a fresh TestDb in each test. Each test writes through the routine under
 * test and then reads the table back with plain SQL, so column names and stored values are pinned
 * exactly. Menu grants run inside a Transaction that is committed before anything is read back.
 */
#include "Amount.h"
#include "DataAccess.h"
#include "Errors.h"
#include "LedgerPosting.h"
#include "SecurityRows.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TextRoutines.h"

#include <QTest>

using namespace orv;
using orv::test::TestDb;

class SecurityRows : public QObject {
    Q_OBJECT
private slots:
    // The log-in moment comes back as the same local date-time, in any time zone.
    void userLogKeepsTheLocalMoment() {
        TestDb db;
        // insertuserlog returns the moment it stored, which is later compared with what the
        // database gives back for row sno 7.
        const QDateTime written = insertuserlog(7, 1);
        SqlQuery q;
        q.exec("select userid, indate, station, loginuser from userlog where sno=7");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        const QDateTime read = q.value(1).toDateTime();
        // Comparing ISO text down to milliseconds catches both a time-zone shift and lost
        // fractions of a second.
        QCOMPARE(read.toString(Qt::ISODateWithMs), written.toString(Qt::ISODateWithMs));
        QCOMPARE(read.date(), QDate::currentDate());
        // The station and loginuser columns are filled from computername and windowsusername.
        QCOMPARE(q.value(2).toString(), computername());
        QCOMPARE(q.value(3).toString(), windowsusername());
    }

    void menuGrants() {
        TestDb db;
        Session s;
        // gUserId is the acting user and ends up in create_userid.
        s.gUserId = 4;
        const Dialect d;
        // Seeds user 2 with menu 100 under nouseid 10, as the later checks rely on.
        insertusermenu(2, 10, 100);
        Transaction t;
        // grantmenu takes menu, user and firm: menu 101 for user 2 in firm 3.
        grantmenu(d, s, 101, 2, 3);
        grantmenu(d, s, 102, 2, 1);
        t.commit();

        SqlQuery q;
        q.exec("select nouseid, menuid, userid, create_userid, firm, created_datetime is not null "
               "from usermenu where menuid=101");
        QVERIFY(q.next());
        // nouseid is the highest existing value plus one: 10 gives 11 here and 12 for the second
        // grant, so the second grant sees the first inside the still-open transaction.
        QCOMPARE(q.value(0).toInt(), 11);
        QCOMPARE(q.value(2).toInt(), 2);
        QCOMPARE(q.value(3).toInt(), 4);
        QCOMPARE(q.value(4).toInt(), 3);
        QVERIFY(q.value(5).toBool());
        // lookupvalue fetches one column for a where condition: menu 102 got nouseid 12.
        QCOMPARE(lookupvalue(d, "usermenu", "nouseid", "menuid=102"), QVariant(12));

        // userhasmenu needs both menu and user to match, so another user or an ungranted menu
        // gives false.
        QVERIFY(userhasmenu(d, 100, 2));
        QVERIFY(userhasmenu(d, 101, 2));
        QVERIFY(!userhasmenu(d, 101, 3));
        QVERIFY(!userhasmenu(d, 103, 2));
    }

    void memberships_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("department") << "userdepart"
                                    << "grpid";
        QTest::newRow("division") << "userdivision"
                                  << "dp_id";
    }
    void memberships() {
        QFETCH(QString, table);
        QFETCH(QString, key);
        TestDb db;
        // Picks the routine by table so that one body tests both membership kinds for key 5 and
        // user 2.
        const auto set = [&](const QString& flag) {
            if (table == QLatin1String("userdepart"))
                setuserdepart(5, 2, flag);
            else
                setuserdivision(5, 2, flag);
        };
        const QString where = key + "=5 and userid=2";
        set("NO");
        QCOMPARE(countrows(Dialect(), table, where), 1);
        // Only YES and NO are accepted. NO leaves one row for the pair, while any other text, even
        // an empty one, throws DbError and keeps the row.
        QVERIFY_THROWS_EXCEPTION(DbError, set("MAYBE"));
        QVERIFY_THROWS_EXCEPTION(DbError, set(""));
        QCOMPARE(countrows(Dialect(), table, where), 1);
        set("YES");
        // YES removes the pair's row.
        QCOMPARE(countrows(Dialect(), table, where), 0);
    }

    void ledgerLinesAreExact() {
        TestDb db;
        LedgerLine line;
        line.sn = 1;
        line.firm = 1;
        line.acCode = 1001;
        line.vrNo = QStringLiteral("ABCR0000001");
        line.invNo = QStringLiteral("AASL0000001");
        line.narration = QString(60, QLatin1Char('n'));
        line.vrType = QStringLiteral("CR");
        line.date = QDate(2024, 4, 11);
        line.date1 = QDate(2024, 4, 12);
        // roundamount values must add to exactly 0.30, with no binary-float remainder.
        line.debit = roundamount("0.10") + roundamount("0.20");
        ledgerinsert(line);

        SqlQuery q;
        q.exec("select naration, debit, credit, ddate, ddate1, debit = 0.3 from ledger");
        QVERIFY(q.next());
        // The 60-character narration comes back cut to its first 50 characters.
        QCOMPARE(q.value(0).toString(), QString(50, QLatin1Char('n')));
        // Read as text the debit has two decimals, and the SQL test debit = 0.3 below is true.
        QCOMPARE(q.value(1).toString(), QStringLiteral("0.30"));
        // The unset credit reads back equal to a default Amount.
        QCOMPARE(Amount::fromSql(q.value(2)), Amount());
        QCOMPARE(q.value(3).toDate(), line.date);
        QCOMPARE(q.value(4).toDate(), line.date1);
        QVERIFY(q.value(5).toBool());
    }
};

ORV_TEST(SecurityRows)
#include "tst_SecurityRows.moc"
