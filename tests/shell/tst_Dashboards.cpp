// The main menu's dashboard procedures on a small set of rows whose answers are worked out
// by hand.

#include "Amount.h"
#include "Calendar.h"
#include "Db.h"
#include "Dialect.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using orv::test::TestDb;

namespace {

// One row per key column value: every column by name.
QHash<QString, QVariantMap> rows(const QSqlDatabase& db, const QString& sql, const QString& key) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s", qPrintable(q.lastError().text()));
    QHash<QString, QVariantMap> result;
    while (q.next()) {
        QVariantMap row;
        for (int c = 0; c < q.record().count(); ++c)
            row.insert(q.record().fieldName(c), q.value(c));
        result.insert(row.value(key).toString(), row);
    }
    return result;
}

QString amount(const QVariant& v) {
    return orv::Amount::fromSql(v).toString(2);
}

} // namespace

class Dashboards : public QObject {
    Q_OBJECT

    // The rows around a day: two open invoices and a settled and an overpaid one, receipts of
    // the day, of the first day of its BS month (which may be the day itself) and of a year
    // before, and visits and a work-sheet line of the day and the two days before.
    static void seed(const QSqlDatabase& db, const QDate& day) {
        // Open invoices leave 600 (1000 - 400) and 500 for GITA, RAJU's 800 is fully paid, and
        // RAJU's 300 with 350 paid stands at -50. Today's receipt has a total of 300 and a
        // discount of 50, and its amount of 350 is their sum. The receipt 400 days back falls
        // outside any month the tests use. Only client 1 has an account code, 500; the other
        // clients have 0. The ISO day is pasted into each %1, and "date '%1' - n" is n days
        // earlier.
        orv::execScript(db, QStringLiteral(R"(
insert into emplist (id, empname, status, department) values (1, 'GITA', 1, 1), (2, 'RAJU', 1, 1);
insert into clientinfo (id, staff) values (1, 1), (2, 2), (3, 2);
insert into ac_code (ac_code, particular) values (500, 'CITY PHARMACY A/C');
insert into client (sn, id, firmname, status, firm, regno, ac_code) values
  (1, 1, 'CITY PHARMACY', 'Active', 1, '601', 500),
  (2, 2, 'HIMAL HOSPITAL', 'Active', 1, '602', 0),
  (3, 3, 'TEKU CLINIC', 'Active', 1, '603', 0);
insert into invoice (inv_no, fy, firm, ddate, sn, id, amount, paid, staff, original_inv) values
  ('NASL0000001', 'N', 1, date '%1' - 40, 1, 1, 1000, 400, 1, 1),
  ('NASL0000002', 'N', 1, date '%1' - 10, 1, 1, 500, 0, 1, 0),
  ('NASL0000003', 'N', 1, date '%1' - 5, 2, 2, 800, 800, 2, 0),
  ('NASL0000004', 'N', 1, date '%1' - 3, 3, 3, 300, 350, 2, 0);
insert into cashreceipt (r_no, fy, firm, ddate, sn, id, inv_no, staff, staff1, total, discount, amount) values
  ('NARE0000001', 'N', 1, '%1', 1, 1, 'NASL0000001', 1, 2, 300, 50, 350),
  ('NARE0000003', 'N', 1, date '%1' - 400, 2, 2, 'NASL0000003', 2, 2, 800, 0, 800);
insert into clientvisit (inv_no, ddate, sn, id, staff, service, billtime) values
  ('NACV0000001', '%1', 1, 1, 1, 'backup', '11:00:00'),
  ('NACV0000002', date '%1' - 1, 1, 1, 1, 'printer', '09:00:00'),
  ('NACV0000003', date '%1' - 2, 3, 3, 2, 'too old for the board', '09:00:00');
insert into staff_worksheet (ddate, staff, sn, id, remarks) values ('%1', 2, 2, 2, 'renewal call');
)")
                                .arg(day.toString(Qt::ISODate)));
        // GITA's target is keyed by the BS month of the day: adtobs gives text like "2083/08/27",
        // and left(7) keeps "2083/08". RAJU gets no target row.
        orv::SqlQuery q(db);
        q.prepare(QStringLiteral("insert into staff_target (staff, bs_month, target) values "
                                 "(1, :m, 10000)"))
            .bind(QStringLiteral(":m"), orv::adtobs(day, db).left(7))
            .exec();
        // A prepared statement is used because the month's first day comes from monthFirst and not
        // from the day text. On a month's first day this receipt lands on the day itself, so both
        // receipts fall on one date.
        q.prepare(QStringLiteral(
                      "insert into cashreceipt (r_no, fy, firm, ddate, sn, id, inv_no, staff, "
                      "staff1, total, discount, amount) values ('NARE0000002', 'N', 1, :d, 1, "
                      "1, 'NASL0000001', 1, 1, 50, 0, 50)"))
            .bind(QStringLiteral(":d"), monthFirst(db, day))
            .exec();
    }

    // This is the AD date of the first day of the BS month that holds the day. It is used both to
    // seed the 50 receipt and to choose the expected two-day total.
    static QDate monthFirst(const QSqlDatabase& db, const QDate& day) {
        return orv::bsmonthfirst(orv::Dialect(), orv::adtobs(day, db), db);
    }

    // The due summary and the due list count from the program's clock, stopped on the day.
    static QDate stopClock(const TestDb& db, const QString& bsDay) {
        // The day is returned so callers seed rows around the same day the procedures read as
        // today. The clock must be set before the procedures are called.
        const QDate day = orv::bstoad(bsDay, db.db());
        db.setClock(QDateTime(day, QTime(12, 0)));
        return day;
    }

private slots:
    // A day inside a month, a month's first and second days (the first day's receipt counted
    // in the last two days) and a month's last day (the rest due in one day).
    void staffDueSummary_data() {
        QTest::addColumn<QString>("bsDay");
        QTest::newRow("mid-month") << QStringLiteral("2083/08/27");
        QTest::newRow("first day") << QStringLiteral("2083/09/01");
        QTest::newRow("second day") << QStringLiteral("2083/09/02");
        QTest::newRow("last day") << QStringLiteral("2083/10/29");
    }

    // The clock is stopped before seeding, so the day's rows and the procedures' "today" agree.
    void staffDueSummary() {
        QFETCH(QString, bsDay);
        TestDb db;
        const QDate today = stopClock(db, bsDay);
        seed(db.db(), today);
        const auto r = rows(db.db(), QStringLiteral("select * from sp_StaffDueSummary()"),
                            QStringLiteral("empname"));
        // Both staff have open invoices, so each gets one row keyed by name.
        QCOMPARE(r.size(), 2);
        // GITA: two open invoices (600 + 500); this month's receipts on her invoices, 300
        // (discount 50) today and 50 on the month's first day.
        const QVariantMap gita = r.value(QStringLiteral("GITA"));
        QCOMPARE(gita.value("cnt").toInt(), 2);
        QCOMPARE(amount(gita.value("amt")), QStringLiteral("1100.00"));
        // Two receipts count: today's and the month's first day's. The one 400 days back is on
        // RAJU's invoice and outside the month.
        QCOMPARE(gita.value("r_cnt").toInt(), 2);
        QCOMPARE(amount(gita.value("discount")), QStringLiteral("50.00"));
        QCOMPARE(amount(gita.value("receipt")), QStringLiteral("350.00"));
        // The first-day receipt counts in the last two days only when the month began today or
        // yesterday. For "first day" and "second day" this gives 300 + 50 = 350. For "mid-month"
        // 2083/08/27 the first day, 2083/08/01, is too far back, so only today's 300 counts.
        QCOMPARE(amount(gita.value("twodays")), monthFirst(db.db(), today) >= today.addDays(-1)
                                                    ? QStringLiteral("350.00")
                                                    : QStringLiteral("300.00"));
        QCOMPARE(amount(gita.value("target")), QStringLiteral("10000.00"));
        // This is the target less the month's receipts: 10000 - 350 = 9650.
        QCOMPARE(amount(gita.value("remaing_target")), QStringLiteral("9650.00"));
        // The rest shared over the days left in the month, today included.
        const QDate last = orv::bsmonthlast(orv::Dialect(), orv::adtobs(today, db.db()), db.db());
        // The count includes both ends, so on the month's last day daysLeft is 1 and the whole
        // 9650 falls on that day.
        const qint64 daysLeft = today.daysTo(last) + 1;
        // This is 965000 cents divided by daysLeft, rounded half up as (2a + d) / (2d). For 3
        // days: (1930000 + 3) / 6 = 321667, since 321666.67 rounds up.
        const qint64 cents = (965000 * 2 + daysLeft) / (2 * daysLeft);
        // The cents are scaled by 100 into the units fromUnits takes, so the two Amounts compare
        // exactly.
        QCOMPARE(orv::Amount::fromSql(gita.value("daily_target")),
                 orv::Amount::fromUnits(cents * 100));
        // RAJU: the overpaid invoice is open too (300 - 350); nothing received this month.
        const QVariantMap raju = r.value(QStringLiteral("RAJU"));
        QCOMPARE(raju.value("cnt").toInt(), 1);
        // The settled invoice 3 is left out. The overpaid invoice 4 is counted at 300 - 350.
        QCOMPARE(amount(raju.value("amt")), QStringLiteral("-50.00"));
        QCOMPARE(raju.value("r_cnt").toInt(), 0);
        // RAJU has no staff_target row, so his target reads 0.
        QCOMPARE(amount(raju.value("target")), QStringLiteral("0.00"));
    }

    void dueListFromAccount() {
        TestDb db;
        seed(db.db(), stopClock(db, QStringLiteral("2083/08/27")));
        const auto r = rows(db.db(), QStringLiteral("select * from sp_DueListFromAccount()"),
                            QStringLiteral("particular"));
        // HIMAL HOSPITAL is fully settled, which leaves two clients.
        QCOMPARE(r.size(), 2);
        // Listed under its account: 600 open on an invoice with its VAT bill, 500 without.
        const QVariantMap city = r.value(QStringLiteral("CITY PHARMACY A/C"));
        // The row is keyed by the account's particular and still carries the client's staff name
        // and regno.
        QCOMPARE(city.value("empname").toString(), QStringLiteral("GITA"));
        QCOMPARE(city.value("regno").toString(), QStringLiteral("601"));
        QCOMPARE(amount(city.value("due")), QStringLiteral("1100.00"));
        QCOMPARE(amount(city.value("vatbill")), QStringLiteral("600.00"));
        QCOMPARE(amount(city.value("advance")), QStringLiteral("0.00"));
        // 40 is the age of the oldest open invoice, dated 40 days before the day.
        QCOMPARE(city.value("dy").toInt(), 40);
        // No account code: listed under the client's name; paid 50 beyond the invoice.
        const QVariantMap teku = r.value(QStringLiteral("TEKU CLINIC"));
        QCOMPARE(amount(teku.value("due")), QStringLiteral("0.00"));
        QCOMPARE(amount(teku.value("advance")), QStringLiteral("50.00"));
        QVERIFY(!r.contains(QStringLiteral("HIMAL HOSPITAL"))); // settled
    }

    // The kept balances after each kind of write, in turn on the same rows, against the
    // invoices summed afresh; each write moves the change stamp.
    void keptBalancesFollowWrites() {
        TestDb db;
        const QDate day = stopClock(db, QStringLiteral("2083/08/27"));
        seed(db.db(), day);
        // The extra receipt takes invoice 2 from 500 open down to 400. The "cheque bounce" write
        // later undoes this payment.
        orv::execScript(db.db(), QStringLiteral(R"(
insert into cashreceipt (r_no, fy, firm, ddate, sn, id, inv_no, staff, staff1, total, discount,
                         amount, cash)
values ('NARE0000004', 'N', 1, '%1', 1, 1, 'NASL0000002', 1, 1, 100, 0, 100, 0);
update invoice set paid = paid + 100 where inv_no = 'NASL0000002';
)")
                                     .arg(day.toString(Qt::ISODate)));
        // The name is only used as the failure message of QVERIFY2.
        struct Write {
            const char* name;
            const char* sql;
        };
        // Order matters, because each write acts on what the earlier ones left. The amount edit
        // changes NASL0000005 from the first insert, the cancel undoes NARE0000005 from the post,
        // and the invoice cancel removes NASL0000006. NASL0000005 has a null staff.
        const Write writes[] = {
            {"invoice insert",
             "insert into invoice (inv_no, fy, firm, ddate, sn, id, amount, paid, staff, "
             "original_inv) values ('NASL0000005', 'N', 1, date '%1' - 2, 2, 2, 700, 0, null, 1), "
             "('NASL0000006', 'N', 1, date '%1' - 1, 3, 3, 900, 0, 2, 0)"},
            {"invoice amount edit", "update invoice set amount = 750 where inv_no = 'NASL0000005'"},
            {"receipt post",
             "insert into cashreceipt (r_no, fy, firm, ddate, sn, id, inv_no, staff, staff1, "
             "total, discount, amount) values ('NARE0000005', 'N', 1, '%1', 3, 3, 'NASL0000006', "
             "2, 2, 900, 0, 900); "
             "update invoice set paid = paid + 900 where inv_no = 'NASL0000006'"},
            {"receipt cancel", "select * from sp_CashReceiptCancel('NARE0000005', 'wrong client')"},
            {"cheque clear", "update cashreceipt set ledgerpost = 1, cheque_state = 'Cleared' "
                             "where r_no = 'NARE0000001'"},
            {"cheque bounce",
             "update invoice set paid = paid - 100 where inv_no = 'NASL0000002'; "
             "update cashreceipt set cheque_state = 'Bounced' where r_no = 'NARE0000004'"},
            {"invoice to another staff",
             "update invoice set staff = 2 where inv_no = 'NASL0000002'"},
            {"invoice to another contract row",
             "update invoice set sn = 2, id = 2 where inv_no = 'NASL0000001'"},
            {"invoice cancel", "select * from sp_InvoiceCancel('NASL0000006', 'twice billed')"},
            {"print count", "select sp_InvoicePrinted('NASL0000005')"},
            {"delete under maintenance",
             "set orvante.maintenance = on; "
             "delete from cashreceipt where inv_no = 'NASL0000004'; "
             "delete from invoice where inv_no = 'NASL0000004'; reset orvante.maintenance"},
            {"year closing",
             "update config set value = (select prefix from fiscalyr where fiscalyear = 'FY8485') "
             "where item = 'PREFIX'"},
            {"rebuild", "select dash_rebuild()"},
            {"load and rebuild at once",
             "begin; insert into invoice (inv_no, fy, firm, ddate, sn, id, amount, paid, staff, "
             "original_inv) values ('NASL0000007', 'N', 1, date '%1' - 1, 3, 3, 400, 0, 1, 0); "
             "select dash_rebuild(); commit"},
        };
        // The first column counts rows found only in the kept tables or only in a fresh sum,
        // checked for staff and for clients both ways. "except all" keeps repeated rows, so 0
        // means the kept rows and the fresh sums match exactly. The next two columns count staff
        // and clients that owe, and the last reads the change stamp.
        const QString kept = QStringLiteral(R"(
select (select count(*) from (
            (select staff, cnt::bigint, amt from dash_staff_due where cnt <> 0
             except all
             select staff, count(*), sum(amount - paid) from invoice_live
             where amount <> paid group by staff)
            union all
            (select staff, count(*), sum(amount - paid) from invoice_live
             where amount <> paid group by staff
             except all
             select staff, cnt::bigint, amt from dash_staff_due where cnt <> 0)) s)
     + (select count(*) from (
            (select * from dash_client_due where cnt <> 0
             except all
             select * from dash_client_due_of(array(select sn from invoice)))
            union all
            (select * from dash_client_due_of(array(select sn from invoice))
             except all
             select * from dash_client_due where cnt <> 0)) c),
       (select count(*) from dash_staff_due where cnt <> 0),
       (select count(*) from dash_client_due where cnt <> 0),
       (select last_value from dash_change))");
        // Any failure aborts the whole run; otherwise it returns the four columns in order.
        const auto read = [&] {
            QSqlQuery q(db.db());
            if (!q.exec(kept) || !q.next())
                qFatal("%s", qPrintable(q.lastError().text()));
            return QList<qint64>{q.value(0).toLongLong(), q.value(1).toLongLong(),
                                 q.value(2).toLongLong(), q.value(3).toLongLong()};
        };
        QList<qint64> before = read();
        // Right after seeding, the kept balances already match the fresh sums.
        QCOMPARE(before.at(0), 0);
        QCOMPARE(before.at(1), 2); // both staff owe
        for (const Write& w : writes) {
            QString sql = QString::fromLatin1(w.sql);
            // The day is pasted only into writes that have a %1, since QString::arg on text with
            // no placeholder warns.
            if (sql.contains(QLatin1String("%1")))
                sql = sql.arg(day.toString(Qt::ISODate));
            orv::execScript(db.db(), sql);
            const QList<qint64> after = read();
            QVERIFY2(after.at(0) == 0, w.name);
            // Each write must move the stamp strictly forward, even the print count and the
            // rebuild.
            QVERIFY2(after.at(3) > before.at(3), w.name);
            before = after;
        }
        // What is left open: GITA 1000 - 400 moved to HIMAL and the loaded 400, RAJU 500, and
        // 750 with no staff (read as 0).
        const auto r = rows(db.db(), QStringLiteral("select * from sp_StaffDueSummary()"),
                            QStringLiteral("staff"));
        // Rows are keyed by the staff number as text, so the staff-less 750 comes back under "0".
        QCOMPARE(amount(r.value(QStringLiteral("1")).value("amt")), QStringLiteral("1000.00"));
        QCOMPARE(amount(r.value(QStringLiteral("2")).value("amt")), QStringLiteral("500.00"));
        QCOMPARE(amount(r.value(QStringLiteral("0")).value("amt")), QStringLiteral("750.00"));
    }

    // Yesterday's and today's lines of a working day in FY8384, the current fiscal year, whose
    // visits are counted from the first day of that year.
    void visitsWithWorkSheet() {
        TestDb db;
        // The current fiscal year is set to FY8384 here, with no clock stopped.
        orv::execScript(db.db(), QStringLiteral("update config set value=(select prefix from "
                                                "fiscalyr where fiscalyear='FY8384') where "
                                                "item='PREFIX'"));
        const QDate day = orv::bstoad(QStringLiteral("2083/08/27"), db.db());
        seed(db.db(), day);
        // Client 1 gets one more visit, dated the day before 2083/04/01, so it falls before the
        // fiscal year's visit count.
        orv::execScript(db.db(), QStringLiteral("insert into clientvisit (inv_no, ddate, sn, id, "
                                                "staff, service, billtime) values "
                                                "('MACV0000001', '%1', 1, 1, 1, 'last year', "
                                                "'09:00:00')")
                                     .arg(orv::bstoad(QStringLiteral("2083/04/01"), db.db())
                                              .addDays(-1)
                                              .toString(Qt::ISODate)));
        QSqlQuery q(db.db());
        q.prepare(QStringLiteral("select visit, worksheet, due, ld, visit_cnt, empname, firmname, "
                                 "dayss from sp_visitwithworksheet(:from, :to)"));
        // The range covers yesterday and today, so the visit two days back is not returned.
        q.bindValue(QStringLiteral(":from"), day.addDays(-1));
        q.bindValue(QStringLiteral(":to"), day);
        QVERIFY(q.exec());
        QStringList seen;
        while (q.next()) {
            seen << q.value(0).toString();
            if (q.value(0).toString() == QLatin1String("backup")) {
                QCOMPARE(q.value(1).toInt(), 0);
                // Client 1 owes 600 + 500. The last date, 2083/08/17, is invoice 2's date, 10 days
                // before 2083/08/27.
                QCOMPARE(amount(q.value(2)), QStringLiteral("1100.00"));
                QCOMPARE(q.value(3).toString(), QStringLiteral("2083/08/17"));
                // Both counted visits are today's and yesterday's. The visit dated before
                // 2083/04/01 is not counted.
                QCOMPARE(q.value(4).toInt(), 2); // both visits of this fiscal year
                QCOMPARE(q.value(5).toString(), QStringLiteral("GITA"));
                QCOMPARE(q.value(6).toString(), QStringLiteral("CITY PHARMACY"));
                QCOMPARE(q.value(7).toString(), QStringLiteral("2083/08/27"));
            }
            if (q.value(0).toString() == QLatin1String("renewal call")) {
                // This line comes from the work sheet, not from a visit. Its client, HIMAL
                // HOSPITAL, owes nothing because invoice 3 is settled.
                QCOMPARE(q.value(1).toInt(), 1);
                QCOMPARE(amount(q.value(2)), QStringLiteral("0.00"));
            }
        }
        // Today's lines before yesterday's; the day before yesterday is left out.
        QCOMPARE(seen.size(), 3);
        // Yesterday's "printer" visit comes after both of today's lines.
        QCOMPARE(seen.last(), QStringLiteral("printer"));
        QVERIFY(seen.contains(QStringLiteral("backup")));
        QVERIFY(seen.contains(QStringLiteral("renewal call")));
    }
};

ORV_TEST(Dashboards)
#include "tst_Dashboards.moc"
